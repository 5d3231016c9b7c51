import QtQuick
import Varn.Ui

// A small heading above a group of the editor's choices.
VarnText {
    bottomPadding: 6
    font.family: Theme.interfaceFont
    font.pixelSize: 13
    font.weight: Font.DemiBold
    color: Theme.colors.onSurfaceVariant
}
