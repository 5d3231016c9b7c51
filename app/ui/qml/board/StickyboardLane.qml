import QtQuick
import Varn.Ui

// One status lane: its dot, name and count at the top, a helper strip at the bottom.
VarnV3Surface {
    id: laneSurface

    property boardLane lane

    objectName: "v3-lane-" + lane.status
    Accessible.role: Accessible.Grouping
    Accessible.name: lane.name
    fill: Theme.colors.surfaceContainer
    padding: 14

    Row {
        width: parent.width
        height: 24
        spacing: 9

        Rectangle {
            width: 9
            height: 9
            radius: 4.5
            color: laneSurface.lane.color
            anchors.verticalCenter: parent.verticalCenter
        }
        VarnText {
            width: parent.width - 18 - countText.width
            text: laneSurface.lane.name
            role: TextRole.Heading
            font.weight: Font.Bold
            color: Theme.colors.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }
        VarnText {
            id: countText
            objectName: "v3-lane-count-" + laneSurface.lane.status
            text: laneSurface.lane.count
            role: TextRole.Body
            font.weight: Font.Bold
            color: Theme.colors.onSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Rectangle {
        objectName: laneSurface.lane.status + "-empty-helper"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 42
        radius: 8
        color: Theme.withAlpha(laneSurface.lane.color, 22)
        border.width: 1
        border.color: Theme.withAlpha(laneSurface.lane.color, 65)

        VarnText {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            text: laneSurface.lane.helper
            role: TextRole.Caption
            font.weight: Font.DemiBold
            color: Theme.colors.onSurfaceVariant
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
