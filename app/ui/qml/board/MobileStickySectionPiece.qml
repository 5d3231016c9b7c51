import QtQuick
import Varn.Ui

// A row's slice of its section's rounded box. The box is drawn around the row
// and cut to it: the header's slice holds its top edge, the closing row's its
// bottom edge, and the slices between show only its sides, so the slices of the
// rows that exist join into one box. While a carried card is over the section,
// the box is outlined and filled in the primary colours and glows below.
Item {
    id: piece

    property string status
    property real rowHeight
    property bool opensBox: false
    property bool closesBox: false
    // Where the box ends, from the row's top, in the closing row.
    property real boxHeight: rowHeight
    property bool hovered: false

    // The glow reaches this far above the box's top edge.
    readonly property real glowAbove: 3
    // An open edge is drawn this far beyond the cut, so no rounded corner shows there.
    readonly property real overhang: 40

    objectName: opensBox ? "board-mobile-drop-" + status : ""
    y: opensBox ? -glowAbove : 0
    height: rowHeight + (opensBox ? glowAbove : 0)
    clip: true

    Item {
        id: frame
        readonly property real boxTop: piece.opensBox ? piece.glowAbove : -piece.overhang
        readonly property real boxBottom: piece.closesBox ? piece.boxHeight : piece.height + piece.overhang
        y: boxTop
        width: piece.width
        height: boxBottom - boxTop

        // The hovered box's glow: primary at alpha 45, 6 down, blurred by layering.
        Repeater {
            model: piece.hovered ? 6 : 0
            Rectangle {
                required property int index
                readonly property real spread: (index + 1) * 3
                x: -spread / 2
                y: 6 - spread / 2
                width: frame.width + spread
                height: frame.height + spread
                radius: 18 + spread / 2
                color: Theme.withAlpha(Theme.colors.primary, 45 / 6)
            }
        }

        Rectangle {
            id: box
            anchors.fill: parent
            radius: 18
            color: Theme.colors.surfaceContainer
            border.width: piece.hovered ? 2 : 1
            border.color: piece.hovered ? Theme.colors.primary : Theme.colors.divider
        }

        Rectangle {
            objectName: piece.opensBox && piece.hovered ? "stickyboard-mobile-active-drop-" + piece.status : ""
            anchors.fill: box
            anchors.margins: 5
            radius: 13
            color: piece.hovered ? Theme.withAlpha(Theme.colors.primaryContainer, 100)
                                 : Theme.withAlpha(Theme.colors.primaryContainer, 0)
            Behavior on color { ColorAnimation { duration: Theme.duration(120) } }
        }
    }
}
