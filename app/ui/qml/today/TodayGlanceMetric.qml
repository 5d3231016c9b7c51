import QtQuick
import Varn.Ui

// One count of the glance card: a small column when compact, else a row.
Item {
    id: metric

    property string iconName
    property string value
    property string label
    property bool compact: false

    implicitHeight: compact ? stacked.implicitHeight : lined.implicitHeight + 11
    Accessible.role: Accessible.StaticText
    Accessible.name: value + " " + label

    Column {
        id: stacked
        visible: metric.compact
        width: parent.width
        spacing: 2
        VarnIcon {
            name: metric.iconName
            size: 16
            color: Theme.colors.onSurfaceVariant
        }
        VarnText {
            text: metric.value
            role: TextRole.HeadingLarge
            color: Theme.colors.onSurface
        }
        VarnText {
            width: parent.width
            text: metric.label
            role: TextRole.Caption
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
    }
    Row {
        id: lined
        visible: !metric.compact
        width: parent.width
        spacing: 0
        VarnIcon {
            id: lineIcon
            anchors.verticalCenter: parent.verticalCenter
            name: metric.iconName
            size: 18
            color: Theme.colors.onSurfaceVariant
        }
        Item { width: 9; height: 1 }
        VarnText {
            id: lineValue
            anchors.verticalCenter: parent.verticalCenter
            text: metric.value
            role: TextRole.Figure
            color: Theme.colors.onSurface
        }
        Item { width: 8; height: 1 }
        VarnText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, lined.width - lineIcon.width - lineValue.width - 17)
            text: metric.label
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
            elide: Text.ElideRight
        }
    }
}
