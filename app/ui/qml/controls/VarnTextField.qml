import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A filled text field: container fill, hint in on-surface-variant, and a
// 2-pixel primary outline with radius 12 while focused.
T.TextField {
    id: control

    // The part the typed text plays in the type scale (TextRole).
    property int role: TextRole.Body
    readonly property font roleFont: Theme.textFont(role, Theme.writingStyle)

    implicitWidth: Math.max(200, placeholderText.length * 8 + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.minimumControlSize + 4, contentHeight + topPadding + bottomPadding)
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
    verticalAlignment: TextInput.AlignVCenter
    // A field without a label is named by its hint.
    Accessible.name: placeholderText
    // Once assistive technology is on, Qt Quick's text field raises the password
    // flag of its Accessible attachment in a password mode, and that attachment
    // then answers every name with nothing: the screen reader heard a bare
    // "password text". The flag is taken back at once; the item itself still
    // reports a password field from its echo mode.
    Accessible.onPasswordEditChanged: if (Accessible.passwordEdit) Accessible.passwordEdit = false

    VarnText {
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height - control.topPadding - control.bottomPadding
        text: control.placeholderText
        role: control.role
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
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
