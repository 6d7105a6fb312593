import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voyalto

// The About dialog: the application's name, a legal line and a few words on what it is for, with
// "View licenses" (a full-window page listing the libraries in use and their licences) and
// "Close". Like the toolkit's own dialogs, its buttons and the licences page speak the toolkit's
// language, English. It returns nothing; closing it leaves the screen below as it was.
//
// Put one into a screen and open it from a button:
//
//     AboutDialog { id: aboutDialog }
//     ToolButton { onClicked: aboutDialog.open() }
Item {
    id: about
    readonly property string applicationName: "Voyalto"
    readonly property string legalese: "© 2026 Voyalto. Με επιφύλαξη παντός δικαιώματος."
    readonly property bool opened: dialog.visible || licenses.visible

    function open() { dialog.open() }
    function close() {
        licenses.close()
        dialog.close()
    }

    Dialog {
        id: dialog
        objectName: "aboutDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 360, 400)
        modal: true
        padding: 24
        bottomPadding: 8
        // Drawn here rather than by the style, whose shadow layer software rendering leaves
        // blank.
        background: Rectangle {
            color: "white"
            radius: 16
        }
        Overlay.modal: Rectangle { color: "#73000000" }

        contentItem: ColumnLayout {
            spacing: 0
            Label {
                objectName: "aboutName"
                Layout.fillWidth: true
                text: about.applicationName
                color: Theme.textOnBackground
                font.pixelSize: 24
            }
            Label {
                objectName: "aboutLegalese"
                Layout.fillWidth: true
                Layout.topMargin: 18
                text: about.legalese
                color: Theme.greyText
                font.pixelSize: 12
                wrapMode: Text.WordWrap
            }
            Label {
                objectName: "aboutBody"
                Layout.fillWidth: true
                Layout.topMargin: 18
                text: "Το Voyalto σε βοηθά να σχεδιάσεις το ταξίδι σου μέρα με τη μέρα και να κρατάς το ημερολόγιό του — σημειώσεις, φωτογραφίες και άλμπουμ — μαζί με την παρέα σου, ακόμη και χωρίς σύνδεση στο διαδίκτυο."
                color: Theme.textOnBackground
                font.pixelSize: 15
                lineHeight: 1.2
                wrapMode: Text.WordWrap
            }
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight
            padding: 12
            spacing: 4
            background: null
            Button {
                objectName: "viewLicensesButton"
                text: "View licenses"
                flat: true
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.seed
                Accessible.name: text
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
                onClicked: licenses.open()
            }
            Button {
                objectName: "closeButton"
                text: "Close"
                flat: true
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.seed
                Accessible.name: text
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }
    }

    LicensesPage {
        id: licenses
        applicationName: about.applicationName
        legalese: about.legalese
    }
}
