import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voyalto

// What a visitor sees: a few words on the service, the public catalog as a grid of cards with a
// search, feedback on cards that still lack a photo, and the invitation to suggest a
// destination. The whole page is one grid whose header holds the texts and the search field,
// so that only the cards scrolled into view are built.
Page {
    id: screen
    objectName: "homeScreen"
    background: Rectangle { color: Theme.background }

    HomeViewModel {
        id: viewModel
        objectName: "homeViewModel"
        appState: AppState
        onSnackBarRequested: text => SnackBar.show(text)
    }
    Component.onCompleted: viewModel.load()

    function push(url, properties) {
        return screen.ApplicationWindow.window.pushScreen(url, properties || {})
    }
    function openDestination(slug, title) {
        push(Qt.resolvedUrl("../../ui/PlaceholderScreen.qml"),
             { screenName: "PlanPreviewScreen", title: title, params: { slug: slug } })
    }
    function openFeedback(slug, title, type) {
        feedbackDialog.slug = slug
        feedbackDialog.cardTitle = title
        feedbackDialog.type = type
        feedbackDialog.open()
    }

    header: AppBar {
        title: "Voyalto"

        ToolButton {
            objectName: "loginButton"
            text: "Σύνδεση"
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: screen.push(Qt.resolvedUrl("../auth/LoginScreen.qml"))
        }
        ToolButton {
            objectName: "signupButton"
            text: "Εγγραφή"
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: screen.push(Qt.resolvedUrl("../auth/SignupScreen.qml"))
        }
        ToolButton {
            objectName: "aboutButton"
            Accessible.name: "Σχετικά με την εφαρμογή"
            ToolTip.text: "Σχετικά με την εφαρμογή"
            ToolTip.visible: hovered || pressed
            ToolTip.delay: 500
            onClicked: aboutDialog.open()
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                InfoGlyph {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    color: Theme.textOnSeed
                }
            }
        }
        Item {
            implicitWidth: 8
        }
    }

    AboutDialog {
        id: aboutDialog
    }

    GridView {
        id: grid
        objectName: "catalogGrid"
        anchors.fill: parent
        // Two columns with 12 px between them and 16 px at the edges; every tile is a little
        // taller than wide (width : height = 0.85).
        readonly property real tileWidth: Math.floor((width - 2 * 16 - 12) / 2)
        readonly property real tileHeight: Math.round(tileWidth / 0.85)
        cellWidth: width / 2
        cellHeight: tileHeight + 12
        model: viewModel.loading ? null : viewModel.cards
        boundsBehavior: Flickable.DragAndOvershootBounds
        activeFocusOnTab: false
        clip: true

        // Pull-to-refresh: pulled past the threshold and let go, the catalog loads again.
        readonly property real pullThreshold: 72
        readonly property real pullDistance: Math.max(0, -verticalOvershoot)
        onDraggingChanged: {
            if (!dragging && pullDistance >= pullThreshold && !viewModel.refreshing)
                viewModel.refresh()
        }

        // The header grows when its texts wrap and when the catalog arrives; the view keeps its
        // offset then, which would cut the top of the page off. A view that was at the top stays
        // there; one scrolled further down is left where it is.
        property real previousOriginY: 0
        onOriginYChanged: {
            if (!moving && contentY <= previousOriginY + 1)
                positionViewAtBeginning()
            previousOriginY = originY
        }

        header: ColumnLayout {
            width: grid.width
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                Layout.topMargin: 24
                Layout.bottomMargin: 8
                spacing: 12

                Label {
                    objectName: "headline"
                    Layout.fillWidth: true
                    text: "Λιγότερος σχεδιασμός.\nΠερισσότερες αναμνήσεις."
                    wrapMode: Text.WordWrap
                    font.pixelSize: 28
                    font.bold: true
                    lineHeight: 1.1
                    color: Theme.seed
                }
                Label {
                    Layout.fillWidth: true
                    text: "Μην χάνεις ώρες ψάχνοντας πού να πας και τι να δεις — σου έχουμε τη λύση. Πες μας λίγα πράγματα για το ταξίδι σου, εμείς φτιάχνουμε ένα πλάνο στα μέτρα σου, κι εσύ το κρατάς μετά σαν το προσωπικό σου ημερολόγιο διακοπών."
                    wrapMode: Text.WordWrap
                    font.pixelSize: 16
                    lineHeight: 1.2
                    color: Theme.textOnBackground
                }

                SectionLabel {
                    Layout.topMargin: 20
                    text: "ΓΙΑΤΙ ΤΟ ΦΤΙΑΞΑΜΕ"
                }
                Label {
                    Layout.fillWidth: true
                    text: "Δεν χρειάζεσαι περισσότερη πληροφορία. Χρειάζεσαι τη σωστή, τη σωστή στιγμή."
                    wrapMode: Text.WordWrap
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: Theme.textOnBackground
                }
                Label {
                    Layout.fillWidth: true
                    text: "Ξεκινήσαμε φτιάχνοντας έναν οδηγό για το δικό μας ταξίδι στη Λευκάδα. Δεν θέλαμε άλλο ένα PDF γεμάτο λίστες. Θέλαμε κάτι που να μας λέει πού να πάμε σήμερα, τι να αποφύγουμε, πού είναι το καλύτερο ηλιοβασίλεμα — και που να μας θυμίζει το ταξίδι όταν γυρίσουμε σπίτι. Μας άρεσε τόσο πολύ που αποφασίσαμε να το κάνουμε για κάθε προορισμό, στην Ελλάδα και έξω από αυτήν."
                    wrapMode: Text.WordWrap
                    font.pixelSize: 14
                    lineHeight: 1.2
                    color: Theme.greyText
                }

                SectionLabel {
                    Layout.topMargin: 20
                    text: "ΤΙ ΜΑΣ ΞΕΧΩΡΙΖΕΙ"
                }
                HighlightBlock {
                    title: "Ένα φωτο άλμπουμ, όλη η παρέα"
                    text: "Φτιάξε ένα φωτο άλμπουμ για κάθε ταξίδι και μοιράσου το με τους συνταξιδιώτες σου: προσκαλείς όποιον θες με τον προσωπικό κωδικό φίλου, και όποιος συμμετέχει βλέπει και προσθέτει φωτογραφίες, σε πραγματικό χρόνο."
                }
                HighlightBlock {
                    title: "Πάντα μαζί σου, στο cloud"
                    text: "Οι φωτογραφίες και τα βίντεό σου ανεβαίνουν αυτόματα online, ώστε να τα έχεις πάντα μαζί σου και να κερδίζεις χώρο στη συσκευή. Κι αν χάσεις ή αλλάξεις κινητό, οι αναμνήσεις σου μένουν ασφαλείς."
                }

                SectionLabel {
                    Layout.topMargin: 20
                    text: "ΠΩΣ ΔΟΥΛΕΥΕΙ"
                }
                HowItWorksStep {
                    number: "01"
                    title: "Διάλεξε προορισμό"
                    text: "Έτοιμοι, editorial οδηγοί — δωρεάν, από την αρχή. Ξεκινάμε με λίγους προορισμούς και μεγαλώνουμε σιγά σιγά."
                }
                HowItWorksStep {
                    number: "02"
                    title: "Προσάρμοσε το πλάνο σου"
                    text: "Πόσα άτομα, πόσες μέρες, με τι μετακινείστε — το πλάνο σου προσαρμόζεται σε εσένα, όχι το αντίστροφο."
                }
                HowItWorksStep {
                    number: "03"
                    title: "Κράτα το, γέμισε το"
                    text: "Αποθήκευσε το ταξίδι σου, πρόσθεσε φωτογραφίες, δες τα ίχνη του στον προσωπικό σου χάρτη."
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    implicitHeight: 1
                    color: "#1F000000"
                }

                Label {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    text: "Ελλάδα και εξωτερικό, ένας προορισμός τη φορά."
                    wrapMode: Text.WordWrap
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    color: Theme.textOnBackground
                }

                TextField {
                    id: searchField
                    objectName: "searchField"
                    Layout.fillWidth: true
                    implicitHeight: 52
                    leftPadding: 44
                    rightPadding: clearButton.visible ? 44 : 14
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    font.pixelSize: 16
                    color: Theme.textOnBackground
                    placeholderText: "Αναζήτηση προορισμού..."
                    placeholderTextColor: Theme.greyText
                    selectionColor: Theme.seed
                    selectedTextColor: Theme.textOnSeed
                    Material.accent: Theme.seed
                    inputMethodHints: Qt.ImhNoPredictiveText
                    EnterKey.type: Qt.EnterKeySearch
                    Accessible.name: "Αναζήτηση προορισμού"
                    // Only submitting searches; typing merely shows or hides the clear button.
                    onAccepted: viewModel.submitSearch(text)

                    background: Rectangle {
                        color: "white"
                        radius: 8
                        border.width: searchField.activeFocus ? 2 : 1
                        border.color: searchField.activeFocus ? Theme.seed : "#B9B6AE"
                    }
                    SearchGlyph {
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        color: Theme.greyText
                    }
                    AbstractButton {
                        id: clearButton
                        objectName: "clearSearchButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        visible: searchField.text.length > 0
                        focusPolicy: Qt.TabFocus
                        Accessible.name: "Καθαρισμός αναζήτησης"
                        ToolTip.text: "Καθαρισμός αναζήτησης"
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        background: Rectangle {
                            radius: 18
                            color: clearButton.pressed ? "#1F000000" : "transparent"
                        }
                        contentItem: Item {
                            CrossGlyph {
                                anchors.centerIn: parent
                                width: 14
                                height: 14
                                color: Theme.greyText
                            }
                        }
                        onClicked: {
                            searchField.clear()
                            viewModel.clearSearch()
                        }
                    }
                }
                Label {
                    objectName: "countLine"
                    Layout.fillWidth: true
                    visible: !viewModel.loading
                    text: viewModel.countLine
                    font.pixelSize: 13
                    color: Theme.greyText
                }
            }
        }

        delegate: Item {
            id: cell
            required property int index
            required property string slug
            required property string title
            required property string countryLine
            required property bool hasPhoto
            required property string photoUrl

            width: grid.cellWidth
            height: grid.cellHeight

            DestinationTile {
                objectName: "destinationCard" + cell.index
                x: cell.index % 2 === 0 ? 16 : cell.width - 16 - width
                width: grid.tileWidth
                height: grid.tileHeight
                slug: cell.slug
                title: cell.title
                countryLine: cell.countryLine
                hasPhoto: cell.hasPhoto
                photoUrl: cell.photoUrl
            }
        }

        footer: ColumnLayout {
            width: grid.width
            spacing: 0

            Item {
                objectName: "catalogLoading"
                Layout.fillWidth: true
                Layout.preferredHeight: 220
                visible: viewModel.loading
                BusyIndicator {
                    anchors.centerIn: parent
                    running: viewModel.loading
                    Material.accent: Theme.seed
                }
            }
            Label {
                objectName: "emptyText"
                Layout.fillWidth: true
                Layout.preferredHeight: 160
                visible: !viewModel.loading && viewModel.cards.count === 0
                text: "Δεν βρέθηκαν προορισμοί."
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                font.pixelSize: 16
                color: Theme.greyText
            }
            Button {
                id: suggestButton
                objectName: "suggestButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                Layout.bottomMargin: 32
                Layout.maximumWidth: grid.width - 32
                text: "Λείπει κάποιο μέρος; Πες μας"
                flat: true
                font.capitalization: Font.MixedCase
                font.pixelSize: 15
                leftPadding: 24
                rightPadding: 24
                Material.foreground: Theme.seed
                Accessible.name: text
                background: Rectangle {
                    implicitHeight: 44
                    radius: 22
                    color: suggestButton.pressed ? "#1414456E" : "transparent"
                    border.width: 1
                    border.color: Theme.seed
                }
                onClicked: suggestDialog.open()
            }
        }
    }

    // The progress badge of pull-to-refresh, at the top of the page.
    Rectangle {
        objectName: "pullToRefreshIndicator"
        z: 10
        width: 40
        height: 40
        radius: 20
        color: "white"
        border.color: "#22000000"
        anchors.horizontalCenter: parent.horizontalCenter
        y: viewModel.refreshing ? 16
                                : Math.min(grid.pullDistance, grid.pullThreshold + 16) - height
        visible: viewModel.refreshing || grid.pullDistance > 0
        opacity: viewModel.refreshing ? 1 : Math.min(1, grid.pullDistance / grid.pullThreshold)
        Behavior on y {
            enabled: !grid.dragging
            NumberAnimation { duration: 150 }
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: 32
            height: 32
            running: viewModel.refreshing
            visible: viewModel.refreshing
            Material.accent: Theme.seed
        }
        Label {
            anchors.centerIn: parent
            visible: !viewModel.refreshing
            text: "\u21bb"
            font.pixelSize: 22
            color: grid.pullDistance >= grid.pullThreshold ? Theme.seed : Theme.greyText
            rotation: 270 * Math.min(1, grid.pullDistance / grid.pullThreshold)
        }
    }

    // Feedback on a card without a photo: new information, or where a photo can be found.
    Dialog {
        id: feedbackDialog
        objectName: "feedbackDialog"
        property string slug
        property string cardTitle
        property string type: "info"

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 360, 420)
        modal: true
        title: type === "photo" ? "Πρότεινε φωτογραφία" : "Ενημέρωσε πληροφορίες"
        padding: 24
        topPadding: 16
        background: Rectangle {
            color: "white"
            radius: 16
        }
        header: DialogTitle {
            text: feedbackDialog.title
        }
        // Every opening starts empty; nothing typed is kept for the next one.
        onAboutToShow: {
            feedbackMessage.text = ""
            feedbackEmail.text = ""
        }
        onAccepted: viewModel.sendFeedback(slug, type, feedbackMessage.text, feedbackEmail.text)

        ColumnLayout {
            width: parent.width
            spacing: 14
            Label {
                objectName: "feedbackPrompt"
                Layout.fillWidth: true
                text: viewModel.feedbackPrompt(feedbackDialog.cardTitle, feedbackDialog.type)
                wrapMode: Text.WordWrap
                font.pixelSize: 15
                color: Theme.greyText
            }
            OutlinedTextArea {
                id: feedbackMessage
                objectName: "feedbackMessage"
                Layout.fillWidth: true
                label: "Το μήνυμά σου"
            }
            FilledTextField {
                id: feedbackEmail
                objectName: "feedbackEmail"
                Layout.fillWidth: true
                label: "Email (προαιρετικό)"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            }
        }
        footer: DialogButtons {
            dialog: feedbackDialog
            namePrefix: "feedback"
        }
    }

    // A destination the catalog lacks.
    Dialog {
        id: suggestDialog
        objectName: "suggestDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 360, 420)
        modal: true
        title: "Πες μας τον επόμενο προορισμό"
        padding: 24
        topPadding: 16
        background: Rectangle {
            color: "white"
            radius: 16
        }
        header: DialogTitle {
            text: suggestDialog.title
        }
        onAboutToShow: {
            suggestDestination.text = ""
            suggestMessage.text = ""
            suggestEmail.text = ""
        }
        onAccepted: viewModel.suggestDestination(suggestDestination.text, suggestMessage.text,
                                                 suggestEmail.text)

        ColumnLayout {
            width: parent.width
            spacing: 14
            Label {
                Layout.fillWidth: true
                text: "Κάθε πρόταση διαβάζεται από άνθρωπο, όχι από αλγόριθμο."
                wrapMode: Text.WordWrap
                font.pixelSize: 15
                color: Theme.greyText
            }
            FilledTextField {
                id: suggestDestination
                objectName: "suggestDestination"
                Layout.fillWidth: true
                label: "Ποιον προορισμό θες να δεις;"
            }
            OutlinedTextArea {
                id: suggestMessage
                objectName: "suggestMessage"
                Layout.fillWidth: true
                label: "Θες να προσθέσεις κάτι; (προαιρετικό)"
            }
            FilledTextField {
                id: suggestEmail
                objectName: "suggestEmail"
                Layout.fillWidth: true
                label: "Email (προαιρετικό)"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            }
        }
        footer: DialogButtons {
            dialog: suggestDialog
            namePrefix: "suggest"
        }
    }

    // "Άκυρο" answers no, the filled "Αποστολή" yes; tapping outside the dialog closes it with
    // no answer, which counts as no.
    component DialogButtons: Item {
        id: buttons
        property Dialog dialog
        property string namePrefix
        implicitHeight: buttonRow.implicitHeight + 20
        RowLayout {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.top: parent.top
            spacing: 8
            Button {
                objectName: buttons.namePrefix + "CancelButton"
                text: "Άκυρο"
                flat: true
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.seed
                Accessible.name: text
                onClicked: buttons.dialog.reject()
            }
            BusyButton {
                objectName: buttons.namePrefix + "SendButton"
                text: "Αποστολή"
                onClicked: buttons.dialog.accept()
            }
        }
    }

    component DialogTitle: Label {
        leftPadding: 24
        rightPadding: 24
        topPadding: 24
        wrapMode: Text.WordWrap
        font.pixelSize: 20
        font.weight: Font.DemiBold
        color: Theme.textOnBackground
    }

    component SectionLabel: Label {
        Layout.fillWidth: true
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.letterSpacing: 2
        font.capitalization: Font.AllUppercase
        color: Theme.greyText
    }

    component HighlightBlock: ColumnLayout {
        property alias title: titleLabel.text
        property alias text: textLabel.text
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 4
        Label {
            id: titleLabel
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.textOnBackground
        }
        Label {
            id: textLabel
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 14
            lineHeight: 1.2
            color: Theme.greyText
        }
    }

    component HowItWorksStep: RowLayout {
        property alias number: numberLabel.text
        property alias title: titleLabel.text
        property alias text: textLabel.text
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 16
        Label {
            id: numberLabel
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 40
            font.pixelSize: 28
            font.bold: true
            color: Theme.seed
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                id: titleLabel
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.textOnBackground
            }
            Label {
                id: textLabel
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: 14
                lineHeight: 1.2
                color: Theme.greyText
            }
        }
    }

    // One catalog card: the cover (or a plain box), the title and country over a dark gradient,
    // and, only while the card has no photo, the two feedback buttons at the top right.
    component DestinationTile: AbstractButton {
        id: tile
        property string slug
        property string title
        property string countryLine
        property bool hasPhoto
        property string photoUrl

        padding: 0
        Accessible.name: countryLine.length > 0 ? title + ", " + countryLine : title
        onClicked: screen.openDestination(slug, title)

        background: Rectangle {
            radius: 12
            color: Theme.sandContainer
        }
        contentItem: Item {
            Item {
                anchors.fill: parent

                NetworkImage {
                    objectName: "cover"
                    anchors.fill: parent
                    visible: tile.hasPhoto
                    source: tile.photoUrl
                    decodeWidth: 400
                    placeholderColor: Theme.sandContainer
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: Math.max(parent.height * 0.5, texts.implicitHeight + 40)
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: "#00000000" }
                        GradientStop { position: 1.0; color: "#E6000000" }
                    }
                }
                ColumnLayout {
                    id: texts
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 12
                    spacing: 2
                    Label {
                        objectName: "cardTitle"
                        Layout.fillWidth: true
                        text: tile.title
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "cardCountry"
                        Layout.fillWidth: true
                        visible: tile.countryLine.length > 0
                        text: tile.countryLine
                        color: "#C8FFFFFF"
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    color: "#26000000"
                    visible: tile.pressed
                }
                RoundedCorners {
                    anchors.fill: parent
                    radius: 12
                    color: Theme.background
                }
            }
            Row {
                objectName: "feedbackButtons"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 4
                spacing: 4
                visible: !tile.hasPhoto

                FeedbackIconButton {
                    objectName: "infoFeedbackButton"
                    tip: "Ενημέρωσε πληροφορίες"
                    onClicked: screen.openFeedback(tile.slug, tile.title, "info")
                    InfoGlyph {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        color: "white"
                    }
                }
                FeedbackIconButton {
                    objectName: "photoFeedbackButton"
                    tip: "Πρότεινε φωτογραφία"
                    onClicked: screen.openFeedback(tile.slug, tile.title, "photo")
                    AddPhotoGlyph {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        color: "white"
                    }
                }
            }
        }
    }

    // A small round button over a card: a white icon on translucent black.
    component FeedbackIconButton: AbstractButton {
        id: iconButton
        property string tip
        default property alias glyph: glyphHolder.data
        width: 32
        height: 32
        focusPolicy: Qt.StrongFocus
        Accessible.name: tip
        ToolTip.text: tip
        ToolTip.visible: hovered || pressed
        ToolTip.delay: 500
        background: Rectangle {
            radius: 16
            color: iconButton.pressed ? "#99000000" : "#73000000"
        }
        contentItem: Item {
            id: glyphHolder
        }
    }

    // A text area with the same look as the app's labelled fields: white, outlined, its label
    // inside while empty and floating at the top edge otherwise. Three lines tall.
    component OutlinedTextArea: TextArea {
        id: area
        property string label
        readonly property bool labelFloats: activeFocus || text.length > 0
        leftPadding: 14
        rightPadding: 14
        topPadding: 26
        bottomPadding: 8
        implicitHeight: topPadding + bottomPadding + 3 * 22
        wrapMode: TextEdit.Wrap
        font.pixelSize: 16
        color: Theme.textOnBackground
        selectionColor: Theme.seed
        selectedTextColor: Theme.textOnSeed
        Material.accent: Theme.seed
        activeFocusOnTab: true
        Accessible.name: label
        background: Rectangle {
            color: "white"
            radius: 6
            border.width: area.activeFocus ? 2 : 1
            border.color: area.activeFocus ? Theme.seed : "#B9B6AE"
        }
        Label {
            x: area.leftPadding
            y: area.labelFloats ? 8 : 18
            text: area.label
            color: area.activeFocus ? Theme.seed : Theme.greyText
            font.pixelSize: area.labelFloats ? 12 : 16
            Behavior on y { NumberAnimation { duration: 120 } }
            Behavior on font.pixelSize { NumberAnimation { duration: 120 } }
        }
    }

    // Paints the outside of a rounded rectangle in the colour behind it, which rounds the corners
    // of whatever lies below without a shader (the software renderer has none).
    component RoundedCorners: Canvas {
        property real radius: 12
        property color color: "white"
        onColorChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            const r = radius
            const w = width
            const h = height
            ctx.reset()
            ctx.fillStyle = color
            ctx.beginPath()
            ctx.moveTo(0, 0)
            ctx.lineTo(r, 0)
            ctx.arcTo(0, 0, 0, r, r)
            ctx.closePath()
            ctx.moveTo(w, 0)
            ctx.lineTo(w, r)
            ctx.arcTo(w, 0, w - r, 0, r)
            ctx.closePath()
            ctx.moveTo(w, h)
            ctx.lineTo(w - r, h)
            ctx.arcTo(w, h, w, h - r, r)
            ctx.closePath()
            ctx.moveTo(0, h)
            ctx.lineTo(0, h - r)
            ctx.arcTo(0, h, r, h, r)
            ctx.closePath()
            ctx.fill()
        }
    }

    // Icons, drawn so that the app carries no icon font.
    component InfoGlyph: Canvas {
        property color color: "white"
        onColorChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            const s = width / 24
            ctx.reset()
            ctx.strokeStyle = color
            ctx.fillStyle = color
            ctx.lineWidth = 2 * s
            ctx.beginPath()
            ctx.arc(12 * s, 12 * s, 9.5 * s, 0, 2 * Math.PI)
            ctx.stroke()
            ctx.fillRect(11 * s, 10.5 * s, 2 * s, 7 * s)
            ctx.beginPath()
            ctx.arc(12 * s, 7.6 * s, 1.3 * s, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
    component AddPhotoGlyph: Canvas {
        property color color: "white"
        onColorChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            const s = width / 24
            ctx.reset()
            ctx.strokeStyle = color
            ctx.fillStyle = color
            ctx.lineWidth = 2 * s
            ctx.lineJoin = "round"
            // camera body with its lens
            ctx.beginPath()
            ctx.moveTo(2 * s, 8 * s)
            ctx.lineTo(7 * s, 8 * s)
            ctx.lineTo(9 * s, 5.5 * s)
            ctx.lineTo(14 * s, 5.5 * s)
            ctx.lineTo(15.5 * s, 8 * s)
            ctx.lineTo(17 * s, 8 * s)
            ctx.lineTo(17 * s, 20 * s)
            ctx.lineTo(2 * s, 20 * s)
            ctx.closePath()
            ctx.stroke()
            ctx.beginPath()
            ctx.arc(9.5 * s, 13.7 * s, 3.2 * s, 0, 2 * Math.PI)
            ctx.stroke()
            // the plus at the top right
            ctx.fillRect(19 * s, 1 * s, 2 * s, 8 * s)
            ctx.fillRect(16 * s, 4 * s, 8 * s, 2 * s)
        }
    }
    component SearchGlyph: Canvas {
        property color color: "grey"
        onColorChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            const s = width / 24
            ctx.reset()
            ctx.strokeStyle = color
            ctx.lineWidth = 2.4 * s
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.arc(10 * s, 10 * s, 6.5 * s, 0, 2 * Math.PI)
            ctx.stroke()
            ctx.beginPath()
            ctx.moveTo(15 * s, 15 * s)
            ctx.lineTo(21 * s, 21 * s)
            ctx.stroke()
        }
    }
    component CrossGlyph: Canvas {
        property color color: "grey"
        onColorChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = color
            ctx.lineWidth = 2
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.moveTo(1, 1)
            ctx.lineTo(width - 1, height - 1)
            ctx.moveTo(width - 1, 1)
            ctx.lineTo(1, height - 1)
            ctx.stroke()
        }
    }
}
