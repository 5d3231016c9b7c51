import QtQuick
import Varn.Ui

// One metric tile of the wide page: a count above its label, tinted with the tile's colour.
Rectangle {
    id: tile

    required property insightMetric metric
    readonly property color tone: metric.colorName === "Primary" ? Theme.colors.primary : metric.color

    radius: 9
    color: Theme.withAlpha(tone, 28)
    border.width: 1
    border.color: Theme.withAlpha(tone, 75)
    Accessible.role: Accessible.StaticText
    Accessible.name: metric.label + ", " + metric.value

    Column {
        x: 14
        width: parent.width - 28
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        VarnText {
            text: tile.metric.value
            role: TextRole.Headline
            color: Theme.colors.onSurface
        }
        VarnText {
            width: parent.width
            text: tile.metric.label
            role: TextRole.Caption
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
