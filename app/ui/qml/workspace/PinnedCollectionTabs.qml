import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// Binder tabs on the workspace's right edge for the first four pinned collections.
Column {
    id: tabs

    // [{ id, name, color }]
    property list<pinnedCollectionTab> collections
    signal opened(string collectionId)

    spacing: 8

    Repeater {
        model: tabs.collections
        T.AbstractButton {
            id: tab
            required property pinnedCollectionTab modelData

            objectName: "collection-edge-" + modelData.id
            width: 26
            height: 64
            focusPolicy: Qt.StrongFocus
            Accessible.name: modelData.name
            onClicked: tabs.opened(modelData.id)

            background: Item {
                clip: true
                // Rounded on the left only: the right half of a wider rounded rectangle is cut off.
                Rectangle {
                    width: parent.width + 9
                    height: parent.height
                    radius: 9
                    color: tab.modelData.color
                }
                FocusRing { control: tab; radius_: 9 }
            }
            contentItem: Item {
                VarnText {
                    anchors.centerIn: parent
                    width: tab.height - 8
                    rotation: 270
                    text: tab.modelData.name
                    role: TextRole.Caption
                    font.weight: Font.Bold
                    color: Theme.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            VarnToolTip {
                visible: tab.hovered
                text: tab.modelData.name
            }
        }
    }
}
