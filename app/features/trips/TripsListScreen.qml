import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voyalto

// The signed-in user's view.
Page {
    objectName: "tripsListScreen"
    background: Rectangle { color: Theme.background }

    header: ToolBar {
        implicitHeight: 56
        background: Rectangle { color: Theme.seed }
        Label {
            text: "Τα ταξίδια μου"
            color: Theme.textOnSeed
            font.pixelSize: 20
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
        }
    }

    Label {
        objectName: "signedInAs"
        anchors.centerIn: parent
        text: AppState.user ? AppState.user.shownName : ""
    }
}
