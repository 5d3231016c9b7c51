import QtQuick
import QtQuick.Templates as T
import Varn.Ui

T.ToolTip {
    id: control

    delay: 500
    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 4
    padding: 8
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: VarnText {
        text: control.text
        role: TextRole.BodySmall
        color: Theme.colors.onInverseSurface
        wrapMode: Text.Wrap
    }
    background: Rectangle {
        radius: 6
        color: Theme.colors.inverseSurface
    }
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.duration(120) } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.duration(120) } }
}
