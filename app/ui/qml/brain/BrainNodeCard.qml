import QtQuick
import Varn.Ui

// One node on the canvas: paper, ports, emoji, the task mark or button, and
// the text. Tapping selects it; dragging moves it through the map, which
// holds the live place: only this card and the links follow the pointer.
Item {
    id: card

    required property string nodeId
    required property string nodeText
    required property string emoji
    required property color paperColor
    required property real displayX
    required property real displayY
    required property real nodeHeight
    required property bool hasTask
    required property bool linked
    required property string accessibleName

    property BrainMapController brain
    // The canvas the map's positions are in.
    property Item canvas

    readonly property bool dragged: brain.dragNodeId === nodeId
    readonly property bool highlighted: brain.connectSourceId === nodeId || brain.focusedNodeId === nodeId

    objectName: "brain-node-" + nodeId
    // Only the dragged card reads the live place; the others stay untouched.
    x: dragged ? brain.dragPosition.x : displayX
    y: dragged ? brain.dragPosition.y : displayY
    width: brain.nodeWidth
    height: nodeHeight
    scale: dragged ? 1.06 : 1
    rotation: dragged ? -0.018 * 180 / Math.PI : 0
    Behavior on height { NumberAnimation { duration: Theme.duration(140) } }
    Behavior on scale { NumberAnimation { duration: Theme.duration(140) } }

    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.onPressAction: brain.selectNode(nodeId)
    activeFocusOnTab: true
    Keys.onPressed: event => event.accepted = card.brain.handleNodeKey(card.nodeId, event.key, event.modifiers)

    FocusRing {
        visible: card.activeFocus
        radius_: 12
    }

    SoftShadow {
        cornerRadius: 12
        blur: card.dragged ? 18 : 10
        offsetX: 2
        offsetY: card.dragged ? 9 : 5
        alpha: 45
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: card.paperColor
        border.width: card.highlighted ? 3 : 1
        border.color: card.highlighted ? Theme.colors.primary : Theme.colors.divider
        Behavior on color { ColorAnimation { duration: Theme.duration(140) } }
    }

    TapHandler {
        onTapped: card.brain.selectNode(card.nodeId)
    }

    VarnDragHandler {
        id: move
        target: null
        onStarted: {
            card.brain.beginNodeDrag(card.nodeId, card.canvas.mapFromItem(null, centroid.scenePressPosition));
            card.brain.dragNodeTo(card.canvas.mapFromItem(null, centroid.scenePosition));
        }
        onCentroidChanged: if (active) card.brain.dragNodeTo(card.canvas.mapFromItem(null, centroid.scenePosition))
        onDropped: card.brain.finishNodeDrag()
        onAbandoned: card.brain.cancelNodeDrag()
    }

    Item {
        id: topRow
        x: 8
        y: 6
        width: parent.width - 16
        height: 40

        Row {
            spacing: 2
            BrainPort {
                brain: card.brain
                canvas: card.canvas
                nodeId: card.nodeId
                nodeText: card.nodeText
                linked: card.linked
                output: true
            }
            Item { width: 4; height: 1 }
            EmojiBadge {
                anchors.verticalCenter: parent.verticalCenter
                emoji: card.emoji
                size: 30
                emojiSize: 18
            }
            Item { width: 4; height: 1 }
            VarnIcon {
                objectName: "brain-task-done-" + card.nodeId
                anchors.verticalCenter: parent.verticalCenter
                visible: card.hasTask
                name: "task_alt"
                size: 15
                color: Theme.ink
            }
            VarnIconButton {
                objectName: "brain-make-task-" + card.nodeId
                anchors.verticalCenter: parent.verticalCenter
                visible: !card.hasTask
                width: 40
                height: 40
                iconName: "add_task"
                iconSize: 18
                iconColor: Theme.ink
                toolTip: "Make task"
                onClicked: card.brain.nodeToTask(card.nodeId)
            }
        }
        BrainPort {
            anchors.right: parent.right
            brain: card.brain
            canvas: card.canvas
            nodeId: card.nodeId
            nodeText: card.nodeText
            linked: card.linked
            output: false
        }
    }

    VarnText {
        x: 14
        y: topRow.y + topRow.height + 7
        width: parent.width - 28
        height: parent.height - y - 8
        text: card.nodeText
        color: Theme.ink
        role: TextRole.Label
        font.weight: Font.Bold
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 4
    }
}
