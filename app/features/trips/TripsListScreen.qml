import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voyalto

// The signed-in user's hub: the trips, offline-first, and the way to every other screen.
Page {
    id: screen
    objectName: "tripsListScreen"
    background: Rectangle { color: Theme.background }

    readonly property color downloadedGreen: "#2E7D32"

    TripsListViewModel {
        id: viewModel
        appState: AppState
    }
    Component.onCompleted: viewModel.loadAfterFirstFrame(screen)

    // Every destination is pushed over this screen, so that going back returns here. Screens
    // that are not part of the app yet open a placeholder page with their title.
    function push(url, properties) {
        return screen.ApplicationWindow.window.pushScreen(url, properties || {})
    }
    function pushPlaceholder(screenName, title, params) {
        return push(Qt.resolvedUrl("../../ui/PlaceholderScreen.qml"),
                    { screenName: screenName, title: title, params: params || {} })
    }
    function openTrip(tripId, title) {
        pushPlaceholder("TripDetailScreen", title, { tripId: tripId })
    }
    function openMenuItem(value) {
        switch (value) {
        case "sharing":
            push(Qt.resolvedUrl("../help/SharingGuideScreen.qml"))
            break
        case "naturist":
            pushPlaceholder("NaturistScreen", "Naturist ταξίδια (18+)")
            break
        case "albums":
            pushPlaceholder("AlbumsScreen", "Άλμπουμ")
            break
        case "myPhotos":
            pushPlaceholder("MyPhotosScreen", "Οι φωτογραφίες μου")
            break
        case "about":
            aboutDialog.open()
            break
        }
    }

    header: AppBar {
        title: "Τα ταξίδια μου"

        ToolButton {
            id: moreButton
            objectName: "moreButton"
            text: "\u22ee"
            font.pixelSize: 22
            font.bold: true
            Accessible.name: "Περισσότερα"
            ToolTip.text: "Περισσότερα"
            ToolTip.visible: hovered || pressed
            ToolTip.delay: 500
            onClicked: overflowMenu.open()

            Menu {
                id: overflowMenu
                objectName: "overflowMenu"
                x: moreButton.width - width
                y: 4
                width: 288
                topPadding: 8
                bottomPadding: 8
                // Drawn without shader effects so that it looks the same on every renderer.
                background: Item {
                    implicitWidth: 288
                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 2
                        anchors.bottomMargin: -4
                        anchors.leftMargin: -1
                        anchors.rightMargin: -1
                        radius: 6
                        color: "#26000000"
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        color: "white"
                    }
                }
                MenuItem {
                    readonly property string value: "sharing"
                    objectName: "menuItem_" + value
                    text: "Πώς λειτουργεί το μοίρασμα"
                    onTriggered: screen.openMenuItem(value)
                }
                MenuItem {
                    readonly property string value: "naturist"
                    objectName: "menuItem_" + value
                    text: "Naturist ταξίδια (18+)"
                    onTriggered: screen.openMenuItem(value)
                }
                MenuItem {
                    readonly property string value: "albums"
                    objectName: "menuItem_" + value
                    text: "Άλμπουμ"
                    onTriggered: screen.openMenuItem(value)
                }
                MenuItem {
                    readonly property string value: "myPhotos"
                    objectName: "menuItem_" + value
                    text: "Οι φωτογραφίες μου"
                    onTriggered: screen.openMenuItem(value)
                }
                MenuItem {
                    readonly property string value: "about"
                    objectName: "menuItem_" + value
                    text: "Σχετικά με την εφαρμογή"
                    onTriggered: screen.openMenuItem(value)
                }
            }
        }
        ToolButton {
            objectName: "accountButton"
            Accessible.name: "Λογαριασμός"
            onClicked: screen.pushPlaceholder("AccountScreen", "Λογαριασμός")
            contentItem: Item {
                implicitWidth: 26
                implicitHeight: 26
                AccountGlyph {
                    anchors.centerIn: parent
                    width: 26
                    height: 26
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Loader {
            id: body
            objectName: "tripsBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: viewModel.body === TripsListViewModel.LoadingBody ? loadingBody
                           : viewModel.body === TripsListViewModel.EmptyBody ? emptyBody
                           : listBody
        }
        // Reserved for a banner advertisement; the app shows none, so it takes no room.
        Item {
            objectName: "bannerStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: 0
        }
    }

    RoundButton {
        id: newTripButton
        objectName: "newTripButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        height: 56
        radius: 16
        leftPadding: 16
        rightPadding: 20
        Material.foreground: Theme.seed
        // Drawn without shader effects so that it looks the same on every renderer.
        background: Item {
            implicitHeight: 56
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.bottomMargin: -3
                radius: 16
                color: "#33000000"
            }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: newTripButton.down ? Qt.darker(Theme.sand, 1.12)
                     : newTripButton.visualFocus ? Qt.darker(Theme.sand, 1.06) : Theme.sand
            }
        }
        text: "Νέο ταξίδι"
        Accessible.name: text
        contentItem: Row {
            spacing: 10
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "+"
                font.pixelSize: 28
                color: Theme.seed
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: newTripButton.text
                font.pixelSize: 15
                font.weight: Font.Medium
                font.capitalization: Font.MixedCase
                color: Theme.seed
            }
        }
        onClicked: screen.pushPlaceholder("WizardScreen", "Νέο ταξίδι")
    }

    AboutDialog {
        id: aboutDialog
    }

    Component {
        id: loadingBody
        Item {
            objectName: "tripsLoading"
            BusyIndicator {
                anchors.centerIn: parent
                running: true
                Material.accent: Theme.seed
            }
        }
    }

    Component {
        id: emptyBody
        PullToRefreshList {
            objectName: "tripsEmpty"
            model: 1
            refreshing: viewModel.refreshing
            onRefreshRequested: viewModel.refresh()
            delegate: Column {
                width: ListView.view.width
                Item {
                    width: 1
                    height: 120
                }
                Label {
                    objectName: "emptyText"
                    width: parent.width
                    leftPadding: 32
                    rightPadding: 32
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    font.pixelSize: 16
                    color: Theme.greyText
                    text: "Δεν έχεις αποθηκευμένα ταξίδια ακόμα."
                }
            }
        }
    }

    Component {
        id: listBody
        PullToRefreshList {
            objectName: "tripsList"
            model: viewModel.rows
            refreshing: viewModel.refreshing
            onRefreshRequested: viewModel.refresh()
            // Room under the last row so that the floating button never covers it.
            footer: Item { height: 88 }
            delegate: ItemDelegate {
                id: row
                required property int index
                required property int kind
                required property string title
                required property string subtitle
                required property bool downloaded
                required property string tripId
                readonly property bool isNotice: kind === TripsListModel.OfflineNoticeRow

                objectName: "tripRow" + index
                width: ListView.view.width
                enabled: !isNotice
                focusPolicy: isNotice ? Qt.NoFocus : Qt.StrongFocus
                leftPadding: 20
                rightPadding: 20
                topPadding: isNotice ? 12 : 10
                bottomPadding: isNotice ? 12 : 10
                Accessible.name: isNotice ? noticeLabel.text : title + ", " + subtitle
                onClicked: screen.openTrip(tripId, title)

                contentItem: Item {
                    implicitHeight: row.isNotice ? noticeLabel.implicitHeight
                                                 : Math.max(48, texts.implicitHeight)
                    Label {
                        id: noticeLabel
                        objectName: "offlineNotice"
                        visible: row.isNotice
                        width: parent.width
                        wrapMode: Text.WordWrap
                        font.pixelSize: 14
                        color: Theme.offlineText
                        text: "Χωρίς σύνδεση — εμφανίζονται τα αποθηκευμένα offline ταξίδια."
                    }
                    ColumnLayout {
                        id: texts
                        visible: !row.isNotice
                        anchors.left: parent.left
                        anchors.right: downloadedIcon.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: row.title
                            font.pixelSize: 16
                            color: Theme.textOnBackground
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.subtitle
                            visible: text.length > 0
                            font.pixelSize: 14
                            color: Theme.greyText
                            elide: Text.ElideRight
                        }
                    }
                    DownloadDoneGlyph {
                        id: downloadedIcon
                        objectName: "downloadedIcon"
                        visible: !row.isNotice && row.downloaded
                        width: visible ? 24 : 0
                        height: 24
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        color: screen.downloadedGreen
                        Accessible.role: Accessible.Graphic
                        Accessible.name: "Αποθηκευμένο για χρήση χωρίς σύνδεση"
                    }
                }
                Rectangle {
                    visible: !row.isNotice
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 20
                    anchors.bottom: parent.bottom
                    height: 1
                    color: "#1F000000"
                }
            }
        }
    }

    // A person in a filled circle, drawn in the app bar's colours.
    component AccountGlyph: Canvas {
        onPaint: {
            const ctx = getContext("2d")
            const r = width / 2
            ctx.reset()
            ctx.fillStyle = Theme.textOnSeed
            ctx.beginPath()
            ctx.arc(r, r, r, 0, 2 * Math.PI)
            ctx.fill()
            ctx.save()
            ctx.beginPath()
            ctx.arc(r, r, r - 0.5, 0, 2 * Math.PI)
            ctx.clip()
            ctx.fillStyle = Theme.seed
            ctx.beginPath()
            ctx.arc(r, r * 0.78, r * 0.36, 0, 2 * Math.PI)
            ctx.fill()
            ctx.beginPath()
            ctx.ellipse(r * 0.3, r * 1.3, r * 1.4, r * 1.1)
            ctx.fill()
            ctx.restore()
        }
    }

    // A check mark over a tray line: the trip is kept on the device.
    component DownloadDoneGlyph: Canvas {
        property color color: "green"
        onColorChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            const s = width / 24
            ctx.reset()
            ctx.strokeStyle = color
            ctx.fillStyle = color
            ctx.lineWidth = 2.4 * s
            ctx.lineCap = "round"
            ctx.lineJoin = "round"
            ctx.beginPath()
            ctx.moveTo(5 * s, 11 * s)
            ctx.lineTo(9.5 * s, 15.5 * s)
            ctx.lineTo(19 * s, 6 * s)
            ctx.stroke()
            ctx.fillRect(5 * s, 18.5 * s, 14 * s, 2.2 * s)
        }
    }
}
