import QtQuick
import Varn.Ui

// One collection: its pin or bookmark, name and menu, how many pages it
// links, the first five of them and the link action. On a narrow screen a
// strip in the collection's colour runs down its left edge.
Rectangle {
    id: box

    property CollectionCard card
    property CollectionsController collections
    property bool mobile: false
    readonly property string collectionId: card ? card.collectionId : ""
    readonly property bool highlighted: collections !== null && collectionId !== ""
                                        && collections.highlightedId === collectionId

    signal menuRequested(Item anchor)

    objectName: (mobile ? "collection-mobile-card-" : "collection-card-") + collectionId
    implicitHeight: content.implicitHeight + 2 * content.y
    radius: 18
    color: Theme.colors.surfaceContainer
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? Theme.colors.primary : Theme.colors.divider
    clip: mobile
    Accessible.role: Accessible.Grouping
    Accessible.name: card ? card.name : ""

    Behavior on border.color { ColorAnimation { duration: Theme.duration(240) } }

    // The strip is cut to the card's rounded corners by the clip.
    Rectangle {
        visible: box.mobile
        width: 8 + box.radius
        x: -box.radius
        height: parent.height
        radius: box.radius
        color: box.card ? box.card.color : "transparent"
    }

    Column {
        id: content
        x: box.mobile ? 8 + 16 : 18
        y: 14
        width: box.width - x - 18

        Row {
            width: parent.width
            spacing: 8
            VarnIcon {
                id: mark
                anchors.verticalCenter: parent.verticalCenter
                name: box.card && box.card.pinned ? "push_pin" : "bookmark"
                size: 22
                color: box.card ? box.card.color : Theme.colors.primary
            }
            VarnText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - mark.width - menuButton.width - 2 * parent.spacing
                text: box.card ? box.card.name : ""
                role: TextRole.Writing
                color: Theme.colors.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            VarnIconButton {
                id: menuButton
                objectName: "collection-menu-" + box.collectionId
                anchors.verticalCenter: parent.verticalCenter
                iconName: "more_vert"
                toolTip: "Collection actions"
                onClicked: box.menuRequested(menuButton)
            }
        }
        VarnText {
            objectName: "collection-count-" + box.collectionId
            width: parent.width
            text: box.card ? box.card.linkedPagesText : ""
            role: TextRole.BodySmall
            color: Theme.colors.onSurfaceVariant
        }
        Item { width: 1; height: 10 }
        Repeater {
            model: box.card ? box.card.references : []
            CollectionReferenceRow {
                required property collectionCardReference modelData
                required property int index
                width: content.width
                reference: modelData
                unlinkName: "collection-unlink-" + box.collectionId + "-" + index
                onUnlinkRequested: box.collections.removeReference(box.collectionId, modelData.source,
                                                                   modelData.sourceId)
            }
        }
        VarnButton {
            objectName: "collection-link-" + box.collectionId
            kind: "text"
            iconName: "link"
            text: "Link existing item"
            onClicked: box.collections.openLinkDialog(box.collectionId)
        }
    }
}
