import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A modal dialog on the container colour, centred in the window, closed with
// Escape. A press beside it does nothing: a stray click never throws away
// what was typed in it.
T.Dialog {
    id: control

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 24
    topPadding: 20
    width: Math.min(parent ? parent.width - 32 : 560, 560)
    closePolicy: T.Popup.CloseOnEscape
    implicitHeight: Math.min(parent ? parent.height - 32 : 720,
                             implicitHeaderHeight + implicitContentHeight + implicitFooterHeight + topPadding + bottomPadding)

    header: VarnText {
        visible: control.title !== ""
        text: control.title
        padding: 24
        bottomPadding: 0
        role: TextRole.TitleLarge
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        radius: 20
        color: Theme.colors.dialogBackground
        border.width: 1
        border.color: Theme.colors.divider
    }

    T.Overlay.modal: Rectangle {
        color: Theme.withAlpha(Theme.colors.scrim, 82)
    }

    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: Theme.duration(150) } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: Theme.duration(120) } }
}
