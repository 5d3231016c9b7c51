import QtQuick
import Varn.Ui

// An interface icon from the bundled icon font, named by its ligature.
VarnText {
    property string name
    property real size: 24

    text: name
    font.family: Theme.iconFont
    font.pixelSize: size
    color: Theme.colors.icon
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true
}
