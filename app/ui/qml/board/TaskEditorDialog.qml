import QtQuick
import QtQuick.Templates as T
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

            SectionLabel { text: "Task emoji" }
            Flow {
                width: parent.width
                spacing: 4
                Repeater {
                    model: dialog.editor ? dialog.editor.emojiChoices : []
                    delegate: VarnChip {
                        required property string modelData
                        required property int index
                        objectName: "task-editor-emoji-" + index
                        // The emoji is the chip's 16-pixel leading label.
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
                objectName: "task-editor-clear-emoji"
                kind: "text"
                text: "Clear emoji"
                iconName: "close"
                enabled: dialog.editor ? dialog.editor.hasEmoji : false
                onClicked: dialog.editor.clearEmoji()
            }

            Item { width: 1; height: 10 }

            SectionLabel { text: "Paper color" }
            Row {
                spacing: 8
                Repeater {
                    model: dialog.editor ? dialog.editor.paperChoices : []
                    delegate: T.AbstractButton {
                        id: swatch
                        required property color modelData
                        required property int index
                        readonly property bool chosen: Qt.colorEqual(dialog.editor.paperColor, modelData)
                        objectName: "task-editor-paper-" + index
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
