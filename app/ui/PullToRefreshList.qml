import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voyalto

// A vertical list that asks for a reload when it is pulled down past `threshold` from its top
// and let go. The owner reloads on refreshRequested() and keeps `refreshing` true until the
// reload has finished; meanwhile a round progress badge stays at the top of the list. The list
// can be pulled even when its rows do not fill it.
ListView {
    id: list
    property bool refreshing: false
    property real threshold: 72
    signal refreshRequested()

    // How far the list is pulled down past its top, in pixels.
    readonly property real pullDistance: Math.max(0, -verticalOvershoot)
    readonly property bool pulledFarEnough: pullDistance >= threshold

    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.DragAndOvershootBounds
    clip: true

    onDraggingChanged: {
        if (!dragging && pulledFarEnough && !refreshing)
            refreshRequested()
    }

    Rectangle {
        id: badge
        objectName: "pullToRefreshIndicator"
        parent: list
        z: 10
        width: 40
        height: 40
        radius: 20
        color: "white"
        border.color: "#22000000"
        anchors.horizontalCenter: parent.horizontalCenter
        y: list.refreshing ? 16 : Math.min(list.pullDistance, list.threshold + 16) - height
        visible: list.refreshing || list.pullDistance > 0
        opacity: list.refreshing ? 1 : Math.min(1, list.pullDistance / list.threshold)
        Behavior on y {
            enabled: !list.dragging
            NumberAnimation { duration: 150 }
        }

        BusyIndicator {
            anchors.centerIn: parent
            width: 32
            height: 32
            running: list.refreshing
            visible: list.refreshing
            Material.accent: Theme.seed
        }
        // While pulling: an arrow that turns as the pull nears the point of release.
        Label {
            anchors.centerIn: parent
            visible: !list.refreshing
            text: "\u21bb"
            font.pixelSize: 22
            color: list.pulledFarEnough ? Theme.seed : Theme.greyText
            rotation: 270 * Math.min(1, list.pullDistance / list.threshold)
        }
    }
}
