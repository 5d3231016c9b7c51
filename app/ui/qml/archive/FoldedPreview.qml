import QtQuick
import Varn.Ui

// A small paper of the note: its colour and the start of its text.
Item {
    id: preview

    property string text
    property color paperColor

    width: 106
    height: 96

    SoftShadow {
        blur: 8
        cornerRadius: 8
        offsetX: 2
        offsetY: 4
        alpha: 36
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: preview.paperColor
        VarnText {
            anchors.fill: parent
            anchors.margins: 10
            text: preview.text
            role: TextRole.Handwriting
            color: Theme.ink
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
