import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Voyalto

// How a trip is shared with fellow travellers through their friend codes: an introduction and
// five steps. Static; the only control is the back action.
//
//     StackView.view.push(Qt.resolvedUrl("../help/SharingGuideScreen.qml"))
Page {
    id: screen
    objectName: "sharingGuideScreen"
    background: Rectangle { color: Theme.background }

    header: AppBar {
        title: "Πώς λειτουργεί το μοίρασμα"
        showBack: true
        onBack: screen.StackView.view.pop()
    }

    readonly property var steps: [
        {
            title: "1. Ο φίλος σου βρίσκει τον δικό του κωδικό",
            text: "Μπαίνει στον δικό του λογαριασμό, στο «Ο χώρος σου», και βλέπει εκεί τον προσωπικό του κωδικό (π.χ. ORV-XXXXXXXX) μαζί με ένα QR για γρήγορο σκανάρισμα."
        },
        {
            title: "2. Σου στέλνει τον κωδικό",
            text: "Με αντιγραφή, με το κουμπί «Μοιράσου» (στέλνει έτοιμο μήνυμα) ή δείχνοντάς σου το QR."
        },
        {
            title: "3. Εσύ προσθέτεις τον κωδικό στο ταξίδι",
            text: "Ως ιδιοκτήτης του ταξιδιού, το βρίσκεις στο «Ο χώρος σου» και γράφεις τον κωδικό του φίλου σου στο πεδίο «Πρόσθεσε συνταξιδιώτη»."
        },
        {
            title: "4. Το ταξίδι συνδέεται",
            text: "Από εκείνη τη στιγμή ο φίλος σου βλέπει το ταξίδι και στον δικό του λογαριασμό, ως «Μέλος», με το ίδιο πλάνο και τις ίδιες σημειώσεις."
        },
        {
            title: "5. Και οι δύο μπορείτε να επεξεργαστείτε τις σημειώσεις",
            text: "Οι σημειώσεις του ταξιδιού είναι κοινόχρηστες — ό,τι γράψει ο ένας το βλέπει άμεσα ο άλλος. Μόνο ο ιδιοκτήτης μπορεί να προσθέσει/αφαιρέσει μέλη ή να διαγράψει το ταξίδι· ένα μέλος μπορεί να αποχωρήσει μόνο του."
        }
    ]

    ListView {
        id: list
        objectName: "guideList"
        anchors.fill: parent
        topMargin: 24
        bottomMargin: 32
        spacing: 22
        model: screen.steps
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        header: Item {
            width: list.width
            height: intro.implicitHeight + 30
            Label {
                id: intro
                objectName: "guideIntro"
                x: 20
                width: parent.width - 40
                text: "Ένα ταξίδι είναι πιο ωραίο όταν το φτιάχνεις μαζί με την παρέα σου. Ο καθένας έχει έναν προσωπικό κωδικό (friend code) — μοιράσου τον, και ο φίλος σου μπαίνει στο ίδιο ταξίδι, με το ίδιο πλάνο και τις ίδιες σημειώσεις. Να πώς γίνεται, βήμα-βήμα:"
                color: "#424242"
                font.pixelSize: 18
                lineHeight: 1.25
                wrapMode: Text.WordWrap
            }
        }

        delegate: ColumnLayout {
            required property var modelData
            required property int index
            objectName: "guideStep" + index
            x: 20
            width: list.width - 40
            spacing: 6
            Label {
                objectName: "stepTitle"
                Layout.fillWidth: true
                text: modelData.title
                color: Theme.textOnBackground
                font.pixelSize: 17
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
            }
            Label {
                objectName: "stepText"
                Layout.fillWidth: true
                text: modelData.text
                color: "#424242"
                font.pixelSize: 15
                lineHeight: 1.2
                wrapMode: Text.WordWrap
            }
        }
    }
}
