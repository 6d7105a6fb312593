import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voyalto

// The signup form, opened as a page of its own (from the home screen, the plan preview, the
// login screen). It closes itself after a successful signup.
//
//     StackView.view.push(Qt.resolvedUrl("../auth/SignupScreen.qml"))
Page {
    id: screen
    objectName: "signupScreen"
    background: Rectangle { color: Theme.background }

    header: AppBar {
        title: "Εγγραφή"
        showBack: true
        onBack: screen.StackView.view.pop()
    }

    SignupViewModel {
        id: viewModel
        objectName: "signupViewModel"
        appState: AppState
        onCloseRequested: {
            const stack = screen.StackView.view
            if (stack && stack.currentItem === screen)
                stack.pop()
        }
    }

    function submit() {
        viewModel.submit(nameField.text, emailField.text, passwordField.text)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: form.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        // One column from the top, its elements as wide as the column.
        ColumnLayout {
            id: form
            width: Math.min(scroller.width - 48, 440)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 16

            FilledTextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                label: "Όνομα"
                onAccepted: emailField.forceActiveFocus()
            }
            FilledTextField {
                id: emailField
                objectName: "emailField"
                Layout.fillWidth: true
                label: "Email"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                                  | Qt.ImhNoPredictiveText
                onAccepted: passwordField.forceActiveFocus()
            }
            FilledTextField {
                id: passwordField
                objectName: "passwordField"
                Layout.fillWidth: true
                label: "Κωδικός (τουλάχιστον 8 χαρακτήρες)"
                echoMode: TextInput.Password
                // Hidden, sensitive text: no predictions, no automatic capitals or quotes.
                inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                  | Qt.ImhNoAutoUppercase
                onAccepted: screen.submit()
            }
            Label {
                objectName: "errorText"
                Layout.fillWidth: true
                visible: viewModel.error !== ""
                text: viewModel.error
                color: Theme.errorText
                wrapMode: Text.WordWrap
                font.pixelSize: 14
            }
            BusyButton {
                objectName: "signupButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                Layout.topMargin: 4
                text: "Δημιουργία λογαριασμού"
                font.pixelSize: 16
                busy: viewModel.submitting
                onClicked: screen.submit()
            }
        }
    }
}
