import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The Notes page: paper cards on a ruled canvas on a wide window, a list of
// small previews on a narrow one; both open pages in the page dialog.
Item {
    id: page

    property WorkspaceController controller
    property bool mobile: false
    property real viewportWidth: width
    readonly property NotebookController notebook: controller ? controller.notebook : null

    objectName: "page-" + Page.Notes

    function askToDelete(id) {
        deletion.pageId = id;
        deletion.open();
    }

    Loader {
        anchors.fill: parent
        sourceComponent: page.mobile ? narrowPage : widePage
    }

    Component {
        id: widePage
        NotebookDesktopPage {
            controller: page.controller
            notebook: page.notebook
            viewportWidth: page.viewportWidth
            onDeleteRequested: id => page.askToDelete(id)
        }
    }
    Component {
        id: narrowPage
        NotebookMobileList {
            controller: page.controller
            notebook: page.notebook
            viewportWidth: page.viewportWidth
        }
    }

    NotebookPageDialog {
        id: pageDialog
        notebook: page.notebook
    }

    Connections {
        target: page.notebook
        function onPageDialogRequested() { pageDialog.open(); }
    }

    VarnDialog {
        id: deletion

        property string pageId

        objectName: "notebook-delete-dialog"
        title: "Delete this page?"
        closePolicy: T.Popup.CloseOnEscape

        contentItem: VarnText {
            objectName: "notebook-delete-text"
            text: page.notebook && deletion.pageId !== "" ? page.notebook.deletionText(deletion.pageId) : ""
            font.family: Theme.interfaceFont
            font.pixelSize: 15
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
                    page.notebook.deletePage(deletion.pageId);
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
}
