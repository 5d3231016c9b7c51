import QtQuick
import Varn.Ui

// A dense entry: an emoji in front, a title with an optional line below, and
// an optional control at the end. Tappable when `tappable`.
Item {
    id: entry

    property string emoji
    property string title
    property string subtitle
    property int titleLines: 2
    property bool tappable: false
    default property alias trailing: trailingSlot.data

    signal tapped()

    implicitWidth: 280
    implicitHeight: Math.max(40, texts.implicitHeight + 8, trailingSlot.childrenRect.height)
    Accessible.role: tappable ? Accessible.Button : Accessible.ListItem
    Accessible.name: subtitle !== "" ? title + ", " + subtitle : title
    Accessible.onPressAction: if (tappable) entry.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.colors.primary
        opacity: entry.tappable && (tap.pressed ? 0.12 : hover.hovered ? 0.06 : 0)
    }
    VarnText {
        id: badge
        anchors.verticalCenter: parent.verticalCenter
        x: 4
        width: 28
        text: entry.emoji
        font.pixelSize: 20
        horizontalAlignment: Text.AlignHCenter
    }
    Column {
        id: texts
        anchors.verticalCenter: parent.verticalCenter
        x: badge.x + badge.width + 10
        width: trailingSlot.x - x - 8
        VarnText {
            width: parent.width
            text: entry.title
            role: TextRole.Body
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
            maximumLineCount: entry.titleLines
            elide: Text.ElideRight
        }
        VarnText {
            visible: entry.subtitle !== ""
            width: parent.width
            text: entry.subtitle
            role: TextRole.BodySmall
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
    }
    Row {
        id: trailingSlot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
    }
    HoverHandler {
        id: hover
        enabled: entry.tappable
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        enabled: entry.tappable
        onTapped: entry.tapped()
    }
}
