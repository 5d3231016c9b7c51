import QtQuick
import QtQuick.Dialogs
import Varn.Ui

// The Settings page: dark mode and the notebook's feel, the account and sync
// card, and the JSON export, saving and restoring of backups. The settings
// and backup controllers hold the rules.
Item {
    id: settings

    required property SettingsController choices
    required property BackupController backup
    required property string title
    required property string subtitle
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
                title: settings.title
                subtitle: settings.subtitle
            }

            Row {
                width: Math.min(parent.width, 720)
                spacing: 14
                VarnIcon {
                    name: "dark_mode"
                    size: 24
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    width: parent.width - 24 - darkSwitch.width - 28
                    anchors.verticalCenter: parent.verticalCenter
                    VarnText {
                        text: "Dark mode"
                        role: TextRole.Body
                        font.weight: Font.DemiBold
                        color: Theme.colors.onSurface
                    }
                    VarnText {
                        width: parent.width
                        text: "Use OLED black surfaces and adaptive colors."
                        role: TextRole.BodySmall
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                }
                VarnSwitch {
                    id: darkSwitch
                    objectName: "settings-dark-mode"
                    Accessible.name: "Dark mode"
                    checked: settings.choices ? settings.choices.darkMode : false
                    onToggled: settings.choices.setDarkMode(checked)
                }
            }

            Column {
                width: Math.min(parent.width, 720)
                spacing: settings.mobile ? 8 : 10

                VarnText {
                    text: "Notebook feel"
                    role: settings.mobile ? TextRole.TitleSmall : TextRole.TitleLarge
                    font.weight: Font.ExtraBold
                    color: Theme.colors.onSurface
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: settings.choices ? settings.choices.choices : []

                    // The wide page's segments or the narrow page's chip box.
                    Item {
                        id: choice
                        required property int index
                        required property settingsChoice modelData

                        width: parent.width
                        implicitHeight: settings.mobile ? chipBox.implicitHeight + 10 : segments.implicitHeight + 12

                        Row {
                            id: segments
                            visible: !settings.mobile
                            VarnText {
                                width: 140
                                height: 40
                                text: choice.modelData.label
                                role: TextRole.Body
                                font.weight: Font.Bold
                                color: Theme.colors.onSurface
                                verticalAlignment: Text.AlignVCenter
                            }
                            VarnSegmentedButton {
                                objectName: settings.mobile ? "" : "settings-choice-" + choice.modelData.key
                                segments: choice.modelData.options
                                currentIndex: choice.modelData.selected
                                onActivated: option => settings.choices.choose(choice.index, option)
                            }
                        }

                        Rectangle {
                            id: chipBox
                            objectName: "settings-mobile-choice-" + choice.modelData.label
                            visible: settings.mobile
                            width: parent.width
                            implicitHeight: chips.implicitHeight + 20
                            radius: 14
                            color: Theme.colors.surfaceContainer
                            border.width: 1
                            border.color: Theme.colors.divider

                            Column {
                                id: chips
                                x: 10
                                y: 10
                                width: parent.width - 20
                                spacing: 5
                                VarnText {
                                    text: choice.modelData.label
                                    role: TextRole.Body
                                    font.weight: Font.ExtraBold
                                    color: Theme.colors.onSurface
                                }
                                Flow {
                                    width: parent.width
                                    spacing: 7
                                    Repeater {
                                        model: choice.modelData.options
                                        VarnChip {
                                            required property int index
                                            required property string modelData
                                            objectName: settings.mobile
                                                        ? "settings-choice-" + choice.modelData.key + "-" + modelData : ""
                                            text: modelData
                                            checked: index === choice.modelData.selected
                                            onClicked: settings.choices.choose(choice.index, index)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                width: Math.min(parent.width, 720)
                height: 1
                color: Theme.colors.divider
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
            Rectangle {
                width: Math.min(parent.width, 720)
                height: 1
                color: Theme.colors.divider
            }

            Column {
                width: Math.min(parent.width, 720)
                spacing: 8
                VarnText {
                    text: "Data"
                    role: settings.mobile ? TextRole.TitleSmall : TextRole.TitleLarge
                    font.weight: Font.ExtraBold
                    color: Theme.colors.onSurface
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                VarnText {
                    width: parent.width
                    text: "SQLite remains the local source of truth. Account sync is optional."
                    role: TextRole.Body
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                    bottomPadding: 6
                }
                Flow {
                    width: parent.width
                    spacing: 8

                    VarnButton {
                        objectName: "settings-copy-export"
                        kind: "outlined"
                        iconName: "content_copy"
                        text: settings.choices && settings.choices.exporting ? "Copying…" : "Copy JSON export"
                        enabled: settings.choices !== null && !settings.choices.exporting
                        onClicked: settings.choices.copyExport()
                    }
                    VarnButton {
                        objectName: "settings-save-backup"
                        kind: "outlined"
                        iconName: "save"
                        text: settings.backup && settings.backup.saving ? "Saving backup…" : "Save backup…"
                        enabled: settings.backup !== null && !settings.backup.saving
                        onClicked: {
                            saveDialog.selectedFile = settings.backup.defaultFileUrl();
                            settings.backup.openFileDialog(saveDialog);
                        }
                    }
                    VarnButton {
                        objectName: "settings-restore-backup"
                        kind: "outlined"
                        iconName: "settings_backup_restore"
                        text: settings.backup && settings.backup.restoring ? "Restoring…" : "Restore from backup…"
                        enabled: settings.backup !== null && !settings.backup.restoring && !settings.backup.confirming
                        onClicked: settings.backup.openFileDialog(openDialog)
                    }
                }
            }
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "settings-save-backup-dialog"
        title: "Save backup"
        fileMode: FileDialog.SaveFile
        defaultSuffix: "json"
        nameFilters: ["Varn backup (*.json)"]
        onAccepted: settings.backup.saveBackup(selectedFile)
    }
    FileDialog {
        id: openDialog
        objectName: "settings-restore-backup-dialog"
        title: "Restore from backup"
        fileMode: FileDialog.OpenFile
        nameFilters: ["Varn backup (*.json)", "All files (*)"]
        onAccepted: settings.backup.openBackup(selectedFile)
    }
}
