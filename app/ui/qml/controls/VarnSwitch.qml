import QtQuick
import QtQuick.Templates as T
import Varn.Ui

T.Switch {
    id: control

    implicitWidth: implicitIndicatorWidth + (text !== "" ? implicitContentWidth + spacing : 0) + leftPadding + rightPadding
    implicitHeight: Math.max(Theme.minimumControlSize, implicitIndicatorHeight)
    spacing: 12
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: 16
        color: control.checked ? Theme.colors.primary : Theme.colors.surfaceContainerHighest
        border.width: 2
        border.color: control.checked ? Theme.colors.primary : Theme.colors.outline
        Behavior on color { ColorAnimation { duration: Theme.duration(150) } }

        Rectangle {
            readonly property real size: control.checked ? 24 : 16
            width: size
            height: size
            radius: size / 2
            y: (parent.height - size) / 2
            x: control.checked ? parent.width - size - 4 : 8
            color: control.checked ? Theme.colors.onPrimary : Theme.colors.outline
            Behavior on x { NumberAnimation { duration: Theme.duration(150) } }
        }
        FocusRing { control: control; radius_: 16 }
    }

    contentItem: VarnText {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        role: TextRole.Body
        color: Theme.colors.onSurface
        verticalAlignment: Text.AlignVCenter
    }
}
