import QtQuick
import Varn.Ui

// The round icon of a destination: its accent colour behind its glyph.
Rectangle {
    id: icon

    property int kind: 0
    property real diameter: 24
    property bool selected: false

    width: diameter
    height: diameter
    radius: diameter / 2
    color: DesignKit.navIconFill(kind, Theme.darkMode, selected)
    border.width: selected ? 1 : 0
    border.color: DesignKit.navIconBorder(kind, Theme.darkMode, selected)

    VarnV3NavigationGlyph {
        anchors.fill: parent
        kind: icon.kind
        color: DesignKit.navGlyphColor(icon.kind, Theme.darkMode)
    }
}
