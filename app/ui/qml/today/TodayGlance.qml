pragma ComponentBehavior: Bound

import QtQuick
import Varn.Ui

// The glance card: the three counts, and on the normal hero the last journal's mood.
Rectangle {
    id: glance

    property TodayController today

    objectName: "today-glance"
    implicitHeight: body.implicitHeight + 2 * body.y
    radius: 19
    border.width: 1
    border.color: Theme.colors.divider
    color: Theme.darkMode ? Theme.colors.surfaceContainerHigh : Theme.colors.surface
    Accessible.role: Accessible.Grouping
    Accessible.name: "At a glance"

    Column {
        id: body
        x: 16
        y: glance.today && glance.today.compact ? 12 : 14
        width: parent.width - 2 * x

        Row {
            visible: glance.today !== null && glance.today.compact
            width: parent.width
            Repeater {
                model: glance.today ? glance.today.metrics : []
                delegate: TodayGlanceMetric {
                    required property todayMetric modelData
                    width: body.width / 3
                    compact: true
                    iconName: modelData.icon
                    value: modelData.value
                    label: modelData.compactLabel
                }
            }
        }
        Repeater {
            model: glance.today && !glance.today.compact ? glance.today.metrics : []
            delegate: TodayGlanceMetric {
                required property todayMetric modelData
                width: body.width
                iconName: modelData.icon
                value: modelData.value
                label: modelData.label
            }
        }
        Item {
            visible: glance.today !== null && !glance.today.compact && glance.today.hasLastJournal
            width: parent.width
            height: 20
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Theme.colors.divider
            }
        }
        Row {
            visible: glance.today !== null && !glance.today.compact && glance.today.hasLastJournal
            width: parent.width
            spacing: 8
            VarnText {
                id: lastEmoji
                anchors.verticalCenter: parent.verticalCenter
                text: glance.today ? glance.today.lastJournalEmoji : ""
                font.pixelSize: 22
            }
            VarnText {
                objectName: "today-last-journal"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - lastEmoji.width - parent.spacing
                text: glance.today ? glance.today.lastJournalLine : ""
                role: TextRole.Body
                color: Theme.colors.onSurface
                elide: Text.ElideRight
            }
        }
    }
}
