import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The page dialog: title, body, page mark, paper and doodles. It edits the
// controller's private copy; only "Keep page" stores it, "Cancel" and Escape
// discard.
VarnDialog {
    id: dialog

    property NotebookController notebook
    readonly property NotebookNoteDialog editor: notebook ? notebook.dialog : null
    readonly property bool narrow: editor ? editor.narrow : false
    readonly property color ink: Theme.ink

    title: editor ? editor.heading : ""
    width: narrow ? (parent ? parent.width : 600) : Math.min(parent ? parent.width - 32 : 808, 760 + leftPadding + rightPadding)
    height: narrow ? (parent ? parent.height : 900) : implicitHeight
    padding: narrow ? 16 : 24

    onAboutToShow: {
        titleField.text = editor.title;
        bodyArea.text = editor.body;
        scroller.contentY = 0;
    }
    onOpened: titleField.forceActiveFocus()

    Connections {
        target: dialog.notebook
        function onPageDialogRequested() { dialog.open(); }
    }

    background: Rectangle {
        objectName: dialog.narrow ? "notebook-mobile-detail" : "notebook-page-dialog"
        radius: dialog.narrow ? 0 : 20
        color: Theme.colors.dialogBackground
        border.width: dialog.narrow ? 0 : 1
        border.color: Theme.colors.divider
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
            spacing: 12

            VarnTextField {
                id: titleField
                objectName: "notebook-page-title"
                width: parent.width
                placeholderText: "Page title"
                onTextEdited: dialog.editor.title = text
            }

            Flickable {
                id: bodyScroller
                readonly property real lineHeight: bodyMetrics.lineSpacing
                readonly property real chrome: bodyArea.topPadding + bodyArea.bottomPadding
                width: parent.width
                height: dialog.narrow
                        ? Math.max(12 * lineHeight, bodyArea.contentHeight) + chrome
                        : Math.min(Math.max(9 * lineHeight, bodyArea.contentHeight), 16 * lineHeight) + chrome
                contentHeight: bodyArea.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                T.TextArea.flickable: VarnTextAreaField {
                    id: bodyArea
                    objectName: "notebook-page-body"
                    placeholderText: "Write the longer version here..."
                    onTextChanged: if (dialog.editor) dialog.editor.body = text
                }
                FontMetrics {
                    id: bodyMetrics
                    font: bodyArea.font
                }
            }

            EmojiPaperPicker {
                width: parent.width
                chooser: dialog.editor ? dialog.editor.chooser : null
                name: "note"
                emojiLabel: "Page mark"
                paperLabel: "Paper"
                narrow: dialog.narrow
            }

            // Wide: the label and the button in one row; narrow: the button under the label.
            Item {
                width: parent.width
                height: dialog.narrow ? doodleLabel.implicitHeight + clearButton.implicitHeight
                                      : Math.max(doodleLabel.implicitHeight, clearButton.implicitHeight)
                VarnText {
                    id: doodleLabel
                    y: dialog.narrow ? 0 : (parent.height - implicitHeight) / 2
                    text: "Doodle in the margin"
                    role: TextRole.Body
                    font.weight: Font.Bold
                    color: Theme.colors.onSurface
                }
                VarnButton {
                    id: clearButton
                    objectName: "notebook-clear-doodles"
                    x: dialog.narrow ? 0 : parent.width - width
                    y: dialog.narrow ? doodleLabel.implicitHeight : 0
                    kind: "text"
                    text: "Clear doodles"
                    iconName: "backspace"
                    onClicked: dialog.editor.clearDoodles()
                }
            }

            Rectangle {
                width: parent.width
                height: 150
                radius: 8
                color: dialog.editor ? Theme.withAlpha(dialog.editor.chooser.paperColor, 180) : "transparent"
                border.width: 1
                border.color: Theme.withAlpha(dialog.ink, 65)

                DoodleCanvas {
                    objectName: "notebook-doodle-canvas"
                    anchors.fill: parent
                    cornerRadius: 8
                    editor: dialog.editor
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Doodle area"
                }
            }

            VarnText {
                text: "Draw with the mouse. It stays with this page."
                role: TextRole.BodySmall
                color: Theme.withAlpha(dialog.ink, 175)
            }
        }
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: dialog.narrow ? 16 : 24
        topPadding: 12

        VarnButton {
            objectName: "notebook-keep-page"
            text: "Keep page"
            onClicked: if (dialog.notebook.keepPage()) dialog.close()
        }
        VarnButton {
            objectName: "notebook-cancel-page"
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
    }
}
