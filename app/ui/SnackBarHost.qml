import QtQuick
import QtQuick.Controls
import Voyalto

// Draws the messages SnackBar.show() asks for, at the bottom of the window.
Rectangle {
    id: host
    objectName: "snackBarHost"
    property alias text: label.text

    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 16
    width: Math.min(parent.width - 32, 560)
    height: label.implicitHeight + 28
    radius: 4
    color: "#323232"
    visible: false
    z: 1000

    Label {
        id: label
        objectName: "snackBarText"
        anchors.fill: parent
        anchors.margins: 14
        color: "white"
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
    }

    Timer {
        id: hideTimer
        onTriggered: host.visible = false
    }

    Connections {
        target: SnackBar
        function onRequested(text, duration) {
            label.text = text
            host.visible = true
            hideTimer.interval = duration
            hideTimer.restart()
        }
    }
}
