import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voyalto

// The app bar of every screen: deep blue, white title on the left, actions on the right, and a
// back button when the screen was pushed over another.
ToolBar {
    id: bar
    property string title
    property bool showBack: false
    default property alias actions: actionRow.data
    signal back()

    implicitHeight: 56
    Material.foreground: Theme.textOnSeed
    background: Rectangle { color: Theme.seed }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.rightMargin: 4
        spacing: 4

        ToolButton {
            objectName: "backButton"
            visible: bar.showBack
            text: "\u2190"
            font.pixelSize: 22
            Accessible.name: "Πίσω"
            onClicked: bar.back()
        }
        Label {
            Layout.fillWidth: true
            text: bar.title
            color: Theme.textOnSeed
            font.pixelSize: 20
            elide: Text.ElideRight
        }
        RowLayout {
            id: actionRow
            spacing: 0
        }
    }
}
