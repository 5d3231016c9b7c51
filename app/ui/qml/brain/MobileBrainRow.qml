import QtQuick
import Varn.Ui

// One node of the narrow list: a drop target around the node's tile with its
// emoji, text, reorder handle and two ports. A long press lifts the row; a
// copy follows the finger and another row takes the drop.
DropArea {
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
    property ListView list

    objectName: "brain-mobile-drop-" + nodeId
    keys: ["brain-row"]
    implicitHeight: tile.height + 8
    height: implicitHeight

    Rectangle {
        anchors.fill: tile
        anchors.margins: -4
        radius: 16
        color: Theme.withAlpha(Theme.colors.primaryContainer, 110)
        opacity: row.containsDrag ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: Theme.duration(120) } }
    }

    Rectangle {
        id: tile
        objectName: "brain-mobile-preview-" + row.nodeId
        width: parent.width
        height: Math.max(content.implicitHeight, 44) + 20
        radius: 14
        color: row.paperColor
        Accessible.role: Accessible.Button
        Accessible.name: row.accessibleName
        Accessible.onPressAction: row.brain.selectNode(row.nodeId)

        TapHandler {
            onTapped: row.brain.selectNode(row.nodeId)
        }

        Row {
            id: content
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            spacing: 0

            EmojiBadge {
                anchors.verticalCenter: parent.verticalCenter
                emoji: row.emoji
                size: 34
                emojiSize: 19
            }
            Item { width: 10; height: 1 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - 34 - 10 - 20 - 2 * 40 - 6
                text: row.nodeText
                color: Theme.ink
                font.family: Theme.interfaceFont
                font.pixelSize: 15
                font.weight: Font.ExtraBold
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
            Item { width: 6; height: 1 }
            VarnIcon {
                objectName: "brain-mobile-drag-hint-" + row.nodeId
                anchors.verticalCenter: parent.verticalCenter
                name: "drag_indicator"
                size: 20
                color: Theme.withAlpha(Theme.ink, 180)
                Accessible.role: Accessible.StaticText
                Accessible.name: "Long press to reorder"
            }
            BrainPort {
                anchors.verticalCenter: parent.verticalCenter
                brain: row.brain
                canvas: row.canvas
                nodeId: row.nodeId
                nodeText: row.nodeText
                linked: row.linked
                output: false
            }
            BrainPort {
                anchors.verticalCenter: parent.verticalCenter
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
