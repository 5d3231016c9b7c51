import QtQuick
import Varn.Ui

// A labelled field of the sign-in dialog: the label above, the field below,
// and the field named by its label for assistive technology.
Column {
    id: authField

    property string label
    property alias field: input
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property alias validator: input.validator
    property alias maximumLength: input.maximumLength
    property alias fieldName: input.objectName

    signal edited(string text)
    signal accepted()

    spacing: 6

    function focusField() {
        input.forceActiveFocus();
    }

    VarnText {
        text: authField.label
        role: TextRole.Label
        color: Theme.colors.onSurfaceVariant
        Accessible.ignored: true
    }
    VarnTextField {
        id: input
        width: authField.width
        passwordCharacter: "•"
        Accessible.name: authField.label
        onTextEdited: authField.edited(text)
        onAccepted: authField.accepted()
    }
}
