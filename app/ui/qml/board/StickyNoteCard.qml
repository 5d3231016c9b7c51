import QtQuick
import Varn.Ui

// One sticky note on the canvas: paper, emoji, text, steps and a folded
// corner, at the place the board computed. Pointer input goes to the board.
Item {
    id: card

    required property int index
    required property string noteId
    required property real cardX
    required property real cardY
    required property real cardHeight
    required property string noteText
    required property string emoji
    required property color paperColor
    required property list<stickyStep> steps
    required property int textLines
    required property real tilt
    required property string accessibleName
    required property int drawOrder

    property StickyboardController board
    property real cardWidth: 280

    // Only the dragged card reads the drag frame; the others stay untouched.
    readonly property bool dragged: board.dragNoteId === noteId
    readonly property bool selected: board.selectedNoteId === noteId

    objectName: "sticky-note-" + noteId
    // Items are reused for other cards as the board scrolls, so the stacking comes with the card.
    z: drawOrder
    x: dragged ? board.dragPosition.x : cardX
    y: dragged ? board.dragPosition.y : cardY
    width: cardWidth
    height: cardHeight
    rotation: (dragged ? board.dragAngle : tilt) * 180 / Math.PI
    scale: dragged ? board.draggedScale : 1
    Behavior on scale { NumberAnimation { duration: Theme.duration(120) } }

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: board.editNote(noteId)

    SoftShadow {
        blur: card.dragged ? 24 : 16
        offsetY: card.dragged ? 12 : 8
        alpha: card.dragged ? 62 : 35
    }

    Rectangle {
        id: paper
        anchors.fill: parent
        radius: 5
        color: card.paperColor
        border.width: card.selected ? 2.5 : 1
        border.color: card.selected ? Theme.colors.primary : Theme.withAlpha(Theme.ink, 36)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        // The board, not the scroll area, owns a drag that starts on a card.
        preventStealing: true
        onPressed: mouse => {
            if (mouse.button === Qt.RightButton) {
                const anchor = mapToItem(null, mouse.x, mouse.y);
                card.board.requestMenu(card.noteId, anchor);
                return;
            }
            const pointer = mapToItem(card.parent, mouse.x, mouse.y);
            card.board.pressNote(card.noteId, pointer, Qt.point(card.cardX, card.cardY),
                                 Qt.size(card.width, card.height));
        }
        onPositionChanged: mouse => card.board.movePointer(mapToItem(card.parent, mouse.x, mouse.y))
        onReleased: mouse => { if (mouse.button === Qt.LeftButton) card.board.releasePointer(); }
        onCanceled: card.board.cancelPointer()
    }

    Column {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 5

        Item {
            width: parent.width
            height: 38
            EmojiBadge {
                emoji: card.emoji
            }
            VarnIconButton {
                objectName: "sticky-note-menu-trigger-" + card.noteId
                anchors.right: parent.right
                width: 26
                height: 26
                implicitWidth: 26
                implicitHeight: 26
                iconName: "more_horiz"
                iconColor: Theme.ink
                toolTip: "Note actions"
                onClicked: {
                    const anchor = mapToItem(null, width, 0);
                    card.board.requestMenu(card.noteId, anchor);
                }
            }
        }

        VarnText {
            width: parent.width
            text: card.noteText
            color: Theme.ink
            role: TextRole.TitleSmall
            font.weight: Font.Bold
            lineHeight: 1.18
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: card.textLines
        }

        Item { width: 1; height: card.steps.length > 0 ? 4 - parent.spacing : 0; visible: card.steps.length > 0 }

        Repeater {
            model: card.steps
            delegate: StickyStepRow {
                required property stickyStep modelData
                width: parent.width
                objectName: "sticky-note-step-" + card.noteId + "-" + modelData.id
                text: modelData.text
                completed: modelData.completed
                onToggled: card.board.toggleStep(card.noteId, modelData.id)
            }
        }
    }

    FoldedCornerPainter {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 42
        height: 42
        paperColor: card.paperColor
    }
}
