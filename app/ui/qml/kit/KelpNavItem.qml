import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A sidebar entry: the destination's round icon and its label; normal or compact.
T.ItemDelegate {
    id: item

    property string label
    property bool selected: false
    property bool compact: false
    readonly property navItemMetrics metrics: DesignKit.navItemMetrics(compact)

    objectName: "nav-" + label
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    leftPadding: metrics.paddingH
    rightPadding: metrics.paddingH
    topPadding: metrics.paddingV
    bottomPadding: metrics.paddingV
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Accessible.role: Accessible.PageTab
    Accessible.selected: selected

    contentItem: Row {
        spacing: 11
        VarnV3NavigationIcon {
            anchors.verticalCenter: parent.verticalCenter
            kind: DesignKit.navKindForLabel(item.label)
            diameter: item.metrics.iconDiameter
            selected: item.selected
        }
        VarnText {
            anchors.verticalCenter: parent.verticalCenter
            width: item.availableWidth - item.metrics.iconDiameter - 11
            text: item.label
            role: TextRole.Label
            font.pixelSize: item.metrics.labelSize
            font.weight: item.selected ? Font.Bold : Font.Medium
            color: item.selected ? Theme.colors.sidebarSelectedText : Theme.colors.sidebarText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    background: Rectangle {
        radius: 10
        color: item.selected ? Theme.withAlpha(Theme.terracotta, 28)
             : item.hovered ? Theme.colors.hover : "transparent"
        Behavior on color { ColorAnimation { duration: Theme.surfaceDuration } }
        FocusRing { control: item; radius_: 10 }
    }
}
