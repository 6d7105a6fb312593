import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voyalto

// A filled button that, while its action runs, is disabled and shows a small progress
// indicator instead of its text.
Button {
    id: button
    property bool busy: false

    enabled: !busy
    highlighted: true
    Material.background: Theme.seed
    Material.foreground: Theme.textOnSeed
    Accessible.name: text
    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Label {
            id: label
            anchors.centerIn: parent
            text: button.text
            color: Theme.textOnSeed
            font.capitalization: Font.MixedCase
            visible: !button.busy
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 24
            height: 24
            running: button.busy
            visible: button.busy
        }
    }
}
