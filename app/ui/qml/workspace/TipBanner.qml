import QtQuick
import Varn.Ui

// A compact hint, only as wide as its content.
Rectangle {
    id: banner

    property string iconName
    property string text

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 14
    radius: 9
    color: Theme.withAlpha(Theme.honey, 42)
    border.width: 1
    border.color: Theme.withAlpha(Theme.honey, 120)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 9
        VarnIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: banner.iconName
            size: 18
            color: Theme.colors.primary
        }
        VarnText {
            anchors.verticalCenter: parent.verticalCenter
            text: banner.text
            role: TextRole.Caption
            font.weight: Font.DemiBold
            color: Theme.colors.onSurfaceVariant
        }
    }
}
