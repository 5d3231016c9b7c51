import QtQuick
import QtQuick.Templates as T
import Varn.Ui

T.CheckBox {
    id: control

    property color boxColor: Theme.colors.primary
    property color markColor: Theme.colors.onPrimary

    implicitWidth: Math.max(Theme.minimumControlSize, implicitIndicatorWidth + (text !== "" ? implicitContentWidth + spacing : 0) + leftPadding + rightPadding)
    implicitHeight: Theme.minimumControlSize
    spacing: 8
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        x: control.text === "" ? (control.width - width) / 2 : control.leftPadding
        y: (control.height - height) / 2
        radius: 3
        color: control.checked ? control.boxColor : "transparent"
        border.width: 2
        border.color: control.checked ? control.boxColor : Theme.colors.onSurfaceVariant

        VarnIcon {
            anchors.centerIn: parent
            visible: control.checked
            name: "check"
            size: 16
            color: control.markColor
        }
        FocusRing { control: control; radius_: 3 }
    }

    contentItem: VarnText {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        role: TextRole.Body
        color: Theme.colors.onSurface
        verticalAlignment: Text.AlignVCenter
        visible: control.text !== ""
    }
}
