import QtQuick
import QtQuick.Templates as T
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
                color: dialog.editor ? dialog.editor.paperColor : "transparent"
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
                        emoji: dialog.editor && dialog.editor.hasEmoji ? dialog.editor.emoji : ""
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

            SectionLabel { text: "Node emoji" }
            Flow {
                width: parent.width
                spacing: 4
                Repeater {
                    model: dialog.editor ? dialog.editor.emojiChoices : []
                    delegate: VarnChip {
                        required property string modelData
                        required property int index
                        objectName: "brain-node-emoji-" + index
                        leading: modelData
                        Accessible.name: modelData
                        checkable: false
                        checked: dialog.editor.hasEmoji && dialog.editor.emoji === modelData
                        implicitHeight: dialog.editor.narrow ? Theme.minimumControlSize : 32
                        onClicked: dialog.editor.chooseEmoji(modelData)
                    }
                }
            }
            VarnButton {
                objectName: "brain-node-clear-emoji"
                kind: "text"
                text: "Clear emoji"
                iconName: "close"
                enabled: dialog.editor ? dialog.editor.hasEmoji : false
                onClicked: dialog.editor.clearEmoji()
            }

            Item { width: 1; height: 10 }

            SectionLabel { text: "Paper color" }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: dialog.editor ? dialog.editor.paperChoices : []
                    delegate: T.AbstractButton {
                        id: swatch
                        required property color modelData
                        required property int index
                        readonly property bool chosen: Qt.colorEqual(dialog.editor.paperColor, modelData)
                        objectName: "brain-node-paper-" + index
                        implicitWidth: 30
                        implicitHeight: 30
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: "Paper color " + (index + 1)
                        Accessible.checked: chosen
                        background: Rectangle {
                            radius: 15
                            color: swatch.modelData
                            border.width: 3
                            border.color: swatch.chosen ? Theme.colors.primary : "transparent"
                            FocusRing { control: swatch; radius_: 15 }
                        }
                        onClicked: dialog.editor.choosePaper(modelData)
                    }
                }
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
