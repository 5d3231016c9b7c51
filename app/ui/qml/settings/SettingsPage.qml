import QtQuick
import Varn.Ui

// The Settings page: the account and sync card, and an honest note for the
// appearance choices and the export that have not arrived yet.
Item {
    id: settings

    property WorkspaceController controller
    property AccountController account
    property bool mobile: false
    property real viewportWidth: width

    objectName: "page-" + Page.Settings

    Flickable {
        objectName: settings.mobile ? "settings-mobile-layout" : "notebook-personalization-settings"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: settings.width
            spacing: settings.mobile ? 14 : 24

            VarnV3PageHeader {
                width: parent.width
                viewportWidth: settings.viewportWidth
                title: settings.controller ? settings.controller.pageTitle(Page.Settings, settings.mobile) : ""
                subtitle: settings.controller ? settings.controller.pageSubtitle(Page.Settings, false) : ""
            }
            // Only where the application has a backend client.
            Loader {
                width: Math.min(parent.width, 720)
                active: settings.account !== null
                visible: active
                sourceComponent: SyncSettingsCard {
                    account: settings.account
                }
            }
            VarnV3EmptyState {
                objectName: "coming-soon"
                width: Math.min(parent.width, 520)
                title: "More settings coming soon"
                message: "Dark mode, the notebook's feel and the JSON export are being built. Your notebook keeps "
                         + "its look meanwhile."
                iconName: "construction"
            }
        }
    }
}
