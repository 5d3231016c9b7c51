import QtQuick
import Varn.Ui

// A small caption in the label-small style.
VarnText {
    role: TextRole.Caption
    font.weight: Font.Medium
    font.letterSpacing: 0.05
    color: Theme.colors.onSurfaceVariant
}
