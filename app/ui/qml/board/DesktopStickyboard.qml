import QtQuick
import Varn.Ui

// The wide board: the page header with its two actions, then the canvas of
// three lanes and the archive basket, scrolling both ways.
Item {
    id: root

    property StickyboardController board
    property string title
    property string subtitle
    property real viewportWidth: width

    function focusBoard() { focusRegion.forceActiveFocus(); }

    VarnV3PageHeader {
        id: header
        width: parent.width
        viewportWidth: root.viewportWidth
        title: root.title
        subtitle: root.subtitle

        VarnButton {
            objectName: "v3-new-note"
            text: "+ New note"
            iconName: "add"
            onClicked: root.board.newNote()
        }
        VarnButton {
            objectName: "stickyboard-clear-done"
            kind: "outlined"
            text: "Clear Done"
            iconName: "mop"
            onClicked: root.board.clearDone()
        }
    }

    FocusScope {
        id: focusRegion
        objectName: "v3-stickyboard-focus"
        Accessible.role: Accessible.Pane
        Accessible.name: header.title
        anchors.top: header.bottom
        anchors.topMargin: 24
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        focus: true
        activeFocusOnTab: true
        Component.onCompleted: forceActiveFocus()

        Keys.onPressed: event => {
            event.accepted = root.board.handleKey(event.key, event.modifiers)
                             || root.board.handleNavigationKey(event.key, event.modifiers);
        }

        // A card chosen by keyboard scrolls into view.
        Connections {
            target: root.board
            function onSelectionChanged() {
                const card = root.board.selectedCardRect();
                if (card.width <= 0 || root.board.dragNoteId !== "")
                    return;
                const place = DesignKit.revealOffset(Qt.point(scroller.contentX, scroller.contentY),
                                                     Qt.size(scroller.width, scroller.height), card,
                                                     Qt.size(scroller.contentWidth, scroller.contentHeight), 8);
                scroller.contentX = place.x;
                scroller.contentY = place.y;
            }
        }

        Binding {
            target: root.board
            property: "availableWidth"
            value: focusRegion.width
            when: root.board !== null && focusRegion.width > 0
        }

        Flickable {
            id: scroller
            objectName: "stickyboard-reference-composition"
            anchors.fill: parent
            clip: true
            contentWidth: canvas.width
            contentHeight: canvas.height
            flickableDirection: Flickable.HorizontalAndVerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            StickyboardCanvas {
                id: canvas
                board: root.board
                viewport: Qt.rect(scroller.contentX, scroller.contentY, scroller.width, scroller.height)
                // A click on the empty canvas gives the keys back to the board.
                onBackgroundPressed: focusRegion.forceActiveFocus()
            }
        }
    }
}
