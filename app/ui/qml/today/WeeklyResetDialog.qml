pragma ComponentBehavior: Bound

import QtQuick
import Varn.Ui

// "Weekly reset": the counts and the first unfinished notes as they were when
// it opened, each of which can be archived.
VarnDialog {
    id: dialog

    property TodayController today

    objectName: "weekly-reset-dialog"
    title: "Weekly reset"
    width: Math.min(parent ? parent.width - 32 : 568, 520 + leftPadding + rightPadding)

    Connections {
        target: dialog.today
        function onWeeklyResetRequested() { dialog.open(); }
    }

    contentItem: Flickable {
        id: scroller
        implicitHeight: form.implicitHeight
        contentHeight: form.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: form
            width: scroller.width

            VarnText {
                width: parent.width
                text: "A gentle pause, only when you want it."
                role: TextRole.Body
                font.weight: Font.Bold
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 16 }
            Repeater {
                model: dialog.today ? dialog.today.weeklyResetLines : []
                delegate: VarnText {
                    required property string modelData
                    required property int index
                    objectName: "weekly-reset-line-" + index
                    width: form.width
                    text: modelData
                    role: TextRole.Body
                    color: Theme.colors.onSurface
                }
            }
            Item { width: 1; height: 18 }
            VarnText {
                width: parent.width
                text: "What deserves to come with you into next week?"
                role: TextRole.BodyLarge
                color: Theme.colors.onSurface
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 12 }
            Repeater {
                model: dialog.today ? dialog.today.weeklyResetNotes : []
                delegate: TodayEntry {
                    id: row
                    required property todayNote modelData
                    width: form.width
                    emoji: modelData.emoji
                    title: modelData.text
                    titleLines: 1
                    VarnButton {
                        objectName: "weekly-reset-archive-" + row.modelData.id
                        kind: "text"
                        text: "Archive"
                        Accessible.name: "Archive " + row.modelData.text
                        onClicked: {
                            dialog.close();
                            dialog.today.archiveFromWeeklyReset(row.modelData.id);
                        }
                    }
                }
            }
        }
    }

    footer: Row {
        leftPadding: 24
        rightPadding: 24
        bottomPadding: 20
        layoutDirection: Qt.RightToLeft
        VarnButton {
            objectName: "weekly-reset-close"
            text: "Close page"
            onClicked: dialog.close()
        }
    }
}
