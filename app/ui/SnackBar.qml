pragma Singleton
import QtQuick

// Transient messages at the bottom of the window. Screens call show(); the one host in the
// root window draws them, one at a time.
QtObject {
    signal requested(string text, int duration)

    function show(text, duration) {
        requested(text, duration === undefined ? 4000 : duration)
    }
}
