import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voyalto

// Stands in for a screen that is not part of the app yet: its title (the page's `title`), a line
// saying it is on its way, and the way back.
Page {
    id: page
    objectName: "placeholderScreen"
    // Which screen this stands for, and what it would have been opened with.
    property string screenName
    property var params: ({})

    background: Rectangle { color: Theme.background }
    header: AppBar {
        title: page.title
        showBack: true
        onBack: page.StackView.view.pop()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 12
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "\u23f3"
            font.pixelSize: 40
            color: Theme.sand
        }
        Label {
            objectName: "placeholderText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: 17
            color: Theme.greyText
            text: "Αυτή η οθόνη έρχεται σύντομα."
        }
    }
}
