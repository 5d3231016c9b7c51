import QtQuick
import Varn.Ui

// The sticky board page: the free canvas on wide windows, the touch board on
// narrow ones, and the note menu both of them open. The task editor is the
// workspace's, so it outlives a change of layout.
Item {
    id: page

    required property StickyboardController board
    required property string title
    required property string subtitle
    property bool mobile: false
    property real viewportWidth: width

    objectName: "page-" + Page.Stickyboard

    Loader {
        id: boardLoader
        anchors.fill: parent
        focus: true
        sourceComponent: page.mobile ? touchBoard : canvasBoard
    }

    // The board's keys work again as soon as a dialog or menu is gone.
    function focusBoard() {
        // Only the desktop board takes the keyboard.
        const desktop = boardLoader.item as DesktopStickyboard;
        if (desktop)
            desktop.focusBoard();
    }

    Component {
        id: canvasBoard
        DesktopStickyboard {
            board: page.board
            title: page.title
            subtitle: page.subtitle
            viewportWidth: page.viewportWidth
        }
    }

    Component {
        id: touchBoard
        MobileStickyboard {
            board: page.board
        }
    }

    StickyNoteMenu {
        id: noteMenu
        board: page.board
        onClosed: page.focusBoard()
    }

    Connections {
        target: page.board
        function onEditorClosed() { page.focusBoard(); }
        function onMenuRequested(noteId, anchor, canPaste) { noteMenu.show(noteId, anchor, canPaste); }
    }
}
