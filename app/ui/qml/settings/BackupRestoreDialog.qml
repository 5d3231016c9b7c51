import QtQuick
import Varn.Ui

// Shows what a checked backup holds and asks before it replaces the
// notebook; dismissing it counts as no. It is open while the backup
// controller waits for the answer, and the controller decides.
VarnDialog {
    id: dialog

    property BackupController backup

    objectName: "settings-restore-dialog"
    title: backup ? backup.confirmationTitle : ""
    // After "Replace" nothing waits any more, so this cancels nothing.
    onClosed: if (backup) backup.cancelRestore()

    Connections {
        target: dialog.backup
        function onPendingChanged() {
            if (dialog.backup.confirming)
                dialog.open();
            else
                dialog.close();
        }
    }

    contentItem: Column {
        spacing: 10

        VarnText {
            objectName: "settings-restore-made-at"
            width: parent.width
            text: dialog.backup ? dialog.backup.pendingMadeAt : ""
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Column {
            objectName: "settings-restore-contents"
            width: parent.width
            spacing: 2
            Accessible.role: Accessible.List
            Accessible.name: "What the backup holds"
            Repeater {
                model: dialog.backup ? dialog.backup.pendingContents : []
                VarnText {
                    required property string modelData
                    text: "• " + modelData
                    role: TextRole.Body
                    color: Theme.colors.onSurface
                }
            }
        }
        VarnText {
            objectName: "settings-restore-missing-photos"
            width: parent.width
            visible: text !== ""
            text: dialog.backup ? dialog.backup.pendingMissingPhotos : ""
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        VarnText {
            objectName: "settings-restore-warning"
            width: parent.width
            text: dialog.backup ? dialog.backup.pendingWarning : ""
            role: TextRole.Body
            font.weight: Font.DemiBold
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 24
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 24
            spacing: 8

            VarnButton {
                objectName: "settings-restore-cancel"
                kind: "text"
                text: "Cancel"
                onClicked: dialog.close()
            }
            VarnButton {
                objectName: "settings-restore-confirm"
                kind: "filled"
                text: dialog.backup ? dialog.backup.confirmActionLabel : ""
                onClicked: dialog.backup.confirmRestore()
            }
        }
    }
}
