import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Voyalto

// The login form, opened as a page of its own (from the home screen, the plan preview). After
// a successful login it stays open: the root beneath it already shows the signed-in view.
//
//     StackView.view.push(Qt.resolvedUrl("../auth/LoginScreen.qml"))
Page {
    id: screen
    objectName: "loginScreen"
    background: Rectangle { color: Theme.background }

    header: AppBar {
        title: "Voyalto"
        showBack: true
        onBack: screen.StackView.view.pop()
    }

    LoginViewModel {
        id: viewModel
        objectName: "loginViewModel"
        appState: AppState
    }

    function submit() {
        viewModel.submit(emailField.text, passwordField.text)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: Math.max(height, form.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        // One column centred vertically, its elements as wide as the column.
        ColumnLayout {
            id: form
            width: Math.min(scroller.width - 48, 440)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 16

            Label {
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: "Σύνδεση"
                color: Theme.textOnBackground
                font.pixelSize: 30
                font.bold: true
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
                label: "Κωδικός"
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
                objectName: "loginButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                Layout.topMargin: 4
                text: "Σύνδεση"
                font.pixelSize: 16
                busy: viewModel.submitting
                onClicked: screen.submit()
            }
            Button {
                objectName: "signupLink"
                Layout.fillWidth: true
                flat: true
                text: "Δεν έχεις λογαριασμό; Εγγραφή"
                font.capitalization: Font.MixedCase
                font.pixelSize: 15
                Material.foreground: Theme.seed
                Accessible.name: text
                onClicked: screen.StackView.view.push(Qt.resolvedUrl("SignupScreen.qml"))
            }
        }
    }
}
