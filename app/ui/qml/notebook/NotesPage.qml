import QtQuick
import Varn.Ui

// The Notes page: paper cards on a ruled canvas on a wide window, a list of
// small previews on a narrow one; both open pages in the page dialog, which
// the workspace keeps so that it outlives a change of layout.
Item {
    id: page

    property WorkspaceController controller
    property bool mobile: false
    property real viewportWidth: width
    readonly property NotebookController notebook: controller ? controller.notebook : null

    objectName: "page-" + Page.Notes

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
            onDeleteRequested: id => page.notebook.askToDelete(id)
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
}
