import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The visible keyboard focus of a control: a ring in the focus colour.
Rectangle {
    property T.Control control
    property real radius_: Theme.controlRadius

    anchors.fill: parent
    anchors.margins: -3
    radius: radius_ + 3
    color: "transparent"
    border.width: 3
    border.color: Theme.colors.focus
    visible: control !== null && control.visualFocus
}
