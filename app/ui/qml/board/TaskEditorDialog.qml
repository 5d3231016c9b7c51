import QtQuick
import Varn.Ui

// The task editor: text with a live preview, emoji, paper colour and steps.
// Nothing reaches the notebook until "Save task" or "Done".
VarnDialog {
    id: dialog

    property StickyboardController board
    readonly property TaskEditor editor: board ? board.editor : null

    objectName: "task-editor-dialog"
    title: editor ? editor.title : ""
    width: Math.min(parent ? parent.width - 32 : 508, 460 + leftPadding + rightPadding)

    onAboutToShow: {
        textArea.text = editor.text;
        scroller.contentY = 0;
    }
    onOpened: textArea.forceActiveFocus()
    onClosed: if (board) board.editorDismissed()

    Connections {
        target: dialog.board
        function onEditorRequested() { dialog.open(); }
    }

    // A new step row is ready to type in, scrolled into view.
    function focusStep(row) {
        const item = stepRows.itemAt(row);
        if (!item)
            return;
        // itemAt() gives an Item; the row's `field` is known once it exists.
        item.field.forceActiveFocus(); // qmllint disable type
        const place = item.mapToItem(form, 0, 0);
        scroller.contentY = DesignKit.revealOffset(Qt.point(0, scroller.contentY), Qt.size(scroller.width, scroller.height),
                                                   Qt.rect(place.x, place.y, item.width, item.height),
                                                   Qt.size(scroller.width, scroller.contentHeight), 0).y;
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

            VarnTextArea {
                id: textArea
                objectName: "task-editor-text"
                width: parent.width
                placeholderText: "What wants a place on the board?"
                onTextChanged: if (dialog.editor) dialog.editor.text = text
            }

            Item { width: 1; height: 12 }

            TaskEditorPreview {
                width: parent.width
                editor: dialog.editor
            }

            Item { width: 1; height: 12 }

            EmojiPaperPicker {
                width: parent.width
                chooser: dialog.editor ? dialog.editor.chooser : null
                name: "task-editor"
                emojiLabel: "Task emoji"
                paperLabel: "Paper color"
                narrow: dialog.editor ? dialog.editor.narrow : false
            }

            Item { width: 1; height: 12 }

            Item {
                width: parent.width
                height: addStep.implicitHeight
                SectionLabel {
                    text: "Steps"
                    anchors.verticalCenter: parent.verticalCenter
                }
                VarnButton {
                    id: addStep
                    objectName: "task-editor-add-step"
                    anchors.right: parent.right
                    kind: "text"
                    text: "Add step"
                    iconName: "add"
                    onClicked: {
                        dialog.editor.addStep();
                        dialog.focusStep(dialog.editor.stepRowCount - 1);
                    }
                }
            }

            Column {
                width: parent.width
                spacing: 6
                Repeater {
                    id: stepRows
                    model: dialog.editor ? dialog.editor.stepRowCount : 0
                    delegate: Row {
                        id: stepRow
                        required property int index
                        property alias field: stepField
                        objectName: "task-editor-step-" + index
                        width: parent.width
                        spacing: 6
                        VarnIcon {
                            name: "drag_indicator"
                            size: 18
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        VarnTextField {
                            id: stepField
                            objectName: "task-editor-step-field-" + stepRow.index
                            width: stepRow.width - 18 - Theme.minimumControlSize - 2 * stepRow.spacing
                            placeholderText: "Step " + (stepRow.index + 1)
                            Component.onCompleted: text = dialog.editor.stepText(stepRow.index)
                            onTextEdited: dialog.editor.setStepText(stepRow.index, text)
                        }
                        VarnIconButton {
                            objectName: "task-editor-remove-step-" + stepRow.index
                            iconName: "close"
                            iconSize: 18
                            toolTip: "Remove step"
                            anchors.verticalCenter: parent.verticalCenter
                            onClicked: dialog.editor.removeStep(stepRow.index)
                        }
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
            objectName: "task-editor-save"
            text: "Save task"
            onClicked: if (dialog.board.saveEditor()) dialog.close()
        }
        VarnButton {
            objectName: "archive-task-action"
            visible: dialog.editor ? dialog.editor.editing : false
            kind: "outlined"
            text: "Done"
            iconName: "done_all"
            onClicked: {
                dialog.board.archiveFromEditor();
                dialog.close();
            }
        }
        VarnButton {
            objectName: "task-editor-cancel"
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
    }
}
