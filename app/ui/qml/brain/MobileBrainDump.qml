import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The narrow Brain Dump: a scrolling column of the header, the hint and one
// row per node, ordered top to bottom as on the canvas. Rows are linked
// through their ports and reordered by holding one and letting it go on
// another; the port drag's line is drawn over the rows.
Item {
    id: root

    property BrainMapController brain
    property string title
    property string subtitle
    property real viewportWidth: width

    MobileListDragController {
        id: reorderLayer
        objectName: "brain-mobile-reorder-layer"
        anchors.fill: parent
        list: list
        onDropRequested: (draggedId, targetId) => root.brain.reorderByDrop(draggedId, targetId)
        onOpenRequested: id => root.brain.selectNode(id)

        ListView {
            id: list
            objectName: "brain-dump-mobile-list"
            anchors.fill: parent
            clip: true
            // A lifted row or a port drag owns the finger.
            interactive: !reorderLayer.lifted && !(root.brain && root.brain.connectionDragActive)
            boundsBehavior: Flickable.StopAtBounds
            model: root.brain ? root.brain.listNodes : null

            header: Column {
                width: list.width

                VarnV3PageHeader {
                    width: parent.width
                    viewportWidth: root.viewportWidth
                    title: root.title
                    subtitle: root.subtitle

                    BrainConnectChip {
                        brain: root.brain
                    }
                    VarnButton {
                        objectName: "brain-mobile-add-idea"
                        text: "Add idea"
                        iconName: "add"
                        onClicked: root.brain.addNode()
                    }
                }
                Item { width: 1; height: 12 }
                WarmBanner {
                    width: parent.width
                    iconName: "lightbulb"
                    text: "Drag between the round ports to connect ideas. Long press a card to reorder."
                }
                Item { width: 1; height: 16 }
                MobileEmptyPanel {
                    width: parent.width
                    visible: root.brain ? !root.brain.hasNodes : false
                    title: "No ideas yet."
                    message: "Add a loose thought to begin."
                }
            }

            delegate: MobileBrainRow {
                width: list.width
                brain: root.brain
                canvas: preview
                reorder: reorderLayer
            }
        }
    }

    // The port drag's line over the rows; the rows' coordinates for it are this item's.
    BrainPreviewPainter {
        id: preview
        objectName: "brain-mobile-connection-preview"
        anchors.fill: parent
        active: root.brain ? root.brain.connectionDragActive : false
        from: root.brain ? root.brain.connectionFrom : Qt.point(0, 0)
        to: root.brain ? root.brain.connectionTo : Qt.point(0, 0)
        color: Theme.colors.primary
    }

    // The carried row's copy, above everything on the page; it takes no pointer events.
    Loader {
        id: floatingRow
        parent: reorderLayer.floating && T.Overlay.overlay ? T.Overlay.overlay as Item : root
        active: reorderLayer.floating
        z: 1000
        readonly property point scenePosition: reorderLayer.floatingPosition
        readonly property point place: parent ? parent.mapFromItem(null, scenePosition.x, scenePosition.y)
                                              : scenePosition
        x: place.x
        y: place.y
        width: 340
        enabled: false

        sourceComponent: MobileBrainTile {
            // Only while a row is carried, so there is a brain map whose rows it came from.
            readonly property brainCardItem card: root.brain.listNodes.cardOf(reorderLayer.floatingId)
            objectName: "brain-mobile-feedback-" + nodeId
            width: floatingRow.width
            nodeId: card.nodeId
            nodeText: card.nodeText
            emoji: card.emoji
            paperColor: card.nodeId !== "" ? card.paperColor : "#FFE8A8"
            accessibleName: card.accessibleName
            lifted: true
        }
    }
}
