import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The sticky board on narrow screens: a touch-first list of the three
// statuses. Holding a card lifts it and carrying it onto a section moves the
// note there; tapping a card opens it and tapping a step ticks it. The rules
// live in MobileStickyboardState; this file draws and forwards.
Item {
    id: page

    property StickyboardController board

    objectName: "stickyboard-mobile"

    Column {
        id: header
        width: page.width

        VarnText {
            width: parent.width
            text: "Stickyboard"
            role: TextRole.Display
            font.letterSpacing: -1
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        Item { width: 1; height: 3 }
        VarnText {
            width: parent.width
            text: "A touch-first place for the next small step."
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 10 }
        Flow {
            width: parent.width
            spacing: 8
            VarnButton {
                objectName: "stickyboard-mobile-new-action"
                kind: "filled"
                text: "New note"
                iconName: "add"
                onClicked: if (page.board) page.board.newNote()
            }
            VarnButton {
                objectName: "stickyboard-mobile-archive-action"
                kind: "outlined"
                text: "Archive"
                iconName: "inventory_2"
                onClicked: if (page.board) page.board.openArchive()
            }
        }
        Item { width: 1; height: 10 }
        Rectangle {
            width: parent.width
            height: hint.implicitHeight + 24
            radius: 14
            color: Theme.colors.secondaryContainer !== undefined ? Theme.colors.secondaryContainer
                                                                  : Theme.colors.secondary
            border.width: 1
            border.color: Theme.colors.divider

            VarnIcon {
                id: touchIcon
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "touch_app"
                size: 20
                color: Theme.colors.primary
            }
            VarnText {
                id: hint
                anchors.left: touchIcon.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: touchState.hint
                role: TextRole.BodySmall
                color: Theme.colors.onSecondaryContainer
                wrapMode: Text.Wrap
            }
        }
        Item { width: 1; height: 10 }
    }

    Item {
        id: list
        objectName: "stickyboard-mobile-list"
        anchors.top: header.bottom
        anchors.bottom: page.bottom
        width: page.width

        MobileStickyboardState {
            id: touchState
            objectName: "stickyboard-mobile-interaction-layer"
            anchors.fill: parent
            model: page.board ? page.board.mobileRows : null
            list: viewport

            onOpenNoteRequested: noteId => page.board.editNote(noteId)
            onArchiveNoteRequested: noteId => page.board.archiveNote(noteId)
            onToggleStepRequested: (noteId, stepId) => page.board.toggleStep(noteId, stepId)
            onMoveNoteRequested: (noteId, status) => page.board.moveMobileNote(noteId, status)

            // Rows are made as they come near the viewport and go when they leave it,
            // so a board of thousands of notes holds only the cards on screen.
            ListView {
                id: viewport
                anchors.fill: parent
                clip: true
                // A lifted card owns the finger: only the edges scroll the list.
                interactive: !touchState.lifted
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 320
                model: touchState.model
                delegate: MobileStickyRow {
                    width: viewport.width
                    interaction: touchState
                }
                footer: Item {
                    width: 1
                    height: 20
                }
            }

            Rectangle {
                anchors.fill: viewport
                visible: touchState.lifted
                color: "transparent"
                border.width: 1
                border.color: Theme.withAlpha(Theme.colors.primary, 28)
            }
        }
    }

    // The carried copy, above everything on the page; it takes no pointer events.
    Loader {
        id: floatingCard
        parent: touchState.floating && T.Overlay.overlay ? T.Overlay.overlay as Item : page
        active: touchState.floating
        z: 1000
        readonly property point scenePosition: touchState.floatingPosition
        readonly property point place: parent ? parent.mapFromItem(null, scenePosition.x, scenePosition.y)
                                              : scenePosition
        x: place.x
        y: place.y
        width: touchState.floatingWidth
        enabled: false

        sourceComponent: MobileStickyCard {
            objectName: "stickyboard-mobile-feedback-" + noteId
            width: floatingCard.width
            noteId: touchState.floatingNote.id
            noteText: touchState.floatingNote.text
            emoji: touchState.floatingNote.emoji
            paperColor: touchState.floatingNote.id !== "" ? touchState.floatingNote.paperColor : "#FFE8A8"
            steps: touchState.floatingNote.steps
            accessibleName: touchState.floatingNote.accessibleName
            lifted: true
            interactive: false
        }
    }
}
