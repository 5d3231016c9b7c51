import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A filter chip: container fill, secondary container when selected with a
// check mark, DM Sans 600 labels and a 1-pixel outline-variant border.
T.Button {
    id: control

    property string leading

    checkable: true
    implicitWidth: Math.max(Theme.minimumControlSize, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.45
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked

    contentItem: Row {
        spacing: 6
        VarnIcon {
            visible: control.checked
            name: "check"
            size: 16
            color: Theme.colors.chipCheckmark
            anchors.verticalCenter: parent.verticalCenter
        }
        VarnText {
            visible: control.leading !== ""
            text: control.leading
            font.pixelSize: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        VarnText {
            text: control.text
            role: TextRole.Label
            color: control.checked ? Theme.colors.chipSelectedLabel : Theme.colors.chipLabel
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        radius: 8
        color: control.checked ? Theme.colors.chipSelectedBackground : Theme.colors.chipBackground
        border.width: 1
        border.color: Theme.colors.chipBorder
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.hover
            visible: control.hovered
        }
        FocusRing { control: control; radius_: 8 }
    }
}
