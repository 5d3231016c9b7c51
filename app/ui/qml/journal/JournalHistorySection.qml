import QtQuick
import Varn.Ui

// The history on the narrow journal page, under the editor. The page scrolls
// as a whole, so the section is as tall as all its rows; it still makes rows
// only for the part that the page's scroll view shows (plus a margin): all
// rows are one height, so the list's length is known without them, and a
// non-scrolling list placed over the shown part draws just those rows.
Column {
    id: section

    property JournalHistoryModel model
    property string query
    property string filterEmoji
    property string filterLabel
    // The page's scroll view; without one every row is made.
    property Flickable scrollView: null

    signal queryEdited(string text)
    signal filterToggled()
    signal entryOpened(int row)
    signal deleteRequested(int row)

    // Rows made beyond each edge of the shown part.
    readonly property real windowMargin: 240

    spacing: 10

    VarnText {
        width: section.width
        text: "History"
        role: TextRole.Heading
        color: Theme.colors.onSurface
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    JournalSearchField {
        objectName: "journal-mobile-search"
        width: section.width
        placeholderText: "Search your words"
        query: section.query
        onEdited: text => section.queryEdited(text)
    }
    VarnButton {
        objectName: "journal-mobile-filter"
        kind: "outlined"
        iconName: "filter_list"
        text: section.filterEmoji + " " + section.filterLabel
        onClicked: section.filterToggled()
    }
    VarnText {
        objectName: "journal-history-empty"
        width: section.width
        visible: section.model !== null && section.model.emptyText !== ""
        text: section.model ? section.model.emptyText : ""
        role: TextRole.BodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    Item {
        id: rowsArea
        objectName: "journal-mobile-history-list"
        width: section.width
        height: section.model ? section.model.count * sizer.fixedHeight : 0

        // Where the rows start in the scroll view's content. The arguments
        // only make the binding follow whatever can move the section.
        function offsetIn(view, contentY, contentHeight, y) {
            return view ? rowsArea.mapToItem(view.contentItem, 0, 0).y : 0
        }
        readonly property real offset: offsetIn(section.scrollView,
                                                section.scrollView ? section.scrollView.contentY : 0,
                                                section.scrollView ? section.scrollView.contentHeight : 0,
                                                section.y + rowsArea.y)
        readonly property real windowTop: section.scrollView
            ? Math.max(0, Math.min(height, section.scrollView.contentY - offset - section.windowMargin)) : 0
        readonly property real windowBottom: section.scrollView
            ? Math.max(0, Math.min(height, section.scrollView.contentY + section.scrollView.height - offset
                                           + section.windowMargin))
            : height

        onWindowTopChanged: rows.follow()

        // Measures the one row height that every row has.
        JournalHistoryRow {
            id: sizer
            visible: false
            index: -1
            dateIso: ""
            dayKey: ""
            shortDate: ""
            emoji: ""
            text: ""
            accessibleName: ""
            emojiSize: 22
            deleteIconSize: 19
            objectName: ""
        }

        ListView {
            id: rows
            y: rowsArea.windowTop
            width: rowsArea.width
            height: rowsArea.windowBottom - rowsArea.windowTop
            interactive: false
            model: section.model
            delegate: JournalHistoryRow {
                width: rows.width
                height: sizer.fixedHeight
                emojiSize: 22
                deleteIconSize: 19
                divider: index < rows.count - 1
                onClicked: section.entryOpened(index)
                onDeleteRequested: section.deleteRequested(index)
            }

            // Shows the rows from windowTop on. Rows removed or added above the
            // shown ones move the list's origin instead of its rows, so the row at
            // windowTop is that much further on; the list moves its origin while
            // it lays out (and starts again at the top when the rows are reset),
            // so it is followed once that is done.
            function follow() { contentY = rowsArea.windowTop + originY }
            onOriginYChanged: followLater.restart()
            onCountChanged: followLater.restart()
            Component.onCompleted: follow()

            Timer {
                id: followLater
                interval: 0
                onTriggered: rows.follow()
            }
        }
    }
}
