import QtQuick
import Varn.Ui

// "Delete this page?": asked when the notebook controller asks for it, for
// the page it names; only "Delete page" removes it.
VarnDialog {
    id: deletion

    property NotebookController notebook
    property string pageId

    objectName: "notebook-delete-dialog"
    title: "Delete this page?"

    Connections {
        target: deletion.notebook
        function onDeletionRequested(id) {
            deletion.pageId = id;
            deletion.open();
        }
    }

    contentItem: VarnText {
        objectName: "notebook-delete-text"
        text: deletion.notebook && deletion.pageId !== "" ? deletion.notebook.deletionText(deletion.pageId) : ""
        role: TextRole.Body
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 24
        topPadding: 12

        VarnButton {
            objectName: "notebook-delete-confirm"
            text: "Delete page"
            onClicked: {
                deletion.close();
                deletion.notebook.deletePage(deletion.pageId);
            }
        }
        VarnButton {
            objectName: "notebook-delete-keep"
            kind: "text"
            text: "Keep page"
            onClicked: deletion.close()
        }
    }
}
