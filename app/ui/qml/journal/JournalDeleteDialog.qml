import QtQuick
import Varn.Ui

// "Delete journal entry?": asked when the journal controller asks for it, for
// the day it names; only "Delete" removes the entry.
VarnDialog {
    id: deletion

    property JournalController journal
    property string dayKey

    objectName: "journal-delete-dialog"
    title: "Delete journal entry?"

    Connections {
        target: deletion.journal
        function onDeletionRequested(key) {
            deletion.dayKey = key;
            deletion.open();
        }
    }

    contentItem: VarnText {
        text: deletion.journal && deletion.dayKey !== "" ? deletion.journal.deletionText(deletion.dayKey) : ""
        role: TextRole.Body
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }
    footer: Item {
        implicitHeight: deletionActions.implicitHeight + 24
        Row {
            id: deletionActions
            anchors.right: parent.right
            anchors.rightMargin: 24
            spacing: 8
            VarnButton {
                objectName: "journal-delete-cancel"
                kind: "text"
                text: "Cancel"
                onClicked: deletion.close()
            }
            VarnButton {
                objectName: "journal-delete-confirm"
                kind: "filled"
                text: "Delete"
                onClicked: {
                    deletion.close();
                    deletion.journal.deleteDay(deletion.dayKey);
                }
            }
        }
    }
}
