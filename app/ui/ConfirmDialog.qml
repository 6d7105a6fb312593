import QtQuick
import QtQuick.Controls
import Voyalto

// A yes/no question. "Άκυρο" answers no, and so does dismissing the dialog; the confirming
// button answers yes.
Dialog {
    id: dialog
    property string message
    property string confirmText: "OK"
    signal answered(bool yes)

    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(parent ? parent.width - 48 : 360, 420)

    Label {
        width: parent.width
        text: dialog.message
        wrapMode: Text.WordWrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            text: "Άκυρο"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "confirmButton"
            text: dialog.confirmText
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
    onAccepted: answered(true)
    onRejected: answered(false)
}
