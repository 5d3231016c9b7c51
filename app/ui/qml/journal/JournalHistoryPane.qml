import QtQuick
import Varn.Ui

// The desktop history pane: search, the mood filter and the saved entries,
// newest first. The list makes rows only for what is on screen. Everything the
// user does is said by a signal; the page filters, opens and deletes.
VarnV3Surface {
    id: pane

    property JournalHistoryModel model
    // The search text, as the page holds it.
    property string query
    // The mood the filter button names: the editor's emoji and its mood's label.
    property string filterEmoji
    property string filterLabel

    signal queryEdited(string text)
    signal filterToggled()
    signal entryOpened(int row)
    signal deleteRequested(int row)

    objectName: "journal-v3-history-pane"
    fill: Theme.colors.surfaceContainerLow

    VarnText {
        id: title
        width: parent.width
        text: "History"
        role: TextRole.Title
        color: Theme.colors.onSurface
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    VarnText {
        id: subtitle
        anchors.top: title.bottom
        anchors.topMargin: 2
        width: parent.width
        text: "Your saved pages, close at hand."
        role: TextRole.Caption
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
    JournalSearchField {
        id: search
        objectName: "journal-v3-history-search"
        anchors.top: subtitle.bottom
        anchors.topMargin: 12
        width: parent.width
        placeholderText: "Search words"
        query: pane.query
        onEdited: text => pane.queryEdited(text)
    }
    VarnButton {
        id: filter
        objectName: "journal-v3-history-filter"
        anchors.top: search.bottom
        anchors.topMargin: 8
        width: parent.width
        kind: "outlined"
        iconName: "filter_list"
        text: pane.filterEmoji + " " + pane.filterLabel
        onClicked: pane.filterToggled()

        // The icon and label in the middle of the full-width button.
        contentItem: Item {
            implicitWidth: centred.implicitWidth
            implicitHeight: centred.implicitHeight
            Row {
                id: centred
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                spacing: 8
                VarnIcon {
                    name: filter.iconName
                    size: 18
                    color: filter.foreground
                    anchors.verticalCenter: parent.verticalCenter
                }
                VarnText {
                    width: Math.min(implicitWidth, centred.parent.width - 26)
                    text: filter.text
                    role: TextRole.Body
                    font.weight: Font.DemiBold
                    color: filter.foreground
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "journal-v3-history-list"
        anchors.top: filter.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: pane.model
        delegate: JournalHistoryRow {
            width: list.width
            divider: index < list.count - 1
            onClicked: pane.entryOpened(index)
            onDeleteRequested: pane.deleteRequested(index)
        }
    }
    VarnText {
        objectName: "journal-history-empty"
        anchors.top: list.top
        width: parent.width
        visible: pane.model !== null && pane.model.emptyText !== ""
        text: pane.model ? pane.model.emptyText : ""
        role: TextRole.BodySmall
        color: Theme.colors.onSurfaceVariant
        wrapMode: Text.Wrap
    }
}
