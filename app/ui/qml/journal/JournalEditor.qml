import QtQuick
import QtQuick.Dialogs
import Varn.Ui

// The editor of the selected day: heading, "Add photo", the mood picker, the
// text, the day's photos and "Save entry". The journal controller holds the
// text; the field shows it and reports every edit.
Column {
    id: editor

    property JournalController journal
    // The height a pane of fixed height gives the editor; below 0 the editor grows freely.
    property real paneHeight: -1
    // The height of the scrolling page the editor is seen through.
    property real viewHeight: 0
    readonly property bool wide: JournalLayout.editorHeadingRow(width)
    // Everything but the text field, with the gaps between them.
    readonly property real othersHeight: heading.height + moodPicker.height + (photos.visible ? photos.height + spacing : 0)
                                         + (draftNote.visible ? draftNote.height + spacing : 0) + saveEntry.height + mediaNote.height
                                         + 4 * spacing

    spacing: 14

    Connections {
        target: editor.journal
        function onEditorLoaded() {
            field.text = editor.journal.editorText;
            field.cursorPosition = field.length;
        }
    }

    Flow {
        id: heading
        width: parent.width
        spacing: 8

        Column {
            width: editor.wide ? editor.width - addPhoto.width - 8 : editor.width
            spacing: 4
            VarnText {
                objectName: "journal-editor-heading"
                width: parent.width
                text: editor.journal ? editor.journal.heading : ""
                role: TextRole.HeadlineSmall
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            VarnText {
                width: parent.width
                text: editor.journal ? editor.journal.subheading : ""
                role: TextRole.BodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        VarnButton {
            id: addPhoto
            objectName: "journal-add-photo"
            kind: "outlined"
            iconName: "add_photo_alternate"
            text: "Add photo"
            enabled: editor.journal !== null && editor.journal.mediaReady
            onClicked: editor.journal.openFileDialog(picker)
        }
    }

    JournalMoodPicker {
        id: moodPicker
        journal: editor.journal
    }

    VarnTextArea {
        id: field
        objectName: "journal-editor-field"
        width: parent.width
        maximumHeight: JournalLayout.fieldMaximumHeight(editor.paneHeight < 0 ? -1 : editor.paneHeight - editor.othersHeight,
                                                        editor.viewHeight, minimumHeight)
        placeholderText: "What is here for you?"
        Component.onCompleted: text = editor.journal ? editor.journal.editorText : ""
        onTextChanged: if (editor.journal) editor.journal.editText(text)
        onSubmitted: if (editor.journal) editor.journal.save()
    }

    VarnV3StateCaption {
        id: draftNote
        objectName: "journal-draft-note"
        width: parent.width
        visible: text !== ""
        text: editor.journal ? editor.journal.draftNote : ""
        wrapMode: Text.Wrap
    }

    Shortcut {
        sequence: "Ctrl+S"
        enabled: editor.visible && editor.journal !== null
        onActivated: editor.journal.save()
    }

    Column {
        id: photos
        width: parent.width
        spacing: 10
        visible: editor.journal !== null && editor.journal.photos.length > 0

        VarnText {
            text: "Photos"
            role: TextRole.TitleSmall
            font.weight: Font.Bold
            color: Theme.colors.onSurface
        }
        ListView {
            objectName: "journal-photo-strip"
            width: parent.width
            height: 92
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: editor.journal ? editor.journal.photos : []
            delegate: JournalThumbnail {
                required property journalPhoto modelData
                objectName: "journal-photo-" + modelData.id
                path: modelData.path
                fileName: modelData.fileName
                onOpened: viewer.show(modelData.path, modelData.fileName)
                onRemoveRequested: editor.journal.removePhoto(modelData.id)
            }
        }
    }

    VarnButton {
        id: saveEntry
        objectName: "journal-save-entry"
        kind: "filled"
        iconName: "save"
        text: "Save entry"
        onClicked: editor.journal.save()
    }

    VarnV3StateCaption {
        id: mediaNote
        objectName: "journal-media-note"
        width: parent.width
        text: editor.journal ? editor.journal.mediaNote : ""
        wrapMode: Text.Wrap
    }

    FileDialog {
        id: picker
        objectName: "journal-photo-picker"
        title: "Add photo"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Images (*.jpg *.jpeg *.png *.webp *.gif)"]
        onAccepted: editor.journal.addPhoto(selectedFile)
    }

    JournalPhotoViewer {
        id: viewer
    }
}
