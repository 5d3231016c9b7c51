import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The bottom navigation bar: destinations with icon and label; the selected
// one sits on the indicator.
Rectangle {
    id: bar

    // [{ key, label, icon }]
    property list<mobileBarItem> destinations
    property int currentIndex: 0
    signal activated(int index)

    implicitHeight: 80
    color: Theme.colors.navigationBarBackground

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.destinations
            T.Button {
                id: destination
                required property int index
                required property mobileBarItem modelData
                readonly property bool selected: index === bar.currentIndex

                objectName: modelData.key
                width: bar.width / Math.max(1, bar.destinations.length)
                height: bar.height
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: bar.activated(index)

                contentItem: Column {
                    spacing: 4
                    topPadding: 12
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64
                        height: 32
                        radius: 16
                        color: destination.selected ? Theme.colors.navigationBarIndicator : "transparent"
                        VarnIcon {
                            anchors.centerIn: parent
                            name: destination.modelData.icon
                            color: destination.selected ? Theme.colors.onSecondaryContainer : Theme.colors.onSurfaceVariant
                        }
                        FocusRing { control: destination; radius_: 16 }
                    }
                    VarnText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: destination.modelData.label
                        role: TextRole.BodySmall
                        font.weight: destination.selected ? Font.Bold : Font.Medium
                        color: destination.selected ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
                    }
                }
                background: Item {}
            }
        }
    }
}
