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

    component ActionEntry: StickyMenuEntry {
        required property int modelData
        objectName: "sticky-menu-" + menu.board.menuKey(modelData)
        text: menu.board.menuLabel(modelData)
        hint: menu.board.shortcutHint(modelData)
        enabled: modelData !== StickyboardController.Paste || menu.canPaste
        onTriggered: menu.choose(modelData)
    }

    Repeater {
        model: menu.board ? menu.board.clipboardMenuActions : []
        delegate: ActionEntry {}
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
    Repeater {
        model: menu.board ? menu.board.noteMenuActions : []
        delegate: ActionEntry {}
    }
    StickyMenuEntry {
        objectName: "sticky-menu-status"
        text: menu.canPaste ? "Ready to paste" : "Clipboard empty"
        enabled: false
    }
}
