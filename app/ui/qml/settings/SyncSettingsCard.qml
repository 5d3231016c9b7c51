import QtQuick
import Varn.Ui

// The account and sync card: who is signed in and how sync is doing, and the
// account actions for that state.
Rectangle {
    id: card

    property AccountController account

    objectName: "varn-sync-settings"
    implicitHeight: column.implicitHeight + 2 * 20
    radius: 16
    color: Theme.colors.surfaceContainer
    border.width: 1
    border.color: Theme.colors.divider

    Column {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 0

        VarnText {
            width: parent.width
            text: "Varn Sync"
            role: TextRole.TitleLarge
            font.weight: Font.ExtraBold
            color: Theme.colors.onSurface
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        VarnText {
            objectName: "varn-sync-primary-line"
            width: parent.width
            topPadding: 6
            text: card.account ? card.account.primaryLine : ""
            role: TextRole.Body
            color: Theme.colors.onSurface
            wrapMode: Text.WrapAnywhere
        }
        VarnText {
            objectName: "varn-sync-status-line"
            width: parent.width
            visible: text !== ""
            topPadding: 3
            text: card.account ? card.account.secondaryLine : ""
            role: TextRole.BodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        VarnText {
            objectName: "varn-sync-session-notice"
            width: parent.width
            visible: text !== ""
            topPadding: 8
            text: card.account ? card.account.sessionNotice : ""
            role: TextRole.BodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        VarnText {
            objectName: "varn-sync-not-configured"
            width: parent.width
            visible: card.account !== null && !card.account.configured
            topPadding: 8
            text: "This build of Varn has no sync service set up, so accounts are not available."
            role: TextRole.BodySmall
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 12 }
        Flow {
            width: parent.width
            spacing: 8
            visible: card.account !== null && card.account.configured

            VarnButton {
                objectName: "varn-sync-create-account"
                visible: !card.account.signedIn
                kind: "outlined"
                iconName: "person_add"
                text: "Create account"
                onClicked: card.account.openAuthDialog(true)
            }
            VarnButton {
                objectName: "varn-sync-sign-in"
                visible: !card.account.signedIn
                kind: "filled"
                iconName: "person"
                text: "Sign in"
                onClicked: card.account.openAuthDialog(false)
            }
            VarnButton {
                objectName: "varn-sync-now"
                visible: card.account.signedIn
                kind: "filled"
                iconName: "sync"
                text: "Sync now"
                enabled: card.account.canSyncNow
                onClicked: card.account.syncNow()
            }
            VarnButton {
                objectName: "varn-sync-sign-out"
                visible: card.account.signedIn
                kind: "text"
                text: "Sign out"
                onClicked: card.account.signOut()
            }
            VarnButton {
                objectName: "varn-sync-delete-account"
                visible: card.account.signedIn
                kind: "text"
                text: "Delete account"
                onClicked: card.account.askToDeleteAccount()
            }
        }
    }
}
