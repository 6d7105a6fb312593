import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Voyalto

// A labelled text field: filled white, a thin grey outline that turns deep blue and thicker
// while the field has focus. The label sits inside the field while it is empty and unfocused,
// and floats to its top edge otherwise. The label is also the field's accessible name.
TextField {
    id: field
    property string label
    readonly property bool labelFloats: activeFocus || text.length > 0

    leftPadding: 14
    rightPadding: 14
    topPadding: 26
    bottomPadding: 8
    implicitHeight: 58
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
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? Theme.seed : "#B9B6AE"
    }

    Label {
        x: field.leftPadding
        y: field.labelFloats ? 8 : (field.height - height) / 2
        text: field.label
        color: field.activeFocus ? Theme.seed : Theme.greyText
        font.pixelSize: field.labelFloats ? 12 : 16
        Behavior on y { NumberAnimation { duration: 120 } }
        Behavior on font.pixelSize { NumberAnimation { duration: 120 } }
    }
}
