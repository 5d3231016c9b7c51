import QtQuick
import Varn.Ui

// The one main screen: a sidebar and the page on wide windows, the page and a
// bottom bar with its "More" sheet on narrow ones, the pages' dialogs and the
// floating message.
Item {
    id: workspace

    property KelpAppState app
    // The account and sync card's controller; null where the application has no backend client.
    property AccountController account: null
    readonly property alias controller: workspaceController
    readonly property bool mobile: DesignKit.isMobile(width)
    readonly property real viewportWidth: DesignKit.effectiveViewportWidth(
        width, Screen.devicePixelRatio, width * Screen.devicePixelRatio)

    objectName: "workspace"

    WorkspaceController {
        id: workspaceController
        app: workspace.app
    }

    // The board's editor opens narrow on a narrow window, whichever page opens it.
    Binding {
        target: workspaceController.board
        property: "viewportWidth"
        value: workspace.viewportWidth
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    // Wide: sidebar, divider, page.
    Item {
        id: desktop
        anchors.fill: parent
        visible: !workspace.mobile

        Sidebar {
            id: sidebar
            width: workspaceController.compactSidebarStyle ? Theme.compactSidebarWidth : Theme.sidebarWidth
            height: parent.height
            selectedPage: workspaceController.selectedPageIndex
            onSelected: page => workspaceController.selectTab(page)
        }
        Rectangle {
            id: divider
            x: sidebar.width
            width: 1
            height: parent.height
            color: Theme.colors.divider
        }
        Loader {
            x: divider.x + 1 + Theme.pagePaddingHorizontal
            y: Theme.pagePaddingVertical
            width: parent.width - x - Theme.pagePaddingHorizontal
            height: parent.height - 2 * Theme.pagePaddingVertical
            active: !workspace.mobile
            sourceComponent: page
        }
        PinnedCollectionTabs {
            anchors.right: parent.right
            y: 130
            collections: workspaceController.pinnedCollections
            onOpened: collectionId => workspaceController.openCollection(collectionId)
        }
    }

    // Narrow: the page above the bottom bar.
    Item {
        id: narrow
        anchors.fill: parent
        visible: workspace.mobile

        Loader {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: bottomBar.top
            anchors.margins: 16
            active: workspace.mobile
            sourceComponent: page
        }
        VarnNavigationBar {
            id: bottomBar
            objectName: "mobile-navigation-bar"
            anchors.bottom: parent.bottom
            width: parent.width
            currentIndex: workspaceController.mobileSelectedPosition
            destinations: workspaceController.mobileDestinations
            onActivated: position => {
                if (!workspaceController.selectMobilePosition(position))
                    moreSheet.open();
            }
        }
    }

    Component {
        id: page
        Loader {
            sourceComponent: workspaceController.selectedPageIndex === Page.Today ? todayPage
                           : workspaceController.selectedPageIndex === Page.Stickyboard ? stickyboardPage
                           : workspaceController.selectedPageIndex === Page.Journal ? journalPage
                           : workspaceController.selectedPageIndex === Page.Insights ? insightsPage
                           : workspaceController.selectedPageIndex === Page.Archive ? archivePage
                           : workspaceController.selectedPageIndex === Page.Collections ? collectionsPage
                           : workspaceController.selectedPageIndex === Page.Notes ? notesPage
                           : workspaceController.selectedPageIndex === Page.BrainDump ? brainDumpPage
                           : settingsPage
        }
    }
    Component {
        id: todayPage
        TodayPage {
            today: workspaceController.today
            mobile: workspace.mobile
            viewportWidth: workspace.viewportWidth
        }
    }
    Component {
        id: stickyboardPage
        StickyboardPage {
            board: workspaceController.board
            title: workspaceController.pageTitle(Page.Stickyboard, workspace.mobile)
            subtitle: workspaceController.pageSubtitle(Page.Stickyboard, workspace.mobile)
            mobile: workspace.mobile
            viewportWidth: workspace.viewportWidth
        }
    }
    Component {
        id: journalPage
        JournalPage {
            journal: workspaceController.journal
            title: workspaceController.pageTitle(Page.Journal, workspace.mobile)
            subtitle: workspaceController.pageSubtitle(Page.Journal, workspace.mobile)
            mobile: workspace.mobile
            viewportWidth: workspace.viewportWidth
        }
    }
    Component {
        id: insightsPage
        InsightsPage {
            insights: workspaceController.insights
            title: workspaceController.pageTitle(Page.Insights, workspace.mobile)
            subtitle: workspaceController.pageSubtitle(Page.Insights, workspace.mobile)
            mobile: workspace.mobile
            viewportWidth: workspace.viewportWidth
        }
    }
    Component {
        id: archivePage
        ArchivePage {
            archive: workspaceController.archive
            title: workspaceController.pageTitle(Page.Archive, workspace.mobile)
            subtitle: workspaceController.pageSubtitle(Page.Archive, workspace.mobile)
            mobile: workspace.mobile
            viewportWidth: workspace.viewportWidth
        }
    }
    Component {
        id: collectionsPage
        CollectionsPage {
            collections: workspaceController.collections
            title: workspaceController.pageTitle(Page.Collections, workspace.mobile)
            subtitle: workspaceController.pageSubtitle(Page.Collections, workspace.mobile)
            mobile: workspace.mobile
            viewportWidth: workspace.viewportWidth
        }
    }
    Component {
        id: notesPage
        NotesPage {
            notebook: workspaceController.notebook
            title: workspaceController.pageTitle(Page.Notes, workspace.mobile)
            subtitle: workspaceController.pageSubtitle(Page.Notes, workspace.mobile)
            mobile: workspace.mobile
            viewportWidth: workspace.viewportWidth
        }
    }
    Component {
        id: brainDumpPage
        BrainDumpPage {
            brain: workspaceController.brain
            title: workspaceController.pageTitle(Page.BrainDump, workspace.mobile)
            subtitle: workspaceController.pageSubtitle(Page.BrainDump, workspace.mobile)
            mobile: workspace.mobile
            viewportWidth: workspace.viewportWidth
        }
    }
    Component {
        id: settingsPage
        SettingsPage {
            choices: workspaceController.settings
            backup: workspaceController.backup
            title: workspaceController.pageTitle(Page.Settings, workspace.mobile)
            subtitle: workspaceController.pageSubtitle(Page.Settings, false)
            account: workspace.account
            mobile: workspace.mobile
            viewportWidth: workspace.viewportWidth
        }
    }

    // Outside the page loaders: an open dialog outlives a change of layout.
    WorkspaceDialogs {
        controller: workspaceController
        account: workspace.account
    }

    MoreSheet {
        id: moreSheet
        entries: workspaceController.moreSheetEntries
        selectedPage: workspaceController.selectedPageIndex
        onChosen: page => workspaceController.selectTab(page)
    }

    // Account outcomes arrive after their page may be gone; the message still shows.
    Connections {
        target: workspace.account
        function onNotice(message) { workspaceController.snack(message); }
    }

    VarnSnackBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: workspace.mobile ? bottomBar.height + 12 : 24
        message: workspaceController.snackMessage
        serial: workspaceController.snackSerial
    }
}
