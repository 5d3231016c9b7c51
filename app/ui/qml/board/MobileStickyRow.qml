import QtQuick
import Varn.Ui

// One row of the touch board's list, drawn by its kind: a section's header with
// its dot, name and count, a note's card, the hint of a section without notes,
// or the bottom of the section's box with the gap to the next section. Each row
// draws its slice of the section's box, so a section looks like one box however
// few of its rows exist. The board finds the section under a finger by the row's
// `status` and `boxHeight`.
Item {
    id: row

    required property string kind
    required property string status
    required property string noteId
    required property string noteText
    required property string emoji
    required property color paperColor
    required property list<stickyStep> steps
    required property string accessibleName
    required property int count
    property MobileStickyboardState interaction

    readonly property bool hovered: interaction !== null && interaction.activeDropSection === status
    readonly property real padding: 14
    readonly property real sectionGap: 12
    // How far down from the row's top the section's box reaches; below it, in the closing row, is the gap.
    readonly property real boxHeight: kind === "closing" ? padding : height

    implicitHeight: content.implicitHeight
    height: implicitHeight

    MobileStickySectionPiece {
        width: row.width
        rowHeight: row.height
        status: row.status
        opensBox: row.kind === "header"
        closesBox: row.kind === "closing"
        boxHeight: row.boxHeight
        hovered: row.hovered
    }

    Loader {
        id: content
        x: row.padding
        width: row.width - 2 * row.padding
        sourceComponent: row.kind === "header" ? header
                       : row.kind === "card" ? card
                       : row.kind === "empty" ? emptyHint
                       : closing
    }

    Component {
        id: header

        Item {
            objectName: "board-mobile-section-" + row.status
            Accessible.role: Accessible.Grouping
            Accessible.name: name.text
            // Whole pixels, so the slices of the section's box meet without a seam.
            implicitHeight: row.padding + line.height + 9

            Item {
                id: line
                y: row.padding
                width: parent.width
                height: Math.ceil(Math.max(name.implicitHeight, count.implicitHeight))

                Rectangle {
                    id: dot
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 5
                    color: row.interaction ? row.interaction.sectionColor(row.status) : "transparent"
                }
                VarnText {
                    id: name
                    x: dot.width + 9
                    width: parent.width - x - count.implicitWidth - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.interaction ? row.interaction.sectionName(row.status) : ""
                    role: TextRole.Heading
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
                VarnText {
                    id: count
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.count
                    role: TextRole.Body
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }
    }

    Component {
        id: card

        MobileStickyCardSlot {
            noteId: row.noteId
            noteText: row.noteText
            emoji: row.emoji
            paperColor: row.paperColor
            steps: row.steps
            accessibleName: row.accessibleName
            interaction: row.interaction
        }
    }

    Component {
        id: emptyHint

        Item {
            implicitHeight: 88

            VarnText {
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: row.hovered ? "Release here to place the card." : "Drop a card here."
                role: TextRole.BodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
    }

    Component {
        id: closing

        Item {
            implicitHeight: row.padding + row.sectionGap
        }
    }
}
