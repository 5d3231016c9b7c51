import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A card's menu: pin or unpin, and delete (at once, without asking).
VarnMenu {
    id: menu

    property CollectionsController collections
    property string collectionId
    property bool pinned: false

    function show(card, anchor) {
        collectionId = card.collectionId;
        pinned = card.pinned;
        const place = anchor.mapToItem(T.Overlay.overlay, 0, anchor.height);
        x = place.x;
        y = place.y;
        open();
    }

    objectName: "collection-menu"
    parent: T.Overlay.overlay

    VarnMenuItem {
        objectName: "collection-menu-pin"
        iconName: "push_pin"
        text: menu.pinned ? "Unpin" : "Pin"
        onTriggered: menu.collections.togglePin(menu.collectionId)
    }
    VarnMenuItem {
        objectName: "collection-menu-delete"
        iconName: "delete"
        text: "Delete collection"
        onTriggered: menu.collections.deleteCollection(menu.collectionId)
    }
}
