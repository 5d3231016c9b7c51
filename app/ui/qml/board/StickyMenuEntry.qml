import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A menu row 48 tall: the label and, at the right, its shortcut hint.
T.MenuItem {
    id: control

    property string hint

    implicitWidth: 220 + leftPadding + rightPadding
    implicitHeight: 48
    leftPadding: 12
    rightPadding: 12
    opacity: enabled ? 1 : 0.45
    Accessible.name: text

    contentItem: Item {
        implicitWidth: 220
        VarnText {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            role: TextRole.Body
            color: Theme.colors.onSurface
        }
        VarnText {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: control.hint !== ""
            text: control.hint
            role: TextRole.Caption
            color: Theme.colors.onSurfaceVariant
        }
    }
    background: Rectangle {
        radius: 8
        color: control.highlighted || control.hovered ? Theme.colors.hover : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.colors.focus
    }
}
