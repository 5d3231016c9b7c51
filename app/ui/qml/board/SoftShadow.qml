import QtQuick
import Varn.Ui

// A soft shadow under its parent's rounded rectangle, drawn from one shared
// nine-patch image rather than an effect per item.
BorderImage {
    id: shadow

    property real blur: 16
    property int cornerRadius: 5
    property real offsetX: 3
    property real offsetY: 8
    // Black at this alpha (0-255).
    property int alpha: 35
    readonly property int margin: SoftShadowKit.margin(blur)

    x: offsetX - margin
    y: offsetY - margin
    width: parent.width + 2 * margin
    height: parent.height + 2 * margin
    source: "image://varnshadow/" + cornerRadius + "/" + blur
    border.left: 2 * margin + cornerRadius
    border.right: 2 * margin + cornerRadius
    border.top: 2 * margin + cornerRadius
    border.bottom: 2 * margin + cornerRadius
    opacity: alpha / 255
}
