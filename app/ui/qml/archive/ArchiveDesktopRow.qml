import QtQuick
import Varn.Ui

// One archived note on the wide page: its folded preview, its text, where it
// was archived from, and the button that brings it back.
Item {
    id: row

    required property string noteId
    required property string text
    required property color paperColor
    required property string detail
    required property string accessibleName

    signal restoreRequested(string id)

    implicitHeight: card.implicitHeight + 10

    VarnV3Surface {
        id: card
        objectName: "archive-row-" + row.noteId
        width: parent.width
        implicitHeight: Math.max(preview.height, texts.implicitHeight, restore.implicitHeight) + 2 * padding
        Accessible.role: Accessible.ListItem
        Accessible.name: row.accessibleName

        Item {
            id: preview
            width: 88
            height: 78
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            FoldedPreview {
                objectName: "archive-preview-" + row.noteId
                anchors.centerIn: parent
                scale: Math.min(88 / width, 78 / height)
                text: row.text
                paperColor: row.paperColor
            }
        }
        Column {
            id: texts
            anchors.left: preview.right
            anchors.leftMargin: 16
            anchors.right: restore.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            VarnText {
                width: parent.width
                text: row.text
                role: TextRole.TitleSmall
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            VarnText {
                objectName: "archive-detail-" + row.noteId
                width: parent.width
                text: row.detail
                role: TextRole.Caption
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
        VarnButton {
            id: restore
            objectName: "archive-restore-" + row.noteId
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            kind: "outlined"
            iconName: "restore"
            text: "Restore"
            Accessible.name: "Restore " + row.text
            onClicked: row.restoreRequested(row.noteId)
        }
    }
}
