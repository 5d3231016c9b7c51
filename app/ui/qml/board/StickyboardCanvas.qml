import QtQuick
import Varn.Ui

// The board at the size the controller laid it out: lanes, then the cards
// lane by lane, then the basket. During a drag only the dragged card moves.
// Only the cards in and near the scroll area have items (the board's model
// says which); each is stacked by its place in the drawing order.
Item {
    id: canvas

    property StickyboardController board
    // The part of the canvas the scroll area shows: cards far outside it have no item.
    property rect viewport: Qt.rect(0, 0, width, height)

    signal backgroundPressed()

    objectName: "stickyboard-canvas"
    width: board ? board.boardWidth : 0
    height: board ? board.boardHeight : 0

    TapHandler {
        onPressedChanged: if (pressed) canvas.backgroundPressed()
    }

    Repeater {
        model: canvas.board ? canvas.board.lanes : []
        delegate: StickyboardLane {
            required property boardLane modelData
            lane: modelData
            x: modelData.x
            width: modelData.width
            height: canvas.board.laneHeight
        }
    }

    Binding {
        target: canvas.board
        property: "viewport"
        value: canvas.viewport
        when: canvas.board !== null
    }

    Item {
        id: cardLayer
        anchors.fill: parent

        Repeater {
            model: canvas.board ? canvas.board.cards : null
            delegate: StickyNoteCard {
                board: canvas.board
                cardWidth: canvas.board.cardWidth
            }
        }
    }

    ArchiveBasket {
        x: 0
        y: canvas.board ? canvas.board.laneHeight + 22 : 0
        width: canvas.width
        height: 78
        highlighted: canvas.board ? canvas.board.basketHighlighted : false
        onOpenArchive: canvas.board.openArchive()
    }
}
