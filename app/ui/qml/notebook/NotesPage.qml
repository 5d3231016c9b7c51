import QtQuick
import Varn.Ui

// The Notes page: paper cards on a ruled canvas on a wide window, a list of
// small previews on a narrow one; both open pages in the page dialog, which
// the workspace keeps so that it outlives a change of layout.
Item {
    id: page

    required property NotebookController notebook
    required property string title
    required property string subtitle
    // The writing style's font.
    property bool mobile: false
    property real viewportWidth: width

    objectName: "page-" + Page.Notes

    Loader {
        anchors.fill: parent
        sourceComponent: page.mobile ? narrowPage : widePage
    }

    Component {
        id: widePage
        NotebookDesktopPage {
            title: page.title
            subtitle: page.subtitle
            notebook: page.notebook
            viewportWidth: page.viewportWidth
            onDeleteRequested: id => page.notebook.askToDelete(id)
        }
    }
    Component {
        id: narrowPage
        NotebookMobileList {
            title: page.title
            subtitle: page.subtitle
            notebook: page.notebook
            viewportWidth: page.viewportWidth
        }
    }
}
