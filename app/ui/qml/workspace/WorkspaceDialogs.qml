import QtQuick
import Varn.Ui

// The dialogs of every page, kept by the frame rather than by a page: a page
// is made anew when the window crosses the narrow breakpoint, and an open
// dialog with whatever was typed in it outlives that. Each dialog opens when
// its page's controller asks for it.
Item {
    id: dialogs

    property WorkspaceController controller
    // Null where the application has no backend client.
    property AccountController account: null

    TaskEditorDialog {
        board: dialogs.controller ? dialogs.controller.board : null
    }
    AddMemoryDialog {
        today: dialogs.controller ? dialogs.controller.today : null
    }
    WeeklyResetDialog {
        today: dialogs.controller ? dialogs.controller.today : null
    }
    BrainNodeEditorDialog {
        brain: dialogs.controller ? dialogs.controller.brain : null
    }
    NotebookPageDialog {
        notebook: dialogs.controller ? dialogs.controller.notebook : null
    }
    NotebookDeleteDialog {
        notebook: dialogs.controller ? dialogs.controller.notebook : null
    }
    NewCollectionDialog {
        collections: dialogs.controller ? dialogs.controller.collections : null
    }
    LinkItemDialog {
        collections: dialogs.controller ? dialogs.controller.collections : null
    }
    JournalHistoryDetail {
        id: journalDetail
        // Read only here: the photos neither open nor go.
        photoDelegate: JournalThumbnail {
            size: 112
            removable: false
        }
    }
    Connections {
        target: dialogs.controller ? dialogs.controller.journal : null
        function onDetailRequested(detail) { journalDetail.show(detail); }
    }
    JournalDeleteDialog {
        journal: dialogs.controller ? dialogs.controller.journal : null
    }
    BackupRestoreDialog {
        backup: dialogs.controller ? dialogs.controller.backup : null
    }
    VarnAuthDialog {
        account: dialogs.account
    }
    AccountDeletionDialog {
        account: dialogs.account
    }
}
