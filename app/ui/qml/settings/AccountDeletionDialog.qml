import QtQuick
import Varn.Ui

// Asks before the account goes, when the account controller asks for it;
// dismissing it counts as no.
VarnDialog {
    id: dialog

    property AccountController account

    objectName: "varn-delete-account-dialog"
    title: "Delete Varn account?"

    Connections {
        target: dialog.account
        function onDeletionRequested() { dialog.open(); }
    }

    contentItem: VarnText {
        text: "This permanently deletes your Varn Sync account, cloud notebook data, and synced attachments. "
              + "Local Varn data stays on this device. This cannot be undone."
        role: TextRole.Body
        color: Theme.colors.onSurface
        wrapMode: Text.Wrap
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 24
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 24
            spacing: 8

            VarnButton {
                objectName: "varn-delete-account-cancel"
                kind: "text"
                text: "Cancel"
                onClicked: dialog.close()
            }
            VarnButton {
                objectName: "varn-delete-account-confirm"
                kind: "filled"
                text: "Delete account"
                onClicked: {
                    dialog.close();
                    dialog.account.deleteAccount();
                }
            }
        }
    }
}
