import QtQuick
import Varn.Ui

// The narrow Notes page: the header, the count, the reorder hint and the
// pages as small previews in list order; a long press lifts a preview and a
// drop on another page moves it before or after that page.
ListView {
    id: list

    property WorkspaceController controller
    property NotebookController notebook
    property real viewportWidth: width

    objectName: "notes-mobile-list"
    clip: true
    spacing: 8
    boundsBehavior: Flickable.StopAtBounds
    model: notebook ? notebook.mobilePages : null

    header: Column {
        width: list.width
        spacing: 12
        bottomPadding: 12

        VarnV3PageHeader {
            width: parent.width
            viewportWidth: list.viewportWidth
            title: list.controller ? list.controller.pageTitle(Page.Notes, true) : ""
            subtitle: list.controller ? list.controller.pageSubtitle(Page.Notes, true) : ""

            VarnButton {
                objectName: "notes-new-page"
                text: "New page"
                iconName: "add"
                onClicked: list.notebook.newPage(true)
            }
        }
        Row {
            spacing: 10
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Notebook pages"
                font.family: Theme.interfaceFont
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                color: Theme.colors.onSurface
            }
            Rectangle {
                objectName: "notes-mobile-count-badge"
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                radius: 14
                color: Theme.colors.secondaryContainer
                Text {
                    anchors.centerIn: parent
                    text: list.notebook ? list.notebook.count : 0
                    font.family: Theme.interfaceFont
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: Theme.colors.onSecondaryContainer
                }
            }
        }
        WarmBanner {
            width: parent.width
            iconName: "drag_indicator"
            text: "Long press and drag a page before or after another page."
        }
        MobileEmptyPanel {
            width: parent.width
            visible: list.count === 0
            title: "No pages yet."
            message: "Write a page when a thought needs room."
        }
    }

    delegate: NotebookMobilePreview {
        width: list.width
        notebook: list.notebook
    }
}
