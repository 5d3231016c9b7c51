import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A round icon-only button with a 44 × 44 target; its accessible name is the tooltip text.
T.Button {
    id: control

    property string iconName
    property string toolTip
    property color iconColor: Theme.colors.icon
    property real iconSize: 22

    implicitWidth: Theme.minimumControlSize
    implicitHeight: Theme.minimumControlSize
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.45
    Accessible.name: toolTip

    contentItem: VarnIcon {
        name: control.iconName
        size: control.iconSize
        color: control.iconColor
    }
    background: Rectangle {
        radius: width / 2
        color: control.down ? Theme.colors.focus : control.hovered ? Theme.colors.hover : "transparent"
        FocusRing { control: control; radius_: width / 2 }
    }

    VarnToolTip {
        visible: control.hovered && control.toolTip !== ""
        text: control.toolTip
    }
}
