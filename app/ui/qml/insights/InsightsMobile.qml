import QtQuick
import Varn.Ui

// The narrow Insights page: one scrolling column of small panels.
Flickable {
    id: mobile

    property string title
    property string subtitle
    property InsightsController insights
    property real viewportWidth: width

    objectName: "insights-mobile-layout"
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    Column {
        id: column
        width: mobile.width
        spacing: 12

        VarnV3PageHeader {
            width: parent.width
            viewportWidth: mobile.viewportWidth
            title: mobile.title
            subtitle: mobile.subtitle
        }
        Item { width: 1; height: 2 }

        MobileSurface {
            objectName: "insights-mobile-mood-summary"
            width: parent.width
            Column {
                width: parent.width
                VarnText {
                    text: "Journal mood summary"
                    role: TextRole.HeadingLarge
                    color: Theme.colors.onSurface
                }
                Item { width: 1; height: 4 }
                VarnText {
                    text: "Based on your recent journal entries."
                    role: TextRole.Body
                    color: Theme.colors.onSurfaceVariant
                }
                Item { width: 1; height: 14 }
                Repeater {
                    model: mobile.insights.moodBars
                    InsightsMoodRow {
                        required property insightMoodBar modelData
                        objectName: "insights-mobile-mood-bar-" + modelData.mood
                        width: parent.width
                        bar: modelData
                        mobile: true
                    }
                }
            }
        }

        MobileSurface {
            objectName: "insights-mobile-workspace"
            width: parent.width
            Column {
                width: parent.width
                VarnText {
                    text: "Current workspace"
                    role: TextRole.HeadingLarge
                    color: Theme.colors.onSurface
                }
                Item { width: 1; height: 4 }
                VarnText {
                    text: mobile.insights.entriesLine
                    role: TextRole.Body
                    color: Theme.colors.onSurfaceVariant
                }
                Item { width: 1; height: 12 }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: mobile.insights.mobileTiles
                        Rectangle {
                            id: tile
                            required property insightMetric modelData
                            width: 142
                            implicitHeight: tileText.implicitHeight + 24
                            radius: 12
                            color: Theme.colors.surfaceContainerHigh
                            Accessible.role: Accessible.StaticText
                            Accessible.name: modelData.label + ", " + modelData.value
                            Column {
                                id: tileText
                                x: 12
                                y: 12
                                width: parent.width - 24
                                VarnText {
                                    text: tile.modelData.value
                                    role: TextRole.Figure
                                    color: Theme.colors.onSurface
                                }
                                VarnText {
                                    width: parent.width
                                    text: tile.modelData.label
                                    role: TextRole.Caption
                                    color: Theme.colors.onSurfaceVariant
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                            }
                        }
                    }
                }
            }
        }

        MobileSurface {
            objectName: "insights-mobile-common-mood"
            width: parent.width
            Row {
                width: parent.width
                spacing: 12
                VarnText {
                    id: moodEmoji
                    text: mobile.insights.commonMoodEmoji
                    font.pixelSize: 42
                }
                VarnText {
                    anchors.verticalCenter: moodEmoji.verticalCenter
                    width: parent.width - moodEmoji.width - 12
                    text: mobile.insights.mobileCommonMoodText
                    role: TextRole.Heading
                    font.weight: Font.Bold
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                }
            }
        }

        WarmBanner {
            width: parent.width
            iconName: "auto_awesome"
            text: "Write regularly to see clearer patterns over time."
        }
    }
}
