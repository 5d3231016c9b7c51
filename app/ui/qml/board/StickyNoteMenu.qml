import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A note's actions with their shortcuts, and whether a paste is possible.
VarnMenu {
    id: menu

    property StickyboardController board
    property string noteId
    property bool canPaste: false

    objectName: "sticky-note-menu"
    parent: T.Overlay.overlay

    function show(id, anchor, pasteAvailable) {
        noteId = id;
        canPaste = pasteAvailable;
        const window = T.Overlay.overlay;
        const place = board.menuPosition(anchor, Qt.size(window.width, window.height),
                                         Qt.size(implicitWidth, implicitHeight));
        x = place.x;
        y = place.y;
        open();
    }

    function choose(action) {
        const id = noteId;
        close();
        board.chooseMenuAction(id, action);
    }

    StickyMenuEntry {
        objectName: "sticky-menu-duplicate"
        text: "Duplicate"
        hint: menu.board ? menu.board.shortcutHint("duplicate") : ""
        onTriggered: menu.choose("duplicate")
    }
    StickyMenuEntry {
        objectName: "sticky-menu-copy"
        text: "Copy"
        hint: menu.board ? menu.board.shortcutHint("copy") : ""
        onTriggered: menu.choose("copy")
    }
    StickyMenuEntry {
        objectName: "sticky-menu-cut"
        text: "Cut"
        hint: menu.board ? menu.board.shortcutHint("cut") : ""
        onTriggered: menu.choose("cut")
    }
    StickyMenuEntry {
        objectName: "sticky-menu-paste"
        text: "Paste"
        hint: menu.board ? menu.board.shortcutHint("paste") : ""
        enabled: menu.canPaste
        onTriggered: menu.choose("paste")
    }
    T.MenuSeparator {
        implicitHeight: 16
        contentItem: Item {
            implicitHeight: 16
            Rectangle {
                width: parent.width
                height: 1
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.colors.divider
            }
        }
    }
    StickyMenuEntry {
        objectName: "sticky-menu-edit"
        text: "Edit"
        onTriggered: menu.choose("edit")
    }
    StickyMenuEntry {
        objectName: "sticky-menu-archive"
        text: "Archive"
        onTriggered: menu.choose("archive")
    }
    StickyMenuEntry {
        objectName: "sticky-menu-status"
        text: menu.canPaste ? "Ready to paste" : "Clipboard empty"
        enabled: false
    }
}
