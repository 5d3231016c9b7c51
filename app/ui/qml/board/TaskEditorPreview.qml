import QtQuick
import Varn.Ui

// The note as it will look: paper colour, emoji and text, redrawn on every change.
Item {
    id: preview

    property TaskEditor editor

    objectName: "task-editor-preview"
    height: 220

    SoftShadow {
        alpha: 51
    }

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: preview.editor ? preview.editor.chooser.paperColor : "white"
        border.width: 1
        border.color: Theme.withAlpha("white", 100)
        Behavior on color { ColorAnimation { duration: Theme.duration(140) } }
    }

    EmojiBadge {
        x: 18
        y: 18
        size: 64
        emojiSize: 48
        emoji: preview.editor ? preview.editor.chooser.emoji : ""
    }

    VarnText {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 18
        anchors.bottomMargin: 18 + 8
        text: preview.editor && preview.editor.text !== "" ? preview.editor.text : "Your task belongs here"
        color: Theme.ink
        role: TextRole.HeadlineSmall
        font.weight: Font.ExtraBold
        lineHeight: 1.12
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        maximumLineCount: preview.editor && preview.editor.narrow ? 3 : 4
    }
}
