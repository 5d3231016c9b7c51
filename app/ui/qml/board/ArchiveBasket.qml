import QtQuick
import Varn.Ui

// The drop target below the lanes: a card released over it is archived.
Rectangle {
    id: basket

    property bool highlighted: false

    signal openArchive()

    objectName: "stickyboard-archive-basket"
    Accessible.role: Accessible.Grouping
    Accessible.name: "Archive basket"
    radius: 10
    color: highlighted ? Theme.withAlpha(Theme.honey, 75) : Theme.colors.surfaceContainerLow
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? Theme.terracotta : Theme.colors.outlineVariant

    Behavior on color { ColorAnimation { duration: Theme.duration(140) } }
    Behavior on border.width { NumberAnimation { duration: Theme.duration(140) } }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.right: openButton.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        // The icon font has no fill axis here: the highlighted box sits on a tinted disc.
        Rectangle {
            width: 32
            height: 32
            radius: 16
            color: basket.highlighted ? Theme.withAlpha(Theme.colors.primary, 40) : "transparent"
            anchors.verticalCenter: parent.verticalCenter
            VarnIcon {
                anchors.centerIn: parent
                name: basket.highlighted ? "inventory_2" : "archive"
                size: 22
                color: Theme.colors.primary
            }
        }
        Column {
            spacing: 2
            anchors.verticalCenter: parent.verticalCenter
            VarnText {
                text: "Archive basket"
                role: TextRole.Body
                font.weight: Font.Bold
                color: Theme.colors.onSurface
            }
            VarnText {
                text: "Drop completed notes here · Drag to archive"
                role: TextRole.Caption
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    VarnButton {
        id: openButton
        objectName: "stickyboard-open-archive"
        kind: "text"
        text: "Open Archive"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        onClicked: basket.openArchive()
    }
}
