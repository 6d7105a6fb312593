import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voyalto

ApplicationWindow {
    id: window
    width: 420
    height: 820
    visible: true
    title: "Voyalto"

    Material.theme: Material.Light
    Material.primary: Theme.seed
    Material.accent: Theme.sand
    Material.background: Theme.background
    Material.foreground: Theme.textOnBackground

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: RootScreen {}
    }

    SnackBarHost {}

    // Navigation for code outside the screens (the gallery, tests).
    function pushScreen(url, properties) { return stack.push(url, properties) }
    function popToRoot() { stack.pop(null) }
}
