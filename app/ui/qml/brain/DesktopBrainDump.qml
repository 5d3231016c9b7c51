import QtQuick
import Varn.Ui

// The wide Brain Dump: the page header with connect mode and "Add node", then
// the canvas: links behind, the port drag's line, the node cards, and the
// empty state or the tip. Each of those is its own layer, so a drag repaints
// the links and moves one card and nothing else.
Item {
    id: root

    property BrainMapController brain
    property string title
    property string subtitle
    property real viewportWidth: width

    VarnV3PageHeader {
        id: header
        width: parent.width
        viewportWidth: root.viewportWidth
        title: root.title
        subtitle: root.subtitle

        BrainConnectChip {
            brain: root.brain
        }
        VarnButton {
            objectName: "v3-add-brain-node"
            text: "Add node"
            iconName: "add"
            onClicked: root.brain.addNode()
        }
    }

    VarnV3Surface {
        id: surface
        objectName: "brain-dump-reference-composition"
        anchors.top: header.bottom
        anchors.topMargin: 18
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        fill: Theme.colors.surfaceContainerLow
        padding: 0
        clip: true

        Binding {
            target: root.brain
            property: "canvasSize"
            value: Qt.size(surface.width, surface.height)
            when: root.brain !== null && surface.width > 0
        }

        Item {
            id: canvasArea
            objectName: "brain-canvas"
            width: surface.width
            height: surface.height

            BrainEdgesPainter {
                objectName: "brain-edges"
                anchors.fill: parent
                map: root.brain
            }

            BrainPreviewPainter {
                objectName: "brain-mobile-connection-preview"
                anchors.fill: parent
                active: root.brain ? root.brain.connectionDragActive : false
                from: root.brain ? root.brain.connectionFrom : Qt.point(0, 0)
                to: root.brain ? root.brain.connectionTo : Qt.point(0, 0)
                color: Theme.colors.primary
            }

            Repeater {
                model: root.brain ? root.brain.nodes : null
                delegate: BrainNodeCard {
                    brain: root.brain
                    canvas: canvasArea
                }
            }

            VarnV3EmptyState {
                objectName: "brain-empty-state"
                anchors.centerIn: parent
                width: Math.min(parent.width - 36, 360)
                visible: root.brain ? !root.brain.hasNodes : false
                title: "A quiet canvas"
                message: "Add a loose thought to begin connecting ideas."
                iconName: "hub"
                actionLabel: "Add first node"
                onActionTriggered: root.brain.addNode()
            }

            TipBanner {
                x: 18
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 18
                iconName: "lightbulb"
                text: "Drag nodes to move them. Tap Connect nodes to make a link."
            }
        }
    }
}
