import QtQuick
import Varn.Ui

// The narrow Brain Dump: a scrolling column of the header, the hint and one
// row per node, ordered top to bottom as on the canvas. Rows are linked
// through their ports and reordered by a long press; the port drag's line is
// drawn over the rows.
Item {
    id: root

    property BrainMapController brain
    property WorkspaceController controller
    property real viewportWidth: width

    ListView {
        id: list
        objectName: "brain-dump-mobile-list"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.brain ? root.brain.listNodes : null

        header: Column {
            width: list.width

            VarnV3PageHeader {
                width: parent.width
                viewportWidth: root.viewportWidth
                title: root.controller ? root.controller.pageTitle(Page.BrainDump, true) : ""
                subtitle: root.controller ? root.controller.pageSubtitle(Page.BrainDump, true) : ""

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
            list: list
        }
    }

    // The port drag's line over the rows; the rows' coordinates for it are this item's.
    BrainPreviewPainter {
        id: preview
        objectName: "brain-mobile-connection-preview"
        anchors.fill: list
        active: root.brain ? root.brain.connectionDragActive : false
        from: root.brain ? root.brain.connectionFrom : Qt.point(0, 0)
        to: root.brain ? root.brain.connectionTo : Qt.point(0, 0)
        color: Theme.colors.primary
    }
}
