import QtQuick
import Varn.Ui

// One node of the narrow list: the node's tile with its two ports, 8 above
// the next. Holding the tile lifts it (it stays behind, faded, while its copy
// is carried); a row another one is carried over is highlighted as the drop
// target.
Item {
    id: row

    required property string nodeId
    required property string nodeText
    required property string emoji
    required property color paperColor
    required property bool linked
    required property string accessibleName

    property BrainMapController brain
    // The area the port drag's line is drawn in.
    property Item canvas
    property MobileListDragController reorder

    readonly property bool carried: reorder !== null && reorder.lifted && reorder.pressedItemId === nodeId
    readonly property bool dropTarget: reorder !== null && reorder.hoveredTarget === nodeId

    // The carry layer finds the row under a finger by its tile, while it exists and shows this node.
    function register() {
        if (reorder && nodeId !== "")
            reorder.registerCard(nodeId, tile);
    }

    objectName: "brain-mobile-drop-" + nodeId
    implicitHeight: tile.height + 8
    height: implicitHeight

    Rectangle {
        anchors.fill: draggable
        anchors.margins: -4
        radius: 16
        color: Theme.withAlpha(Theme.colors.primaryContainer, 110)
        opacity: row.dropTarget ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.duration(120) } }
    }

    // What a long press lifts: the tile, left in place faded while its copy is carried.
    Item {
        id: draggable
        objectName: "brain-mobile-drag-" + row.nodeId
        width: row.width
        height: tile.height

        MobileBrainTile {
            id: tile
            objectName: "brain-mobile-preview-" + row.nodeId
            width: draggable.width
            nodeId: row.nodeId
            nodeText: row.nodeText
            emoji: row.emoji
            paperColor: row.paperColor
            accessibleName: row.accessibleName
            trailingWidth: ports.width
            opacity: row.carried ? 0.35 : 1
            Behavior on opacity { NumberAnimation { duration: Theme.duration(120) } }
            Accessible.onPressAction: row.brain.selectNode(row.nodeId)

            TapHandler {
                onTapped: row.reorder.tapCard(row.nodeId)
            }

            Row {
                id: ports
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                BrainPort {
                    brain: row.brain
                    canvas: row.canvas
                    nodeId: row.nodeId
                    nodeText: row.nodeText
                    linked: row.linked
                    output: false
                }
                BrainPort {
                    brain: row.brain
                    canvas: row.canvas
                    nodeId: row.nodeId
                    nodeText: row.nodeText
                    linked: row.linked
                    output: true
                }
            }
        }
    }

    onNodeIdChanged: register()
    onReorderChanged: register()
    Component.onCompleted: register()
    Component.onDestruction: {
        if (reorder)
            reorder.unregisterCard(tile);
    }
}
