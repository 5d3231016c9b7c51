import QtQuick
import Varn.Ui

// One page of the narrow list: a paper tile that opens the page when tapped.
Item {
    id: preview

    required property string pageId
    required property string title
    required property string emoji
    required property string snippet
    required property string previewDoodles
    required property color paperColor
    property NotebookController notebook
    readonly property color ink: Theme.ink
    readonly property color mutedInk: Theme.withAlpha(Theme.ink, 180)

    objectName: "notes-mobile-drop-" + pageId
    implicitHeight: tile.implicitHeight

    Rectangle {
        id: tile
        objectName: "notebook-mobile-preview-" + preview.pageId
        width: parent.width
        implicitHeight: Math.max(row.implicitHeight + 24, 72)
        radius: 14
        color: preview.paperColor
        Accessible.role: Accessible.Button
        Accessible.name: preview.title

        TapHandler {
            onTapped: preview.notebook.openPage(preview.pageId, true)
        }

        Row {
            id: row
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            spacing: 10

            EmojiBadge {
                anchors.verticalCenter: parent.verticalCenter
                emoji: preview.emoji
                size: 34
                emojiSize: 19
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 34 - hint.width - chevron.width - 3 * parent.spacing
                spacing: 2
                Text {
                    width: parent.width
                    text: preview.title
                    font.family: Theme.interfaceFont
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                    color: preview.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "notes-mobile-snippet"
                    width: parent.width
                    text: preview.snippet
                    font.family: Theme.interfaceFont
                    font.pixelSize: 12
                    color: preview.mutedInk
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                }
                Text {
                    width: parent.width
                    text: preview.previewDoodles
                    font.family: Theme.interfaceFont
                    font.pixelSize: 10
                    color: preview.mutedInk
                }
            }
            VarnIcon {
                id: hint
                objectName: "notes-mobile-drag-hint-" + preview.pageId
                anchors.verticalCenter: parent.verticalCenter
                name: "drag_indicator"
                size: 20
                color: preview.mutedInk
                Accessible.name: "Long press to reorder"
                VarnToolTip {
                    visible: hintHover.hovered
                    text: "Long press to reorder"
                }
                HoverHandler { id: hintHover }
            }
            VarnIcon {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 20
                color: preview.mutedInk
            }
        }
    }
}
