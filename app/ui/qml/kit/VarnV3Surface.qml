import QtQuick
import Varn.Ui

// A rounded card: radius 10, a 1-pixel outline-variant border, no shadow.
// A light fill colour becomes a faint tint in the dark theme.
Rectangle {
    id: surface

    // A colour, or undefined for the container colour.
    property var fill: undefined
    property real padding: 16
    default property alias content: inner.data

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding
    radius: Theme.cardRadius
    color: Theme.surfaceFill(fill, Theme.colors.surfaceContainer, Theme.darkMode)
    border.width: 1
    border.color: Theme.colors.outlineVariant

    Behavior on color { ColorAnimation { duration: Theme.surfaceDuration } }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: surface.padding
    }
}
