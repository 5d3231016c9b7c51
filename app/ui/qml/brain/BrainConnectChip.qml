import QtQuick
import Varn.Ui

// "Connect nodes": turns connect mode on and off. The map holds the mode, so
// the chip shows it and asks for the other one; both widths carry it, since
// the mode stays on when the window narrows.
VarnChip {
    property BrainMapController brain

    objectName: "v3-connect-nodes"
    text: checked ? "Tap two nodes to connect" : "Connect nodes"
    checkable: false
    checked: brain ? brain.connectMode : false
    onClicked: brain.connectMode = !brain.connectMode
}
