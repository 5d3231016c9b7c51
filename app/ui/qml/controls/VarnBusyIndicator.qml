import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A turning arc in the primary colour.
T.BusyIndicator {
    id: control

    implicitWidth: 48
    implicitHeight: 48

    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: 4
            border.color: Theme.withAlpha(Theme.colors.primary, 50)
        }
        Rectangle {
            width: 10
            height: 10
            radius: 5
            color: Theme.colors.primary
            x: parent.width / 2 - 5 + (parent.width / 2 - 2) * Math.cos(angle)
            y: parent.height / 2 - 5 + (parent.height / 2 - 2) * Math.sin(angle)
            property real angle
            NumberAnimation on angle {
                from: 0
                to: 2 * Math.PI
                duration: 1000
                loops: Animation.Infinite
                running: control.running && Theme.animationsEnabled
            }
        }
    }
}
