import QtQuick
import Varn.Ui

// The Collections page: the header with its "Collection" action, then either
// the first-divider panel or the cards, flowing in rows (one per row on a
// narrow screen). Only the rows on screen are made.
Item {
    id: page

    required property CollectionsController collections
    required property string title
    required property string subtitle
    // The writing style's font.
    property bool mobile: false
    property real viewportWidth: width
    readonly property int columns: collections ? collections.gridColumns(width, mobile) : 1
    readonly property real cardWidth: collections ? collections.cardWidth(width, mobile) : width
    readonly property real gap: collections ? collections.cardGap : 16

    // The card the edge tabs asked to bring into view, until the page has its width.
    property int pendingRow: -1

    function takeReveal() {
        if (!collections)
            return;
        const row = collections.takeRevealRow();
        if (row >= 0)
            pendingRow = row;
        revealLater.restart();
    }
    function revealPending() {
        if (pendingRow < 0 || width <= 0)
            return;
        list.forceLayout();
        list.positionViewAtIndex(mobile ? pendingRow : Math.floor(pendingRow / columns), ListView.Contain);
        pendingRow = -1;
    }

    objectName: "page-" + Page.Collections
    Component.onCompleted: takeReveal()
    onWidthChanged: revealLater.restart()

    // Once the current layout pass is over, so the list knows its rows.
    Timer {
        id: revealLater
        interval: 0
        onTriggered: page.revealPending()
    }

    Connections {
        target: page.collections
        function onRevealRequested() { page.takeReveal(); }
    }

    ListView {
        id: list
        objectName: "collections-notebook-page"
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: page.gap
        // Rows of cards on a wide screen; a model of row numbers, remade when the cards come or go.
        model: page.mobile ? (page.collections ? page.collections.cards : null)
                           : (page.collections ? Math.ceil(page.collections.count / page.columns) : 0)
        reuseItems: false

        header: Column {
            width: list.width
            bottomPadding: page.collections && page.collections.count > 0 ? 0 : 16

            VarnV3PageHeader {
                width: parent.width
                viewportWidth: page.viewportWidth
                title: page.title
                subtitle: page.subtitle

                VarnButton {
                    objectName: "collections-add"
                    iconName: "add"
                    text: "Collection"
                    onClicked: page.collections.askForNewCollection()
                }
            }
            Item { width: 1; height: 22 }
            NotebookPanel {
                objectName: "collections-first-divider"
                visible: page.collections !== null && page.collections.count === 0
                width: parent.width
                title: "Your first divider"
                iconName: "bookmarks"
                VarnText {
                    width: parent.width
                    text: "Create a collection for Work, Ideas, Books, or anything else."
                    role: TextRole.Body
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
        }

        delegate: page.mobile ? mobileCard : cardRow
    }

    Component {
        id: mobileCard
        CollectionCardView {
            required card
            width: ListView.view.width
            mobile: true
            collections: page.collections
            onMenuRequested: anchor => cardMenu.show(card, anchor)
        }
    }
    Component {
        id: cardRow
        Row {
            id: cardsOfRow
            required property int index
            readonly property int rowIndex: index
            spacing: page.gap
            Repeater {
                model: page.columns
                CollectionCardView {
                    required property int index
                    readonly property int cardRow: cardsOfRow.rowIndex * page.columns + index
                    // Read again when cards come or go, since the rows hold places, not cards.
                    card: page.collections && page.collections.cardsRevision >= 0
                          ? page.collections.cards.cardAt(cardRow) : null
                    visible: card !== null
                    width: page.cardWidth
                    collections: page.collections
                    onMenuRequested: anchor => cardMenu.show(card, anchor)
                }
            }
        }
    }

    CollectionCardMenu {
        id: cardMenu
        collections: page.collections
    }
}
