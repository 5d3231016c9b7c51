import QtQuick
import Varn.Ui

// A small tappable entry: the title in bold and the page's text below it.
Item {
    id: snippet

    property string title
    property string text

    signal tapped()

    implicitWidth: 280
    implicitHeight: column.implicitHeight + 12
    Accessible.role: Accessible.Button
    Accessible.name: title + ": " + text
    Accessible.onPressAction: snippet.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.colors.primary
        opacity: tap.pressed ? 0.12 : hover.hovered ? 0.06 : 0
    }
    Column {
        id: column
        x: 6
        y: 6
        width: parent.width - 12
        spacing: 2
        VarnText {
            width: parent.width
            text: snippet.title
            role: TextRole.Body
            font.weight: Font.Bold
            color: Theme.colors.onSurface
            elide: Text.ElideRight
        }
        VarnText {
            width: parent.width
            text: snippet.text
            role: TextRole.BodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: snippet.tapped()
    }
}
