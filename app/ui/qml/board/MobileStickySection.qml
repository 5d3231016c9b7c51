import QtQuick
import Varn.Ui

// One status of the touch board: a rounded box with the status's dot, name and
// count, and a card per note — or a drop hint when it has none. While a carried
// card is over it, the box is outlined and filled in the primary colours.
Item {
    id: section

    property string status
    property var notes: []
    property MobileStickyboardState interaction

    readonly property bool hovered: interaction !== null && interaction.activeDropSection === status
    readonly property real padding: 14

    objectName: "board-mobile-section-" + status
    Accessible.role: Accessible.Grouping
    Accessible.name: interaction ? interaction.sectionName(status) : ""
    implicitHeight: box.height

    // The hovered box's glow: primary at alpha 45, 6 down, blurred by layering.
    Item {
        anchors.fill: box
        visible: section.hovered
        Repeater {
            model: 6
            Rectangle {
                required property int index
                readonly property real spread: (index + 1) * 3
                x: -spread / 2
                y: 6 - spread / 2
                width: box.width + spread
                height: box.height + spread
                radius: 18 + spread / 2
                color: Theme.withAlpha(Theme.colors.primary, 45 / 6)
            }
        }
    }

    Rectangle {
        id: box
        objectName: "board-mobile-drop-" + section.status
        width: section.width
        height: Math.max(132, column.implicitHeight + 2 * section.padding)
        radius: 18
        color: Theme.colors.surfaceContainer
        border.width: section.hovered ? 2 : 1
        border.color: section.hovered ? Theme.colors.primary : Theme.colors.divider

        Rectangle {
            objectName: section.hovered ? "stickyboard-mobile-active-drop-" + section.status : ""
            anchors.fill: parent
            anchors.margins: 5
            radius: 13
            color: section.hovered ? Theme.withAlpha(Theme.colors.primaryContainer, 100)
                                   : Theme.withAlpha(Theme.colors.primaryContainer, 0)
            Behavior on color { ColorAnimation { duration: Theme.duration(120) } }
        }

        Column {
            id: column
            x: section.padding
            y: section.padding
            width: box.width - 2 * section.padding

            Item {
                width: parent.width
                height: Math.max(name.implicitHeight, count.implicitHeight)

                Rectangle {
                    id: dot
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 5
                    color: section.interaction ? section.interaction.sectionColor(section.status) : "transparent"
                }
                Text {
                    id: name
                    x: dot.width + 9
                    width: parent.width - x - count.implicitWidth - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.interaction ? section.interaction.sectionName(section.status) : ""
                    font.family: Theme.interfaceFont
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                    color: Theme.colors.onSurface
                    elide: Text.ElideRight
                }
                Text {
                    id: count
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.notes.length
                    font.family: Theme.interfaceFont
                    font.pixelSize: 14
                    color: Theme.colors.onSurfaceVariant
                }
            }

            Item {
                width: 1
                height: 9
            }

            Repeater {
                model: section.notes
                MobileStickyCardSlot {
                    required property var modelData
                    width: column.width
                    note: modelData
                    interaction: section.interaction
                }
            }

            Item {
                visible: section.notes.length === 0
                width: parent.width
                height: visible ? 88 : 0

                Text {
                    anchors.centerIn: parent
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: section.hovered ? "Release here to place the card." : "Drop a card here."
                    font.family: Theme.interfaceFont
                    font.pixelSize: 13
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Component.onCompleted: {
        if (interaction)
            interaction.registerSection(status, box);
    }
}
