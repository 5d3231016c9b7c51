import QtQuick
import Varn.Ui

// A note's place in its section: the interactive card, 8 above the next. From
// the press on, the pressed note's card stays behind faded and slightly grown
// while its copy is carried.
Item {
    id: slot

    property string noteId
    property string noteText
    property string emoji
    property color paperColor
    property list<stickyStep> steps
    property string accessibleName
    property MobileStickyboardState interaction

    readonly property bool pressedNote: interaction !== null && noteId !== "" && interaction.pressedNoteId === noteId

    // The board finds the card under a finger by this item, for as long as it exists and shows this note.
    function register() {
        if (interaction && noteId !== "")
            interaction.registerCard(noteId, card);
    }

    objectName: "stickyboard-mobile-card-" + noteId
    // Whole pixels, so the slices of the section's box meet without a seam.
    implicitHeight: Math.ceil(card.implicitHeight) + 8

    MobileStickyCard {
        id: card
        objectName: "mobile-sticky-card-" + slot.noteId
        width: slot.width
        height: implicitHeight
        noteId: slot.noteId
        noteText: slot.noteText
        emoji: slot.emoji
        paperColor: slot.paperColor
        steps: slot.steps
        accessibleName: slot.accessibleName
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

    onNoteIdChanged: register()
    onInteractionChanged: register()
    Component.onCompleted: register()
    Component.onDestruction: {
        if (interaction)
            interaction.unregisterCard(card);
    }
}
