import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// Filled, outlined and text buttons: radius 12, never smaller than 44 × 44.
T.Button {
    id: control

    // "filled", "outlined" or "text"
    property string kind: "filled"
    property string iconName

    readonly property color foreground: kind === "filled" ? Theme.colors.filledButtonForeground
                                      : kind === "outlined" ? Theme.colors.outlinedButtonForeground
                                      : Theme.colors.textButtonForeground

    implicitWidth: Math.max(Theme.minimumControlSize, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.minimumControlSize, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: kind === "text" ? 12 : 20
    rightPadding: leftPadding
    topPadding: 8
    bottomPadding: 8
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.45
    Accessible.name: text

    contentItem: Row {
        spacing: 8
        VarnIcon {
            visible: control.iconName !== ""
            name: control.iconName
            size: 18
            color: control.foreground
            anchors.verticalCenter: parent.verticalCenter
        }
        VarnText {
            text: control.text
            role: TextRole.Body
            font.weight: Font.DemiBold
            color: control.foreground
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        radius: Theme.controlRadius
        color: control.kind === "filled" ? Theme.colors.filledButtonBackground : "transparent"
        border.width: control.kind === "outlined" ? 1 : 0
        border.color: Theme.colors.outlinedButtonOutline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: control.kind === "filled" ? Theme.colors.onPrimary : Theme.colors.primary
            opacity: control.down ? 0.16 : control.hovered ? 0.08 : 0
            Behavior on opacity { NumberAnimation { duration: Theme.duration(120) } }
        }
        FocusRing { control: control }
    }
}
