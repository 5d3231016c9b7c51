import QtQuick
import Varn.Ui

// The journal: the month calendar, the editor of the selected day and the
// history — three panes side by side on a wide page, stacked below 1050, and
// one scrolling column on a narrow window. The reading view and the deletion
// question are the workspace's, so they outlive a change of layout.
Item {
    id: page

    required property JournalController journal
    required property string title
    required property string subtitle
    property bool mobile: false
    property real viewportWidth: width
    readonly property bool threePanes: JournalLayout.threePanes(width)

    objectName: "page-" + Page.Journal

    Loader {
        anchors.fill: parent
        sourceComponent: page.mobile ? narrowPage : widePage
    }

    Component {
        id: widePage
        Flickable {
            objectName: "journal-reference-composition"
            contentHeight: wideColumn.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: wideColumn
                width: parent.width
                spacing: 22

                VarnV3PageHeader {
                    width: parent.width
                    viewportWidth: page.viewportWidth
                    title: page.title
                    subtitle: page.subtitle

                    VarnIconButton {
                        objectName: "journal-previous-month"
                        iconName: "chevron_left"
                        toolTip: "Previous month"
                        onClicked: page.journal.previousMonth()
                    }
                    VarnIconButton {
                        objectName: "journal-next-month"
                        iconName: "chevron_right"
                        toolTip: "Next month"
                        onClicked: page.journal.nextMonth()
                    }
                    VarnButton {
                        objectName: "journal-jump-today"
                        kind: "outlined"
                        text: "Today"
                        onClicked: page.journal.jumpToToday()
                    }
                }

                Grid {
                    width: parent.width
                    columns: page.threePanes ? 3 : 1
                    spacing: page.threePanes ? 20 : 16

                    VarnV3Surface {
                        objectName: "journal-main-calendar"
                        width: page.threePanes ? 260 : parent.width
                        height: page.threePanes ? 620 : implicitHeight
                        Column {
                            width: parent.width
                            spacing: 6
                            VarnText {
                                text: "Your month"
                                role: TextRole.Heading
                                font.weight: Font.Bold
                                color: Theme.colors.onSurface
                            }
                            VarnText {
                                text: page.journal ? page.journal.calendar.monthLabel : ""
                                role: TextRole.BodySmall
                                color: Theme.colors.onSurfaceVariant
                            }
                            JournalCalendar {
                                width: parent.width
                                model: page.journal ? page.journal.calendar : null
                                desktop: true
                                compact: !page.threePanes
                                Accessible.name: "Main journal calendar"
                                onDaySelected: key => page.journal.selectDayKey(key)
                            }
                            VarnV3StateCaption {
                                text: page.journal ? page.journal.calendarCaption : ""
                            }
                        }
                    }
                    VarnV3Surface {
                        objectName: "journal-v3-editor-pane"
                        width: page.threePanes ? parent.width - 260 - 247 - 40 : parent.width
                        height: page.threePanes ? 620 : implicitHeight
                        JournalEditor {
                            width: parent.width
                            journal: page.journal
                            paneHeight: page.threePanes ? parent.height : -1
                            viewHeight: page.height
                        }
                    }
                    JournalHistoryPane {
                        objectName: "journal-v3-history-pane"
                        width: page.threePanes ? 247 : parent.width
                        height: page.threePanes ? 620 : 360
                        model: page.journal ? page.journal.history : null
                        query: page.journal ? page.journal.query : ""
                        filterEmoji: page.journal ? page.journal.moodEmoji : ""
                        filterLabel: page.journal ? page.journal.moodLabel : ""
                        onQueryEdited: text => page.journal.setQuery(text)
                        onFilterToggled: page.journal.toggleMoodFilter()
                        onEntryOpened: row => page.journal.openDetail(row)
                        onDeleteRequested: row => page.journal.askToDelete(page.journal.dayKeyAt(row))
                    }
                }
            }
        }
    }

    Component {
        id: narrowPage
        Flickable {
            id: narrowFlickable
            objectName: "journal-mobile-layout"
            contentHeight: narrowColumn.implicitHeight + 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: narrowColumn
                width: parent.width
                spacing: 14

                VarnV3PageHeader {
                    width: parent.width
                    viewportWidth: page.viewportWidth
                    title: page.title
                    subtitle: page.subtitle
                }
                Row {
                    objectName: "journal-mobile-month-controls"
                    width: parent.width
                    spacing: 4
                    VarnIconButton {
                        id: previous
                        objectName: "journal-mobile-previous-month"
                        iconName: "chevron_left"
                        toolTip: "Previous month"
                        onClicked: page.journal.previousMonth()
                    }
                    VarnText {
                        width: parent.width - previous.width - next.width - today.width - 12
                        height: previous.height
                        text: page.journal ? page.journal.calendar.monthLabel : ""
                        role: TextRole.Heading
                        color: Theme.colors.onSurface
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    VarnIconButton {
                        id: next
                        objectName: "journal-mobile-next-month"
                        iconName: "chevron_right"
                        toolTip: "Next month"
                        onClicked: page.journal.nextMonth()
                    }
                    VarnButton {
                        id: today
                        objectName: "journal-mobile-today"
                        kind: "outlined"
                        text: "Today"
                        onClicked: page.journal.jumpToToday()
                    }
                }
                JournalCalendar {
                    objectName: "journal-mobile-calendar"
                    width: parent.width
                    model: page.journal ? page.journal.calendar : null
                    Accessible.name: "Journal calendar"
                    onDaySelected: key => page.journal.selectDayKey(key)
                }
                MobileSurface {
                    width: parent.width
                    JournalEditor {
                        width: parent.width
                        journal: page.journal
                        viewHeight: page.height
                    }
                }
                JournalHistorySection {
                    width: parent.width
                    model: page.journal ? page.journal.history : null
                    query: page.journal ? page.journal.query : ""
                    scrollView: narrowFlickable
                    filterEmoji: page.journal ? page.journal.moodEmoji : ""
                    filterLabel: page.journal ? page.journal.moodLabel : ""
                    onQueryEdited: text => page.journal.setQuery(text)
                    onFilterToggled: page.journal.toggleMoodFilter()
                    onEntryOpened: row => page.journal.openDetail(row)
                    onDeleteRequested: row => page.journal.askToDelete(page.journal.dayKeyAt(row))
                }
            }
        }
    }
}
