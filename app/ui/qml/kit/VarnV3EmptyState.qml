import QtQuick
import Varn.Ui

// A card saying that a page has nothing to show yet, with an optional action.
VarnV3Surface {
    id: state

    property string title
    property string message
    property string iconName: "auto_awesome"
    // The action's label; the button is shown only when set.
    property string actionLabel
    signal actionTriggered()

    padding: 28

    Column {
        width: parent.width
        spacing: 0

        VarnIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: state.iconName
            size: 36
            color: Theme.colors.primary
        }
        Item { width: 1; height: 10 }
        VarnText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: state.title
            role: TextRole.Title
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 5 }
        VarnText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: state.message
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 14; visible: state.actionLabel !== "" }
        VarnButton {
            objectName: "empty-state-action"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: state.actionLabel !== ""
            text: state.actionLabel
            onClicked: state.actionTriggered()
        }
    }
}
