import QtQuick
import Varn.Ui

// One mood bar: emoji, label, the bar and the count. The controller gives
// the fill fraction and the colour.
Item {
    id: row

    required property insightMoodBar bar
    property bool mobile: false

    implicitHeight: Math.max(emoji.implicitHeight, 22) + 10
    Accessible.role: Accessible.StaticText
    Accessible.name: bar.label + ", " + bar.count

    VarnText {
        id: emoji
        anchors.verticalCenter: track.verticalCenter
        text: row.bar.emoji
        font.pixelSize: row.mobile ? 23 : 22
    }
    VarnText {
        id: label
        anchors.left: emoji.right
        anchors.leftMargin: 8
        anchors.verticalCenter: track.verticalCenter
        width: 52
        text: row.bar.label
        role: row.mobile ? TextRole.Body : TextRole.Caption
        font.weight: Font.Bold
        color: Theme.colors.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Rectangle {
        id: track
        anchors.left: label.right
        anchors.leftMargin: 8
        anchors.right: count.left
        anchors.rightMargin: 8
        y: (emoji.implicitHeight - height) / 2
        height: 8
        radius: 8
        color: row.mobile ? Theme.colors.surfaceContainerHighest : Theme.withAlpha(Theme.colors.outlineVariant, 100)

        Rectangle {
            width: parent.width * row.bar.fill
            height: parent.height
            radius: 8
            color: row.mobile ? Theme.colors.primary : row.bar.color
        }
    }
    VarnText {
        id: count
        anchors.right: parent.right
        anchors.verticalCenter: track.verticalCenter
        text: row.bar.count
        role: row.mobile ? TextRole.Body : TextRole.Caption
        font.weight: Font.Bold
        color: Theme.colors.onSurface
    }
}
