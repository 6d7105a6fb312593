import QtQuick
import QtQuick.Controls
import Voyalto

// The bottom of the navigation stack: the visitor's view while nobody is signed in, the
// signed-in view as soon as someone is, whatever is pushed above it.
Page {
    id: root
    objectName: "rootScreen"

    Loader {
        id: view
        objectName: "rootView"
        anchors.fill: parent
        sourceComponent: AppState.signedIn ? signedIn : visitor
    }

    Component {
        id: visitor
        HomeScreen {}
    }
    Component {
        id: signedIn
        TripsListScreen {}
    }
}
