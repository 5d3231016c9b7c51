import QtQuick
import Varn.Ui

// A page's small paper preview: its mark, title, snippet and doodle count.
Rectangle {
    id: tile

    property string pageId
    property string title
    property string emoji
    property string snippet
    property string previewDoodles
    property bool lifted: false
    property alias paperColor: tile.color
    readonly property color mutedInk: Theme.withAlpha(Theme.ink, 180)

    implicitHeight: Math.max(row.implicitHeight + 24, 72)
    radius: 14
    Accessible.role: Accessible.Button
    Accessible.name: title

    SoftShadow {
        visible: tile.lifted
        cornerRadius: 14
        offsetX: 0
        offsetY: 10
        blur: 20
        alpha: 60
    }

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 24
        spacing: 10

        EmojiBadge {
            anchors.verticalCenter: parent.verticalCenter
            emoji: tile.emoji
            size: 34
            emojiSize: 19
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 34 - hint.width - chevron.width - 3 * parent.spacing
            spacing: 2
            VarnText {
                width: parent.width
                text: tile.title
                role: TextRole.Heading
                color: Theme.ink
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            VarnText {
                objectName: "notes-mobile-snippet"
                width: parent.width
                text: tile.snippet
                role: TextRole.BodySmall
                color: tile.mutedInk
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
            }
            VarnText {
                width: parent.width
                text: tile.previewDoodles
                role: TextRole.Caption
                color: tile.mutedInk
            }
        }
        VarnIcon {
            id: hint
            objectName: "notes-mobile-drag-hint-" + tile.pageId
            anchors.verticalCenter: parent.verticalCenter
            name: "drag_indicator"
            size: 20
            color: tile.mutedInk
            Accessible.name: "Long press to reorder"
            HoverHandler { id: hintHover }
            VarnToolTip {
                visible: hintHover.hovered
                text: "Long press to reorder"
            }
        }
        VarnIcon {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 20
            color: tile.mutedInk
        }
    }
}
