import QtQuick
import Varn.Ui

// The node dialog: a preview card, the text, an emoji and a paper colour.
// Nothing reaches the notebook until "Save".
VarnDialog {
    id: dialog

    property BrainMapController brain
    readonly property BrainNodeDialog editor: brain ? brain.dialog : null

    objectName: "brain-node-dialog"
    title: editor ? editor.title : ""
    width: editor && editor.narrow ? (parent ? parent.width - 32 : 420) : Math.min(parent ? parent.width - 32 : 468,
                                                                                   420 + leftPadding + rightPadding)

    onAboutToShow: {
        textArea.text = editor.text;
        scroller.contentY = 0;
    }
    onOpened: textArea.forceActiveFocus()

    Connections {
        target: dialog.brain
        function onDialogRequested() { dialog.open(); }
    }

    contentItem: Flickable {
        id: scroller
        implicitHeight: form.implicitHeight
        contentHeight: form.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form
            width: scroller.width

            Rectangle {
                objectName: "brain-node-preview"
                width: parent.width
                height: previewRow.implicitHeight + 28
                radius: 14
                color: dialog.editor ? dialog.editor.chooser.paperColor : "transparent"
                Accessible.role: Accessible.StaticText
                Accessible.name: previewText.text

                Row {
                    id: previewRow
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 12
                    EmojiBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        emoji: dialog.editor ? dialog.editor.chooser.emoji : ""
                        size: 56
                        emojiSize: 40
                    }
                    VarnText {
                        id: previewText
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 56 - parent.spacing
                        text: dialog.editor ? dialog.editor.previewText : ""
                        color: Theme.ink
                        role: TextRole.HeadingLarge
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 2
                    }
                }
            }

            Item { width: 1; height: 12 }

            VarnTextArea {
                id: textArea
                objectName: "brain-node-text"
                width: parent.width
                placeholderText: dialog.editor ? dialog.editor.placeholder : ""
                onTextChanged: if (dialog.editor) dialog.editor.text = text
            }

            Item { width: 1; height: 12 }

            EmojiPaperPicker {
                width: parent.width
                chooser: dialog.editor ? dialog.editor.chooser : null
                name: "brain-node"
                emojiLabel: "Node emoji"
                paperLabel: "Paper color"
                narrow: dialog.editor ? dialog.editor.narrow : false
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 24
        topPadding: 12

        VarnButton {
            objectName: "brain-node-save"
            text: "Save"
            onClicked: if (dialog.brain.saveDialog()) dialog.close()
        }
        VarnButton {
            objectName: "brain-node-cancel"
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
    }
}
