import QtQuick
import Varn.Ui

// A step on a card: a compact box and its text; a tap anywhere on the row ticks it.
Item {
    id: row

    property string text
    property bool completed: false

    signal toggled()

    implicitHeight: Math.max(box.height, label.implicitHeight)
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checked: completed

    TapHandler {
        onTapped: row.toggled()
    }

    Rectangle {
        id: box
        y: 1
        width: 14
        height: 14
        radius: 3
        color: row.completed ? Theme.ink : "transparent"
        border.width: row.completed ? 0 : 1.6
        border.color: Theme.ink
        VarnIcon {
            anchors.centerIn: parent
            visible: row.completed
            name: "check"
            size: 12
            color: "white"
        }
    }

    VarnText {
        id: label
        x: box.width + 3
        width: row.width - x
        text: row.text
        color: row.completed ? Theme.withAlpha(Theme.ink, 180) : Theme.ink
        role: TextRole.Caption
        font.weight: Font.DemiBold
        font.strikeout: row.completed
        wrapMode: Text.Wrap
    }
}
