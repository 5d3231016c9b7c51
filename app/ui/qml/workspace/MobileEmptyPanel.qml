import QtQuick
import Varn.Ui

// The narrow layout's panel for a page with nothing to list.
MobileSurface {
    id: panel

    property string title
    property string message

    padding: 24

    Column {
        width: parent.width
        VarnIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "auto_awesome"
            size: 36
            color: Theme.colors.primary
        }
        Item { width: 1; height: 8 }
        VarnText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: panel.title
            role: TextRole.Heading
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 3 }
        VarnText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: panel.message
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }
}
