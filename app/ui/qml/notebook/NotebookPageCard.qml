import QtQuick
import Varn.Ui

// One page as a paper card on the canvas. The card forwards its pointer to
// the controller, which decides between a tap that opens the page and a drag
// that moves it; only the dragged card's position changes while it moves.
Item {
    id: card

    required property string pageId
    required property string title
    required property string emoji
    required property string cardBody
    required property string doodleCount
    required property color paperColor
    required property real drawnX
    required property real drawnY
    required property bool dragged
    // Wholly under other cards: not drawn.
    required property bool hidden
    property NotebookController notebook
    readonly property color ink: Theme.ink
    readonly property color mutedInk: Theme.withAlpha(Theme.ink, 180)

    signal deleteRequested(string id)

    objectName: "notebook-note-" + pageId
    x: drawnX
    y: drawnY
    width: notebook ? notebook.cardWidth : 340
    height: notebook ? notebook.cardHeight : 270
    visible: !hidden
    z: dragged ? 1 : 0
    scale: dragged ? 1.035 : 1
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: if (notebook) notebook.openPage(pageId, false)
    activeFocusOnTab: !hidden
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Delete && event.modifiers === Qt.NoModifier) {
            card.deleteRequested(card.pageId);
            event.accepted = true;
        } else {
            event.accepted = card.notebook !== null && card.notebook.handleCardKey(card.pageId, event.key, event.modifiers);
        }
    }

    FocusRing {
        visible: card.activeFocus
        radius_: 4
    }

    Behavior on scale { NumberAnimation { duration: Theme.duration(120) } }

    // A card wholly under others makes none of its parts.
    Loader {
        anchors.fill: parent
        active: !card.hidden
        sourceComponent: Item {
            SoftShadow {
                cornerRadius: 4
                offsetX: 4
                offsetY: card.dragged ? 12 : 8
                blur: card.dragged ? 24 : 15
                alpha: card.dragged ? 65 : 36
            }

            Rectangle {
                anchors.fill: parent
                radius: 4
                color: card.paperColor
                border.width: 1
                border.color: Theme.withAlpha(card.ink, 35)
            }

            MouseArea {
                anchors.fill: parent
                preventStealing: true
                cursorShape: card.dragged ? Qt.ClosedHandCursor : Qt.PointingHandCursor
                onPressed: mouse => card.notebook.pressCard(card.pageId, mapToItem(null, mouse.x, mouse.y))
                onPositionChanged: mouse => card.notebook.moveCardPointer(mapToItem(null, mouse.x, mouse.y))
                onReleased: card.notebook.releaseCard()
                onCanceled: card.notebook.cancelCard()
            }

            Column {
                x: 18
                y: 14
                width: parent.width - 32
                spacing: 10

                Row {
                    width: parent.width
                    spacing: 8
                    VarnText {
                        id: mark
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.emoji
                        font.pixelSize: 23
                    }
                    VarnText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - mark.width - remove.width - 2 * parent.spacing
                        text: card.title
                        role: TextRole.Writing
                        color: card.ink
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    VarnIconButton {
                        id: remove
                        objectName: "notebook-delete-" + card.pageId
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 32
                        implicitHeight: 32
                        iconName: "delete"
                        iconSize: 18
                        iconColor: card.mutedInk
                        toolTip: "Delete page"
                        onClicked: card.deleteRequested(card.pageId)
                    }
                }
                VarnText {
                    width: parent.width
                    height: 8 * 14 * 1.48
                    text: card.cardBody
                    role: TextRole.Body
                    lineHeight: 1.48
                    color: card.ink
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 8
                }
            }

            Row {
                x: 18
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                width: parent.width - 36
                spacing: 6
                VarnIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "drag_indicator"
                    size: 16
                    color: card.mutedInk
                }
                VarnText {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 16 - openLabel.implicitWidth - 2 * parent.spacing
                    text: card.doodleCount
                    role: TextRole.Caption
                    color: card.mutedInk
                }
                VarnText {
                    id: openLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Open page →"
                    role: TextRole.WritingSmall
                    color: card.mutedInk
                }
            }

            NotebookPagePainter {
                anchors.fill: parent
                lineColor: Theme.colors.divider
                paperColor: card.paperColor
            }
        }
    }
}
