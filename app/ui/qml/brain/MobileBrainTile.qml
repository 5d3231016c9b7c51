import QtQuick
import Varn.Ui

// A node's tile in the narrow list: emoji, text and the reorder handle. The
// row adds the ports; the carried copy is the tile alone.
Rectangle {
    id: tile

    property string nodeId
    property string nodeText
    property string emoji
    property color paperColor
    property string accessibleName
    property bool lifted: false
    // Room kept at the right for what the row puts there (its ports).
    property real trailingWidth: 0

    implicitHeight: Math.max(label.implicitHeight, 44) + 20
    height: implicitHeight
    radius: 14
    color: paperColor
    border.width: lifted ? 2 : 0
    border.color: Theme.colors.primary
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName

    EmojiBadge {
        id: badge
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        emoji: tile.emoji
        size: 34
        emojiSize: 19
    }
    VarnText {
        id: label
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: handle.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: tile.nodeText
        color: Theme.ink
        role: TextRole.Heading
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: 2
    }
    VarnIcon {
        id: handle
        objectName: "brain-mobile-drag-hint-" + tile.nodeId
        anchors.right: parent.right
        anchors.rightMargin: 12 + tile.trailingWidth
        anchors.verticalCenter: parent.verticalCenter
        name: "drag_indicator"
        size: 20
        color: Theme.withAlpha(Theme.ink, 180)

        HoverHandler { id: handleHover }
        VarnToolTip {
            visible: handleHover.hovered
            text: "Long press to reorder"
        }
    }
}
