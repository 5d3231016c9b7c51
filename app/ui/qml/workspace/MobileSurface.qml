import QtQuick
import Varn.Ui

// A full-width panel of the narrow layout.
Rectangle {
    id: panel

    property real padding: 16
    default property alias content: inner.data

    implicitHeight: inner.childrenRect.height + 2 * padding
    radius: 18
    color: Theme.colors.surfaceContainer
    border.width: 1
    border.color: Theme.colors.divider

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: panel.padding
    }
}
