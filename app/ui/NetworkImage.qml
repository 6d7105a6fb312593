import QtQuick
import Voyalto

// An image from the network: a plain box while it loads and when it fails, the picture
// decoded at `decodeWidth` pixels (not its full size), fading in once loaded. Requests go
// through the disk-cached, cookie-less image network.
Item {
    id: root
    property url source
    property int decodeWidth: 400
    property color placeholderColor: Theme.sandContainer
    property int fillMode: Image.PreserveAspectCrop
    readonly property int status: image.status

    Rectangle {
        anchors.fill: parent
        color: root.placeholderColor
        visible: image.status !== Image.Ready
    }
    Image {
        id: image
        anchors.fill: parent
        source: root.source
        sourceSize.width: root.decodeWidth
        fillMode: root.fillMode
        asynchronous: true
        cache: true
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
