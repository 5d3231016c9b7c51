import QtQuick
import Varn.Ui

// A small heading above a group of the editor's choices.
VarnText {
    bottomPadding: 6
    role: TextRole.Label
    color: Theme.colors.onSurfaceVariant
}
