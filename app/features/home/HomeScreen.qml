import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voyalto

// The visitor's view.
Page {
    objectName: "homeScreen"
    background: Rectangle { color: Theme.background }

    header: ToolBar {
        implicitHeight: 56
        background: Rectangle { color: Theme.seed }
        Label {
            text: "Voyalto"
            color: Theme.textOnSeed
            font.pixelSize: 20
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 22
            text: "Πες μας λίγα πράγματα για το ταξίδι σου, εμείς φτιάχνουμε ένα πλάνο στα μέτρα σου"
        }
    }
}
