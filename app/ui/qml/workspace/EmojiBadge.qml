import QtQuick
import Varn.Ui

// A round badge holding an emoji, or empty when there is none.
Rectangle {
    id: badge

    property string emoji
    property real size: 38
    property real emojiSize: 24

    width: size
    height: size
    radius: size / 2
    color: Theme.colors.surface
    border.width: 1
    border.color: Theme.colors.divider

    VarnText {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -1
        text: badge.emoji
        font.pixelSize: badge.emojiSize
        lineHeight: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
