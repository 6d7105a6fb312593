import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voyalto

// The libraries the app and its server are built on, each with its licence, under the
// application's name and legal line. Opened from the About dialog over the whole window; the
// back action returns to the dialog.
Popup {
    id: page
    objectName: "licensesPage"
    property string applicationName
    property string legalese

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.background }

    // Names and licences as the packages' copyright files give them.
    readonly property var libraries: [
        { name: "Qt 6", use: "App · interface, networking, images", licence: "LGPL-3 or GPL-2" },
        { name: "QCoro", use: "App · coroutines", licence: "MIT" },
        { name: "nlohmann/json", use: "App and server · JSON", licence: "MIT (Expat)" },
        { name: "cpp-httplib", use: "Server · HTTP", licence: "MIT (Expat)" },
        { name: "SQLite", use: "Server · database", licence: "Public domain" },
        { name: "libsodium", use: "Server · password hashing", licence: "ISC" },
        { name: "libvips", use: "Server · image processing", licence: "LGPL-2.1 or later" },
        { name: "GoogleTest", use: "Tests", licence: "BSD-3-Clause" }
    ]

    contentItem: Page {
        background: Rectangle { color: Theme.background }
        header: AppBar {
            title: "Licenses"
            showBack: true
            onBack: page.close()
        }

        ListView {
            id: list
            objectName: "licensesList"
            anchors.fill: parent
            bottomMargin: 24
            model: page.libraries
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollIndicator.vertical: ScrollIndicator {}

            header: ColumnLayout {
                width: list.width
                spacing: 6
                Label {
                    objectName: "licensesAppName"
                    Layout.fillWidth: true
                    Layout.topMargin: 28
                    horizontalAlignment: Text.AlignHCenter
                    text: page.applicationName
                    color: Theme.textOnBackground
                    font.pixelSize: 26
                }
                Label {
                    objectName: "licensesLegalese"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.bottomMargin: 24
                    horizontalAlignment: Text.AlignHCenter
                    text: page.legalese
                    color: Theme.greyText
                    font.pixelSize: 12
                    wrapMode: Text.WordWrap
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: "#E2DDD0"
                }
            }

            delegate: Item {
                required property var modelData
                objectName: "licence_" + modelData.name
                width: list.width
                implicitHeight: row.implicitHeight + 24

                RowLayout {
                    id: row
                    x: 24
                    width: parent.width - 48
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 16
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: modelData.name
                            color: Theme.textOnBackground
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                        }
                        Label {
                            Layout.fillWidth: true
                            text: modelData.use
                            color: Theme.greyText
                            font.pixelSize: 13
                            wrapMode: Text.WordWrap
                        }
                    }
                    Label {
                        objectName: "licenceName"
                        text: modelData.licence
                        color: Theme.seed
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
}
