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

    // A group of the board's menu actions, one entry each.
    component ActionGroup: Repeater {
        id: group

        property StickyboardController board
        property bool canPaste: false
        signal chosen(int action)

        delegate: Component {
            StickyMenuEntry {
                required property int modelData
                objectName: "sticky-menu-" + group.board.menuKey(modelData)
                text: group.board.menuLabel(modelData)
                hint: group.board.shortcutHint(modelData)
                enabled: modelData !== StickyboardController.Paste || group.canPaste
                onTriggered: group.chosen(modelData)
            }
        }
    }

    ActionGroup {
        board: menu.board
        canPaste: menu.canPaste
        model: board ? board.clipboardMenuActions : []
        onChosen: action => menu.choose(action)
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
    ActionGroup {
        board: menu.board
        model: board ? board.noteMenuActions : []
        onChosen: action => menu.choose(action)
    }
    StickyMenuEntry {
        objectName: "sticky-menu-status"
        text: menu.canPaste ? "Ready to paste" : "Clipboard empty"
        enabled: false
    }
}
