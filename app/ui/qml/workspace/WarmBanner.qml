import QtQuick
import Varn.Ui

// A wider notice: 320 wide unless the layout gives it a width.
Rectangle {
    id: banner

    property string iconName
    property string text

    implicitWidth: 320
    implicitHeight: Math.max(icon.implicitHeight, label.implicitHeight) + 28
    radius: 14
    color: Theme.colors.surfaceContainerHigh
    border.width: 1
    border.color: Theme.colors.divider

    VarnIcon {
        id: icon
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: banner.iconName
        color: Theme.colors.primary
    }
    VarnText {
        id: label
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: banner.text
        role: TextRole.BodySmall
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }
}
