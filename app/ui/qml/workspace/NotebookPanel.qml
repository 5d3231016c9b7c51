import QtQuick
import Varn.Ui

// A sketch-outlined panel: an icon and a title over the given children.
Item {
    id: panel

    property string title
    property string iconName
    default property alias content: body.data

    implicitWidth: 320
    implicitHeight: box.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    NotebookOutlinePainter {
        anchors.fill: parent
        lineColor: Theme.colors.divider
    }
    Rectangle {
        id: box
        anchors.fill: parent
        implicitHeight: column.implicitHeight + 2 * column.y
        radius: 22
        color: Theme.colors.surfaceContainer

        Column {
            id: column
            x: 18
            y: 18
            width: parent.width - 2 * x
            spacing: 12

            Row {
                width: parent.width
                spacing: 8
                VarnIcon {
                    id: icon
                    anchors.verticalCenter: parent.verticalCenter
                    name: panel.iconName
                    size: 20
                    color: Theme.colors.onSurface
                }
                VarnText {
                    width: parent.width - icon.width - parent.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.title
                    role: TextRole.Writing
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Column {
                id: body
                width: parent.width
                spacing: 8
            }
        }
    }
}
