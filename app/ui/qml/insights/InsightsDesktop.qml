import QtQuick
import Varn.Ui

// The wide Insights page: the header and five cards, in two columns from a
// content width of 1100 and in one column below it (the controller decides).
Flickable {
    id: desktop

    property string title
    property string subtitle
    property InsightsController insights
    property real viewportWidth: width
    readonly property insightsArrangement arrangement: insights.arrangement(DesignKit.contentWidth(viewportWidth))
    readonly property real gap: arrangement.gap

    objectName: "insights-reference-composition"
    contentHeight: column.implicitHeight + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: desktop.width

        VarnV3PageHeader {
            width: parent.width
            viewportWidth: desktop.viewportWidth
            title: desktop.title
            subtitle: desktop.subtitle

            // Names the time window, which is always all data.
            VarnButton {
                objectName: "insights-all-time"
                kind: "outlined"
                iconName: "calendar_today"
                text: "All time"
                enabled: false
            }
        }
        Item { width: 1; height: 22 }

        // Two columns.
        Column {
            visible: desktop.arrangement.twoColumns
            width: parent.width
            spacing: desktop.gap

            Row {
                width: parent.width
                height: desktop.arrangement.summaryHeight
                spacing: desktop.gap
                readonly property real shares: desktop.arrangement.summaryFlex + desktop.arrangement.moodSummaryFlex
                Loader {
                    active: desktop.arrangement.twoColumns
                    width: (parent.width - parent.spacing) * desktop.arrangement.summaryFlex / Math.max(parent.shares, 1)
                    height: parent.height
                    sourceComponent: summaryCard
                }
                Loader {
                    active: desktop.arrangement.twoColumns
                    width: (parent.width - parent.spacing) * desktop.arrangement.moodSummaryFlex / Math.max(parent.shares, 1)
                    height: parent.height
                    sourceComponent: moodCard
                }
            }
            Loader {
                active: desktop.arrangement.twoColumns
                width: parent.width
                height: desktop.arrangement.workspaceHeight
                sourceComponent: workspaceCard
            }
            Row {
                width: parent.width
                height: desktop.arrangement.commonMoodHeight
                spacing: desktop.gap
                Loader {
                    active: desktop.arrangement.twoColumns
                    width: (parent.width - parent.spacing) / 2
                    height: parent.height
                    sourceComponent: commonMoodCard
                }
                Loader {
                    active: desktop.arrangement.twoColumns
                    width: (parent.width - parent.spacing) / 2
                    height: parent.height
                    sourceComponent: notesCard
                }
            }
        }

        // One column.
        Column {
            visible: !desktop.arrangement.twoColumns
            width: parent.width
            spacing: desktop.gap

            Repeater {
                model: [
                    { card: summaryCard, height: desktop.arrangement.summaryHeight },
                    { card: moodCard, height: desktop.arrangement.moodSummaryHeight },
                    { card: workspaceCard, height: desktop.arrangement.workspaceHeight },
                    { card: commonMoodCard, height: desktop.arrangement.commonMoodHeight },
                    { card: notesCard, height: desktop.arrangement.notesCollectedHeight }
                ]
                Loader {
                    required property var modelData
                    active: !desktop.arrangement.twoColumns
                    width: parent.width
                    height: modelData.height
                    sourceComponent: modelData.card
                }
            }
        }

        Item { width: 1; height: desktop.gap }
        TipBanner {
            width: parent.width
            iconName: "auto_awesome"
            text: "Write regularly to see clearer patterns over time."
        }
    }

    Component {
        id: summaryCard
        VarnV3Surface {
            objectName: "insights-v3-growth-hero"
            padding: 22
            Column {
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                VarnText {
                    width: parent.width
                    text: "A useful read on your week"
                    role: TextRole.HeadlineSmall
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 8 }
                VarnText {
                    objectName: "insights-v3-real-summary"
                    width: parent.width
                    text: desktop.insights.summaryLine
                    role: TextRole.BodySmall
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                Item { width: 1; height: 18 }
                VarnText {
                    objectName: "insights-v3-headline"
                    width: parent.width
                    text: desktop.insights.headline
                    role: TextRole.Heading
                    font.weight: Font.DemiBold
                    lineHeight: 1.25
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    Component {
        id: moodCard
        VarnV3Surface {
            objectName: "insights-v3-mood-summary"
            fill: desktop.insights.moodSummaryFill
            padding: 20
            Column {
                width: parent.width
                VarnText {
                    text: "Journal mood summary"
                    role: TextRole.Title
                    color: Theme.colors.onSurface
                }
                Item { width: 1; height: 4 }
                VarnText {
                    text: "Based on your recent journal entries."
                    role: TextRole.Caption
                    color: Theme.colors.onSurfaceVariant
                }
                Item { width: 1; height: 16 }
                Repeater {
                    model: desktop.insights.moodBars
                    InsightsMoodRow {
                        required property insightMoodBar modelData
                        objectName: "insights-mood-bar-" + modelData.mood
                        width: parent.width
                        bar: modelData
                    }
                }
            }
            TipBanner {
                objectName: "insights-mood-tip"
                anchors.bottom: parent.bottom
                iconName: "local_florist"
                text: desktop.insights.moodTip
            }
        }
    }
    Component {
        id: workspaceCard
        VarnV3Surface {
            objectName: "insights-v3-workspace"
            padding: 20
            Column {
                id: workspaceText
                width: parent.width
                Item {
                    width: parent.width
                    height: Math.max(titles.implicitHeight, entries.implicitHeight)
                    Column {
                        id: titles
                        width: parent.width - entries.implicitWidth - 12
                        spacing: 3
                        VarnText {
                            text: "Current workspace"
                            role: TextRole.Title
                            color: Theme.colors.onSurface
                        }
                        VarnText {
                            width: parent.width
                            text: "A quiet snapshot of your thoughts and progress."
                            role: TextRole.Caption
                            color: Theme.colors.onSurfaceVariant
                            elide: Text.ElideRight
                        }
                    }
                    VarnText {
                        id: entries
                        anchors.right: parent.right
                        text: desktop.insights.entriesLine
                        role: TextRole.Caption
                        color: Theme.colors.onSurfaceVariant
                    }
                }
                Item { width: 1; height: 8; visible: categories.visible }
                Flow {
                    id: categories
                    objectName: "insights-categories"
                    visible: desktop.insights.categoryLabels.length > 0
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: desktop.insights.categoryLabels
                        VarnText {
                            required property string modelData
                            text: modelData
                            role: TextRole.Caption
                            color: Theme.colors.onSurfaceVariant
                        }
                    }
                }
                Item { width: 1; height: 4; visible: tasksSteps.visible }
                VarnText {
                    id: tasksSteps
                    objectName: "insights-tasks-steps"
                    visible: desktop.insights.tasksStepsLine !== ""
                    text: desktop.insights.tasksStepsLine
                    role: TextRole.Caption
                    color: Theme.colors.onSurfaceVariant
                }
                Item { width: 1; height: 10 }
            }
            Row {
                id: metricRow
                anchors.top: workspaceText.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                spacing: 14
                Repeater {
                    model: desktop.insights.metrics
                    InsightsMetricTile {
                        required property insightMetric modelData
                        width: (metricRow.width - 3 * metricRow.spacing) / 4
                        height: metricRow.height
                        metric: modelData
                    }
                }
            }
        }
    }
    Component {
        id: commonMoodCard
        VarnV3Surface {
            objectName: "insights-v3-common-mood"
            fill: desktop.insights.commonMoodFill
            Column {
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                VarnText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Most common mood"
                    role: TextRole.Heading
                    font.weight: Font.Bold
                    color: Theme.colors.onSurface
                }
                Item { width: 1; height: 10 }
                VarnText {
                    objectName: "insights-emoji-visuals"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: desktop.insights.commonMoodEmoji
                    font.pixelSize: 48
                }
                VarnText {
                    objectName: "insights-common-mood-label"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: desktop.insights.commonMoodLabel
                    role: TextRole.TitleSmall
                    color: Theme.colors.onSurface
                }
            }
        }
    }
    Component {
        id: notesCard
        VarnV3Surface {
            objectName: "insights-v3-notes-collected"
            fill: desktop.insights.notesCollectedFill
            Column {
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                VarnText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Notes collected"
                    role: TextRole.Heading
                    font.weight: Font.Bold
                    color: Theme.colors.onSurface
                }
                Item { width: 1; height: 10 }
                VarnIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "sticky_note_2"
                    size: 46
                    color: Theme.colors.primary
                }
                VarnText {
                    objectName: "insights-notes-collected-count"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: desktop.insights.notesCollected
                    role: TextRole.Headline
                    color: Theme.colors.onSurface
                }
            }
        }
    }
}
