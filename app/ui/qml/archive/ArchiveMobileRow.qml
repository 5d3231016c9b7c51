import QtQuick
import Varn.Ui

// One archived note on the narrow page: its emoji, text, steps and status,
// and a button that brings it back.
Item {
    id: row

    required property string noteId
    required property string text
    required property string emoji
    required property string mobileDetail
    required property string accessibleName

    signal restoreRequested(string id)

    implicitHeight: box.height + 8

    Rectangle {
        id: box
        objectName: "archive-mobile-row-" + row.noteId
        width: parent.width
        height: Math.max(badge.height, texts.implicitHeight, restore.height) + 24
        radius: 14
        color: Theme.colors.surfaceContainer
        border.width: 1
        border.color: Theme.colors.divider
        Accessible.role: Accessible.ListItem
        Accessible.name: row.accessibleName

        EmojiBadge {
            id: badge
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            emoji: row.emoji
            size: 34
            emojiSize: 19
        }
        Column {
            id: texts
            anchors.left: badge.right
            anchors.leftMargin: 10
            anchors.right: restore.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            VarnText {
                width: parent.width
                text: row.text
                role: TextRole.Body
                font.weight: Font.ExtraBold
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            VarnText {
                width: parent.width
                text: row.mobileDetail
                role: TextRole.Caption
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
        VarnIconButton {
            id: restore
            objectName: "archive-restore-" + row.noteId
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "restore"
            toolTip: "Restore"
            onClicked: row.restoreRequested(row.noteId)
        }
    }
}
