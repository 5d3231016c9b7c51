import QtQuick
import Varn.Ui

// A page whose tools have not arrived yet: its header and an honest note.
Flickable {
    id: page

    property WorkspaceController controller
    property int pageIndex: 1
    property bool mobile: false
    property real viewportWidth: width

    readonly property string title: controller ? (controller.pageTitle(pageIndex, mobile) || DesignKit.navLabel(pageIndex)) : ""
    readonly property string subtitle: controller ? (controller.pageSubtitle(pageIndex, mobile)
                                                    || controller.pageSubtitle(pageIndex, false)) : ""

    objectName: "page-" + pageIndex
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: page.width
        spacing: 24

        VarnV3PageHeader {
            width: parent.width
            viewportWidth: page.viewportWidth
            title: page.title
            subtitle: page.subtitle
        }
        VarnV3EmptyState {
            objectName: "coming-soon"
            width: Math.min(parent.width, 520)
            title: "Coming soon"
            message: page.title + " is being built. Your notes are safe and will show up here once it arrives."
            iconName: "construction"
        }
    }
}
