import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A row of segments, one of them selected. `segments` is a list of labels;
// choosing one emits `activated` with its index.
Row {
    id: root

    property var segments: []
    property int currentIndex: 0
    signal activated(int index)

    Repeater {
        model: root.segments
        T.Button {
            id: segment
            required property int index
            required property string modelData
            readonly property bool selected: index === root.currentIndex

            objectName: root.objectName !== "" ? root.objectName + "-" + modelData : ""
            implicitWidth: Math.max(Theme.minimumControlSize, implicitContentWidth + 32)
            implicitHeight: 40
            focusPolicy: Qt.StrongFocus
            Accessible.name: modelData
            Accessible.checkable: true
            Accessible.checked: selected
            onClicked: root.activated(index)

            contentItem: VarnText {
                text: segment.modelData
                role: TextRole.Label
                color: segment.selected ? Theme.colors.segmentSelectedForeground : Theme.colors.segmentForeground
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                color: segment.selected ? Theme.colors.segmentSelectedBackground : Theme.colors.segmentBackground
                border.width: 1
                border.color: Theme.colors.outline
                radius: segment.index === 0 || segment.index === root.segments.length - 1 ? 20 : 0
                FocusRing { control: segment; radius_: 20 }
            }
        }
    }
}
