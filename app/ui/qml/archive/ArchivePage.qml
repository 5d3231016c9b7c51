import QtQuick
import Varn.Ui

// The Archive page: the archived notes, searchable and sortable on a wide
// window, a plain list on a narrow one; each can go back to To do. The
// archive controller holds the lists and the rules; only the rows on screen
// are made.
Item {
    id: page

    required property ArchiveController archive
    required property string title
    required property string subtitle
    property bool mobile: false
    property real viewportWidth: width
    readonly property real contentWidth: DesignKit.contentWidth(viewportWidth)

    objectName: "page-" + Page.Archive

    Loader {
        anchors.fill: parent
        active: page.archive !== null
        sourceComponent: page.mobile ? narrowPage : widePage
    }

    Component {
        id: widePage
        ListView {
            id: wideList
            objectName: "archive-reference-composition"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: page.archive.rows
            delegate: ArchiveDesktopRow {
                width: wideList.width
                onRestoreRequested: id => page.archive.restore(id)
            }

            header: Column {
                width: wideList.width

                VarnV3PageHeader {
                    width: parent.width
                    viewportWidth: page.viewportWidth
                    title: page.title
                    subtitle: page.subtitle
                    VarnIcon {
                        name: "inventory_2"
                        size: 36
                        color: Theme.colors.primary
                    }
                }
                Item { width: 1; height: 22 }
                TipBanner {
                    iconName: "lightbulb"
                    text: "Archived notes stay safe and can return to To do anytime."
                }
                Item { width: 1; height: 20 }
                Item {
                    width: parent.width
                    height: Math.max(heading.implicitHeight, badge.height)
                    VarnText {
                        id: heading
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Archived notes"
                        role: TextRole.Title
                        color: Theme.colors.onSurface
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Rectangle {
                        id: badge
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: countText.implicitWidth + 20
                        height: countText.implicitHeight + 8
                        radius: 20
                        color: Theme.withAlpha(Theme.honey, 45)
                        VarnText {
                            id: countText
                            objectName: "archive-count"
                            anchors.centerIn: parent
                            text: page.archive.count
                            role: TextRole.Label
                            font.weight: Font.Bold
                            color: Theme.colors.onSurface
                        }
                    }
                }
                Item { width: 1; height: 10 }
                Flow {
                    width: Math.min(parent.width, page.contentWidth)
                    spacing: 10
                    JournalSearchField {
                        objectName: "archive-search"
                        width: Math.min(parent.width, 420)
                        placeholderText: "Search archived notes"
                        query: page.archive.searchText
                        onEdited: text => page.archive.setSearchText(text)
                    }
                    VarnButton {
                        objectName: "archive-sort"
                        kind: "outlined"
                        iconName: "sort"
                        text: page.archive.sortLabel
                        onClicked: page.archive.toggleOrder()
                    }
                }
                Item { width: 1; height: 14 }
                VarnV3EmptyState {
                    objectName: "archive-empty"
                    visible: page.archive.emptyTitle !== ""
                    width: parent.width
                    height: visible ? 210 : 0
                    iconName: "inventory_2"
                    title: page.archive.emptyTitle
                    message: page.archive.emptyMessage
                }
            }

            footer: Column {
                width: wideList.width
                Item { width: 1; height: 8 }
                VarnV3Surface {
                    objectName: "archive-closing-card"
                    width: parent.width
                    padding: 20
                    Row {
                        width: parent.width
                        spacing: 16
                        VarnIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "restore"
                            size: 42
                            color: Theme.colors.secondary
                        }
                        Column {
                            width: parent.width - 58
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 5
                            VarnText {
                                width: parent.width
                                text: "A gentle home for what you have completed."
                                role: TextRole.TitleSmall
                                color: Theme.colors.onSurface
                                wrapMode: Text.Wrap
                            }
                            VarnText {
                                width: parent.width
                                text: "Restoring a note returns it to To do. Nothing is permanently deleted here."
                                role: TextRole.Caption
                                color: Theme.colors.onSurfaceVariant
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
                Item { width: 1; height: 24 }
            }
        }
    }

    Component {
        id: narrowPage
        ListView {
            id: narrowList
            objectName: "archive-mobile-layout"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: page.archive.mobileRows
            delegate: ArchiveMobileRow {
                width: narrowList.width
                onRestoreRequested: id => page.archive.restore(id)
            }

            header: Column {
                width: narrowList.width

                VarnV3PageHeader {
                    width: parent.width
                    viewportWidth: page.viewportWidth
                    title: page.title
                    subtitle: page.subtitle
                }
                Item { width: 1; height: 12 }
                WarmBanner {
                    width: parent.width
                    iconName: "inventory_2"
                    text: "Archived notes stay local and can return to To do anytime."
                }
                Item { width: 1; height: 16 }
                Item {
                    width: parent.width
                    height: Math.max(mobileHeading.implicitHeight, 30)
                    VarnText {
                        id: mobileHeading
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Archived notes"
                        role: TextRole.Heading
                        color: Theme.colors.onSurface
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30
                        height: 30
                        radius: 15
                        color: Theme.colors.secondaryContainer
                        VarnText {
                            objectName: "archive-mobile-count"
                            anchors.centerIn: parent
                            text: page.archive.archivedCount
                            role: TextRole.BodySmall
                            color: Theme.colors.onSecondaryContainer
                        }
                    }
                }
                Item { width: 1; height: 8 }
                MobileEmptyPanel {
                    objectName: "archive-mobile-empty"
                    visible: page.archive.archivedCount === 0
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    title: page.archive.mobileEmptyTitle
                    message: page.archive.mobileEmptyMessage
                }
            }
            footer: Item { width: 1; height: 8 }
        }
    }
}
