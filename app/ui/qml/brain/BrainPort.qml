import QtQuick
import Varn.Ui

// A node's output or input port. Tapping chooses (output) or links (input);
// an output port is dragged onto an input port to link the two: the port
// itself follows the pointer while the map draws the line.
Item {
    id: slot

    property BrainMapController brain
    property string nodeId
    property string nodeText
    property bool output: true
    property bool linked: false
    // The area whose coordinates the map's line is drawn in.
    property Item canvas
    readonly property bool dropHighlighted: dropArea.acceptable && dropArea.containsDrag

    implicitWidth: 40
    implicitHeight: 40

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: slot.dropHighlighted
        color: Theme.colors.primaryContainer
    }

    VarnIconButton {
        id: port
        objectName: "brain-port-" + (slot.output ? "from" : "to") + "-" + slot.nodeId
        width: 40
        height: 40
        iconName: slot.linked ? "link" : "radio_button_unchecked"
        iconSize: 18
        iconColor: slot.output ? Theme.colors.primary : Theme.colors.secondary
        toolTip: slot.output ? "Drag or select to connect" : "Drop or select target"
        Accessible.name: (slot.output ? "Connect from " : "Connect to ") + slot.nodeText
        Drag.keys: ["brain-port"]
        Drag.hotSpot.x: width / 2
        Drag.hotSpot.y: height / 2
        onClicked: slot.output ? slot.brain.tapOutputPort(slot.nodeId) : slot.brain.tapInputPort(slot.nodeId)

        VarnDragHandler {
            id: portDrag
            enabled: slot.output
            onStarted: {
                slot.brain.beginPortDrag(slot.nodeId);
                port.Drag.active = true;
                slot.follow();
            }
            onCentroidChanged: if (active) slot.follow()
            onDropped: {
                port.Drag.drop();
                slot.endDrag();
            }
            onAbandoned: {
                port.Drag.cancel();
                slot.endDrag();
            }
        }
    }

    // However the drag ended, the line goes and the port returns to its card.
    function endDrag() {
        slot.brain.endPortDrag();
        port.x = 0;
        port.y = 0;
    }

    function follow() {
        slot.brain.updatePortDrag(slot.canvas.mapFromItem(null, portDrag.centroid.scenePressPosition),
                                  slot.canvas.mapFromItem(null, portDrag.centroid.scenePosition));
    }

    DropArea {
        id: dropArea
        property bool acceptable: false
        anchors.fill: parent
        enabled: !slot.output
        keys: ["brain-port"]
        onEntered: drag => {
            acceptable = slot.brain.acceptsPortDrop(slot.brain.portDragSourceId, slot.nodeId);
            drag.accepted = acceptable;
        }
        onExited: acceptable = false
        onDropped: drop => {
            if (acceptable)
                slot.brain.dropOnPort(slot.brain.portDragSourceId, slot.nodeId);
            acceptable = false;
        }
    }
}
