import QtQuick
import Varn.Ui

// One page of the narrow list: a drop target holding the preview that a
// long press carries. While carried it stays here faded; while another page
// hovers over it, it is highlighted.
Item {
    id: target

    required property string pageId
    required property string title
    required property string emoji
    required property string snippet
    required property string previewDoodles
    required property color paperColor
    property MobileListDragController interaction
    readonly property bool carried: interaction !== null && interaction.lifted && interaction.pressedItemId === pageId
    readonly property bool hovered: interaction !== null && interaction.hoveredTarget === pageId

    function register() {
        if (interaction && pageId !== "")
            interaction.registerCard(pageId, draggable);
    }

    objectName: "notes-mobile-drop-" + pageId
    implicitHeight: draggable.implicitHeight

    Rectangle {
        anchors.fill: parent
        anchors.margins: -4
        radius: 16
        color: Theme.colors.primaryContainer
        opacity: target.hovered ? 110 / 255 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.duration(120) } }
    }

    NotebookPreviewTile {
        id: draggable
        objectName: "notes-mobile-drag-" + target.pageId
        width: parent.width
        pageId: target.pageId
        title: target.title
        emoji: target.emoji
        snippet: target.snippet
        previewDoodles: target.previewDoodles
        paperColor: target.paperColor
        opacity: target.carried ? 0.35 : 1

        Item {
            objectName: "notebook-mobile-preview-" + target.pageId
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: target.title
            TapHandler {
                onTapped: target.interaction.tapCard(target.pageId)
            }
        }
    }

    onPageIdChanged: register()
    onInteractionChanged: register()
    Component.onCompleted: register()
    Component.onDestruction: {
        if (interaction)
            interaction.unregisterCard(draggable);
    }
}
