pragma Singleton
import QtQuick

// The app's colours, in one place.
QtObject {
    readonly property color seed: "#14456E"       // deep blue: app bars, filled buttons
    readonly property color sand: "#C29E63"       // sand gold: accents, floating button
    readonly property color background: "#F7F4EC" // warm off-white behind every screen
    readonly property color sandContainer: "#F1E4CC" // secondary container: image placeholders
    readonly property color textOnSeed: "#FFFFFF"
    readonly property color greyText: "#5F5F66"
    readonly property color errorText: "#B3261E"
    readonly property color offlineText: "#E65100"
    readonly property color textOnBackground: "#1B1B1F"
    readonly property color disabledFill: "#E4E0D6"  // filled controls out of use
}
