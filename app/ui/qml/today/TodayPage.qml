pragma ComponentBehavior: Bound

import QtQuick
import Varn.Ui

// The Today page: the hero, quick actions, the notes on the board, recent
// pages, a prompt and the memory jar, in one scrolling column.
Item {
    id: page

    required property TodayController today
    // The writing style's font.
    property bool mobile: false
    property real viewportWidth: width

    objectName: "page-" + Page.Today

    Binding {
        target: page.today
        property: "windowSize"
        value: page.Window.window ? Qt.size(page.Window.window.width, page.Window.window.height) : Qt.size(0, 0)
        when: page.today !== null && page.Window.window !== null
    }

    Flickable {
        objectName: "today-notebook-page"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            width: parent.width

            TodayHero {
                width: parent.width
                today: page.today
                onWeeklyResetRequested: page.today.openWeeklyReset()
            }
            Item { width: 1; height: 18 }
            Flow {
                width: parent.width
                spacing: 10
                VarnButton {
                    objectName: "today-quick-note"
                    iconName: "add"
                    text: "Note"
                    onClicked: page.today.newNote()
                }
                VarnButton {
                    objectName: "today-quick-journal"
                    kind: "outlined"
                    iconName: "edit_note"
                    text: "Journal"
                    onClicked: page.today.openJournal()
                }
                VarnButton {
                    objectName: "today-quick-brain"
                    kind: "outlined"
                    iconName: "bubble_chart"
                    text: "Brain dump"
                    onClicked: page.today.startBrainDump()
                }
            }
            Item { width: 1; height: 22 }
            ResponsivePair {
                width: parent.width
                first: NotebookPanel {
                    objectName: "today-on-your-page"
                    title: "On your page"
                    iconName: "push_pin"
                    VarnText {
                        visible: page.today !== null && page.today.pageNotes.length === 0
                        width: parent.width
                        text: page.today ? page.today.quietLine : ""
                        role: TextRole.Body
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    Repeater {
                        model: page.today ? page.today.pageNotes : []
                        delegate: TodayEntry {
                            required property todayNote modelData
                            objectName: "today-note-" + modelData.id
                            width: parent ? parent.width : 0
                            emoji: modelData.emoji
                            title: modelData.text
                            tappable: true
                            onTapped: page.today.openNote(modelData.id)
                        }
                    }
                }
                second: NotebookPanel {
                    objectName: "today-recent-pages"
                    title: "Recent pages"
                    iconName: "history"
                    TodaySnippet {
                        objectName: "today-snippet-brain"
                        width: parent.width
                        title: "Brain dump"
                        text: page.today ? page.today.brainSnippet : ""
                        onTapped: page.today.openBrainDump()
                    }
                    TodaySnippet {
                        objectName: "today-snippet-journal"
                        width: parent.width
                        title: "Journal"
                        text: page.today ? page.today.journalSnippet : ""
                        onTapped: page.today.openLatestJournal()
                    }
                }
            }
            Item { width: 1; height: 18 }
            ResponsivePair {
                width: parent.width
                first: NotebookPanel {
                    title: "A gentle prompt"
                    iconName: "edit"
                    VarnText {
                        width: parent.width
                        text: page.today ? page.today.prompt : ""
                        role: TextRole.BodyLarge
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                    }
                }
                second: NotebookPanel {
                    objectName: "today-memory-jar"
                    title: "Memory jar"
                    iconName: "auto_awesome"
                    VarnText {
                        objectName: "today-memory-empty"
                        visible: page.today !== null && !page.today.hasMemory
                        width: parent.width
                        text: page.today ? page.today.emptyJarLine : ""
                        role: TextRole.Body
                        color: Theme.colors.onSurfaceVariant
                        wrapMode: Text.Wrap
                    }
                    TodayEntry {
                        objectName: "today-memory"
                        visible: page.today !== null && page.today.hasMemory
                        width: parent.width
                        emoji: page.today ? page.today.memoryEmoji : ""
                        title: page.today ? page.today.memoryText : ""
                        subtitle: page.today ? page.today.memoryAge : ""
                        VarnIconButton {
                            objectName: "today-memory-delete"
                            iconName: "delete"
                            toolTip: "Delete memory"
                            onClicked: page.today.deleteMemory(page.today.memoryId)
                        }
                    }
                    // Every memory of the jar can be reached: step through it.
                    Row {
                        visible: page.today !== null && page.today.canStepMemory
                        spacing: 4
                        VarnIconButton {
                            objectName: "today-memory-previous"
                            iconName: "chevron_left"
                            toolTip: "Previous memory"
                            onClicked: page.today.stepMemory(-1)
                        }
                        VarnText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.today ? page.today.memoryPlace : ""
                            role: TextRole.BodySmall
                            color: Theme.colors.onSurfaceVariant
                        }
                        VarnIconButton {
                            objectName: "today-memory-next"
                            iconName: "chevron_right"
                            toolTip: "Next memory"
                            onClicked: page.today.stepMemory(1)
                        }
                    }
                    VarnButton {
                        objectName: "today-add-memory"
                        kind: "text"
                        iconName: "add"
                        text: "Add memory"
                        onClicked: page.today.openMemoryDialog()
                    }
                }
            }
        }
    }
}
