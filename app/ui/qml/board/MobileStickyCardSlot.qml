import QtQuick
import Varn.Ui

// A note's place in its section: the interactive card, 8 above the next. From
// the press on, the pressed note's card stays behind faded and slightly grown
// while its copy is carried.
Item {
    id: slot

    property var note: ({})
    property MobileStickyboardState interaction

    readonly property string noteId: note && note.id ? note.id : ""
    readonly property bool pressedNote: interaction !== null && noteId !== "" && interaction.pressedNoteId === noteId

    objectName: "stickyboard-mobile-card-" + noteId
    implicitHeight: card.implicitHeight + 8

    MobileStickyCard {
        id: card
        objectName: "mobile-sticky-card-" + slot.noteId
        width: slot.width
        height: implicitHeight
        note: slot.note
        lifted: slot.pressedNote
        interactive: true
        opacity: slot.pressedNote ? slot.interaction.pressedOpacity : 1
        scale: slot.pressedNote ? slot.interaction.pressedScale : 1
        Behavior on opacity { NumberAnimation { duration: Theme.duration(120) } }
        Behavior on scale { NumberAnimation { duration: Theme.duration(120) } }

        onTapped: slot.interaction.tapCard(slot.noteId)
        onArchiveRequested: slot.interaction.tapArchive(slot.noteId)
        onStepToggled: stepId => slot.interaction.tapStep(slot.noteId, stepId)
    }

    // The board finds the card under a finger by this item.
    Component.onCompleted: {
        if (interaction && noteId !== "")
            interaction.registerCard(noteId, card);
    }
}
