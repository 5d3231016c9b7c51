import QtQuick
import Varn.Ui

// Shows what a checked backup holds and asks before it replaces the
// notebook; dismissing it counts as no. The backup controller decides.
VarnDialog {
    id: dialog

    property BackupController backup
    property bool answered: false

    objectName: "settings-restore-dialog"
    title: backup ? backup.confirmationTitle : ""
    onAboutToShow: answered = false
    onClosed: {
        if (!answered && backup)
            backup.cancelRestore();
    }

    contentItem: Column {
        spacing: 10

        VarnText {
            objectName: "settings-restore-made-at"
            width: parent.width
            text: dialog.backup ? dialog.backup.pendingMadeAt : ""
            font.family: Theme.interfaceFont
            font.pixelSize: 14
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
                    font.family: Theme.interfaceFont
                    font.pixelSize: 14
                    color: Theme.colors.onSurface
                }
            }
        }
        VarnText {
            objectName: "settings-restore-missing-photos"
            width: parent.width
            visible: text !== ""
            text: dialog.backup ? dialog.backup.pendingMissingPhotos : ""
            font.family: Theme.interfaceFont
            font.pixelSize: 14
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        VarnText {
            objectName: "settings-restore-warning"
            width: parent.width
            text: dialog.backup ? dialog.backup.pendingWarning : ""
            font.family: Theme.interfaceFont
            font.pixelSize: 14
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
                onClicked: {
                    dialog.answered = true;
                    dialog.close();
                    dialog.backup.confirmRestore();
                }
            }
        }
    }
}
