import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A menu entry: an optional icon, the label and an optional hint (such as a shortcut).
T.MenuItem {
    id: control

    property string iconName
    property string hint

    implicitWidth: Math.max(200, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Theme.minimumControlSize
    leftPadding: 12
    rightPadding: 12
    opacity: enabled ? 1 : 0.45
    Accessible.name: text

    contentItem: Row {
        spacing: 12
        VarnIcon {
            visible: control.iconName !== ""
            name: control.iconName
            size: 20
            anchors.verticalCenter: parent.verticalCenter
        }
        VarnText {
            text: control.text
            role: TextRole.Body
            color: Theme.colors.onSurface
            anchors.verticalCenter: parent.verticalCenter
        }
        VarnText {
            visible: control.hint !== ""
            text: control.hint
            role: TextRole.BodySmall
            color: Theme.colors.onSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: 8
        color: control.highlighted || control.hovered ? Theme.colors.hover : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.colors.focus
    }
}
