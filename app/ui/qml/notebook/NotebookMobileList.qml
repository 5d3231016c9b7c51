import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The narrow Notes page: the header, the count, the reorder hint and the
// pages as small previews in list order. A long press lifts a preview and a
// drop on another page moves it before or after that page.
Item {
    id: page

    property string title
    property string subtitle
    property NotebookController notebook
    property real viewportWidth: width

    objectName: "notes-mobile-list"

    MobileListDragController {
        id: reorder
        objectName: "notes-mobile-interaction-layer"
        anchors.fill: parent
        list: listView

        onDropRequested: (dragged, target) => page.notebook.dropOnPage(dragged, target)
        onOpenRequested: id => page.notebook.openPage(id, true)

        // Previews are made as they come near the viewport and go when they leave it.
        ListView {
            id: listView
            anchors.fill: parent
            clip: true
            spacing: 8
            // A lifted preview owns the finger: only the edges scroll the list.
            interactive: !reorder.lifted
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 320
            model: page.notebook ? page.notebook.mobilePages : null

            header: Column {
                width: listView.width
                spacing: 12
                bottomPadding: 12

                VarnV3PageHeader {
                    width: parent.width
                    viewportWidth: page.viewportWidth
                    title: page.title
                    subtitle: page.subtitle

                    VarnButton {
                        objectName: "notes-new-page"
                        text: "New page"
                        iconName: "add"
                        onClicked: page.notebook.newPage(true)
                    }
                }
                Row {
                    spacing: 10
                    VarnText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Notebook pages"
                        role: TextRole.Heading
                        color: Theme.colors.onSurface
                    }
                    Rectangle {
                        objectName: "notes-mobile-count-badge"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 28
                        radius: 14
                        color: Theme.colors.secondaryContainer
                        VarnText {
                            anchors.centerIn: parent
                            text: page.notebook ? page.notebook.count : 0
                            role: TextRole.Label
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
                    visible: listView.count === 0
                    title: "No pages yet."
                    message: "Write a page when a thought needs room."
                }
            }

            delegate: NotebookMobilePreview {
                width: listView.width
                interaction: reorder
            }
        }
    }

    // The carried copy, above everything on the page; it takes no pointer events.
    Loader {
        id: feedback
        parent: reorder.floating && T.Overlay.overlay ? T.Overlay.overlay as Item : page
        active: reorder.floating
        z: 1000
        readonly property point place: parent ? parent.mapFromItem(null, reorder.floatingPosition.x, reorder.floatingPosition.y)
                                              : reorder.floatingPosition
        x: place.x
        y: place.y
        width: 340
        enabled: false

        sourceComponent: NotebookPreviewTile {
            // Only while a row is carried, so there is a notebook whose rows it came from.
            readonly property notebookPageItem shown: page.notebook.mobilePages.pageOf(reorder.floatingId)
            objectName: "notes-mobile-feedback-" + reorder.floatingId
            width: feedback.width
            pageId: reorder.floatingId
            title: shown.title
            emoji: shown.emoji
            snippet: shown.snippet
            previewDoodles: shown.previewDoodles
            paperColor: shown.pageId !== "" ? shown.paperColor : "#FFF8ED"
            lifted: true
        }
    }
}
