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
    // A plain filled shape: the style's own background draws its shadow through a shader
    // layer, which software rendering (the screenshots, headless tests) leaves blank.
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: 8
        color: button.enabled ? (button.down ? Qt.darker(Theme.seed, 1.25) : Theme.seed)
                              : Theme.disabledFill
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.sand
    }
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
            width: 28
            height: 28
            Material.accent: Theme.seed
            running: button.busy
            visible: button.busy
        }
    }
}
