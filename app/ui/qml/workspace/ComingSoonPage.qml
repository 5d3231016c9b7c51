import QtQuick
import Varn.Ui

// A page whose tools have not arrived yet: its header and an honest note.
Flickable {
    id: comingSoon

    property WorkspaceController controller
    property int page: Page.Stickyboard
    property bool mobile: false
    property real viewportWidth: width

    readonly property string title: controller ? (controller.pageTitle(page, mobile) || DesignKit.navLabel(page)) : ""
    readonly property string subtitle: controller ? (controller.pageSubtitle(page, mobile)
                                                    || controller.pageSubtitle(page, false)) : ""

    objectName: "page-" + page
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: comingSoon.width
        spacing: 24

        VarnV3PageHeader {
            width: parent.width
            viewportWidth: comingSoon.viewportWidth
            title: comingSoon.title
            subtitle: comingSoon.subtitle
        }
        VarnV3EmptyState {
            objectName: "coming-soon"
            width: Math.min(parent.width, 520)
            title: "Coming soon"
            message: comingSoon.title + " is being built. Your notes are safe and will show up here once it arrives."
            iconName: "construction"
        }
    }
}
