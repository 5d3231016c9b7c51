import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// One saved entry in the history: its emoji, short date, the start of its
// text and a delete button. Tapping the row opens the entry. All rows are one
// fixed height, so a list knows its length without making its rows.
T.AbstractButton {
    id: row

    required property int index
    required property string dateIso
    required property string dayKey
    required property string shortDate
    required property string emoji
    required text
    required property string accessibleName

    property real emojiSize: 20
    property real deleteIconSize: 17
    property bool divider: true

    signal deleteRequested()

    // Two lines of the entry's text under a one-line date, and the padding.
    readonly property real fixedHeight: Math.ceil(Math.max(Theme.minimumControlSize,
                                                           dateMetrics.height + 2 + 2 * textMetrics.lineSpacing)
                                                  + topPadding + bottomPadding) + 1

    objectName: "journal-history-entry-" + dayKey
    implicitHeight: fixedHeight
    topPadding: 8
    bottomPadding: 8
    leftPadding: 8
    rightPadding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    FontMetrics {
        id: dateMetrics
        font: dateText.font
    }
    FontMetrics {
        id: textMetrics
        font: detailText.font
    }

    background: Rectangle {
        color: row.down ? Theme.colors.focus : row.hovered ? Theme.colors.hover : "transparent"
        FocusRing { control: row; radius_: 6; anchors.margins: 1 }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            visible: row.divider
            color: Theme.colors.divider
        }
    }

    contentItem: Item {
        VarnText {
            id: emojiText
            width: row.emojiSize + 6
            anchors.verticalCenter: parent.verticalCenter
            text: row.emoji
            font.pixelSize: row.emojiSize
            Accessible.ignored: true
        }
        Column {
            anchors.left: emojiText.right
            anchors.leftMargin: 6
            anchors.right: deleteButton.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            VarnText {
                id: dateText
                width: parent.width
                text: row.shortDate
                role: TextRole.Label
                font.weight: Font.Bold
                color: Theme.colors.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
                Accessible.ignored: true
            }
            VarnText {
                id: detailText
                width: parent.width
                visible: text !== ""
                text: row.text
                role: TextRole.Caption
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        VarnIconButton {
            id: deleteButton
            objectName: "delete-journal-" + row.dateIso
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconName: "delete"
            iconSize: row.deleteIconSize
            toolTip: "Delete journal entry"
            onClicked: row.deleteRequested()
        }
    }
}
