import QtQuick
import Varn.Ui

// Asks for a new collection's name; "Create" hands the typed text over.
VarnDialog {
    id: dialog

    property CollectionsController collections

    function create() {
        collections.addCollection(name.text);
        close();
    }

    objectName: "collections-new-dialog"
    title: "New collection"
    onAboutToShow: name.clear()
    onOpened: name.forceActiveFocus()

    Connections {
        target: dialog.collections
        function onNewCollectionRequested() { dialog.open(); }
    }

    contentItem: VarnTextField {
        id: name
        objectName: "collections-new-name"
        placeholderText: "Ideas, Books, Work..."
        onAccepted: dialog.create()
    }
    footer: Item {
        implicitHeight: actions.implicitHeight + 24
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 24
            spacing: 8
            VarnButton {
                objectName: "collections-new-cancel"
                kind: "text"
                text: "Cancel"
                onClicked: dialog.close()
            }
            VarnButton {
                objectName: "collections-new-create"
                text: "Create"
                onClicked: dialog.create()
            }
        }
    }
}
