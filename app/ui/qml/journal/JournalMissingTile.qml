import QtQuick
import Varn.Ui

// Stands in for a photo whose file is not there or cannot be shown.
Rectangle {
    objectName: "journal-missing-tile"
    color: Theme.colors.surfaceContainerHighest

    Column {
        anchors.centerIn: parent
        spacing: 3

        VarnIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "hide_image"
            size: 24
            color: Theme.colors.onSurfaceVariant
        }
        VarnText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Missing"
            role: TextRole.Caption
            color: Theme.colors.onSurfaceVariant
        }
    }
}
