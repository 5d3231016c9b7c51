import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The multi-line sibling of VarnTextField: the same fill, hint and focus
// outline. It does not scroll by itself: VarnTextArea puts it in a view that
// does.
T.TextArea {
    id: control

    // The part the typed text plays in the type scale (TextRole).
    property int role: TextRole.Body
    readonly property font roleFont: Theme.textFont(role, Theme.writingStyle)

    leftPadding: 14
    rightPadding: 14
    topPadding: 12
    bottomPadding: 12
    font.family: roleFont.family
    font.pixelSize: roleFont.pixelSize
    font.weight: roleFont.weight
    color: Theme.colors.onSurface
    placeholderTextColor: Theme.colors.inputHint
    selectionColor: Theme.colors.primaryContainer
    selectedTextColor: Theme.colors.onPrimaryContainer
    wrapMode: TextEdit.Wrap
    // A field without a label is named by its hint.
    Accessible.name: placeholderText

    VarnText {
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        text: control.placeholderText
        role: control.role
        color: control.placeholderTextColor
        visible: !control.length && !control.preeditText
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: Theme.controlRadius
        color: Theme.colors.inputFill
        border.width: control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? Theme.colors.inputFocusedOutline : Theme.colors.outlineVariant
    }
}
