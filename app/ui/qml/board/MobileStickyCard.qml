import QtQuick
import Varn.Ui

// A note of the touch board as a full-width paper card: its emoji, its text,
// an archive button and its steps. The carried copy above the page is the same
// card, lifted and not interactive.
Item {
    id: card

    property string noteId
    property string noteText
    property string emoji
    property color paperColor: "#FFE8A8"
    // [{id, text, completed}]
    property list<stickyStep> steps
    property string accessibleName
    property bool lifted: false
    property bool interactive: true
    // Which callbacks the owner gives: without one the matching target is absent.
    property bool canTap: true
    property bool canArchive: true
    property bool canToggleSteps: true

    signal tapped()
    signal archiveRequested()
    signal stepToggled(string stepId)

    readonly property real padding: 14

    implicitWidth: 320
    implicitHeight: content.implicitHeight + 2 * padding

    Accessible.role: Accessible.Button
    Accessible.name: card.accessibleName
    Accessible.onPressAction: if (card.interactive && card.canTap) card.tapped()

    // Elevation 8 when lifted, none at rest.
    SoftShadow {
        visible: card.lifted
        cornerRadius: 15
        blur: 10
        offsetX: 0
        offsetY: 5
        alpha: 75
    }

    Rectangle {
        id: paper
        anchors.fill: parent
        radius: 15
        color: card.paperColor
    }

    // The whole card is a tap target; the controls inside it take their own taps.
    MouseArea {
        anchors.fill: parent
        enabled: card.interactive && card.canTap
        visible: enabled
        onClicked: card.tapped()
    }

    Column {
        id: content
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding

        Item {
            width: parent.width
            implicitHeight: Math.max(badge.height, title.implicitHeight, archive.visible ? archive.height : 0)
            height: implicitHeight

            EmojiBadge {
                id: badge
                size: 34
                emojiSize: 19
                emoji: card.emoji
            }
            VarnText {
                id: title
                x: badge.width + 10
                width: parent.width - x - (archive.visible ? archive.width + 4 : 0)
                text: card.noteText
                color: Theme.ink
                role: TextRole.TitleSmall
                font.weight: Font.Bold
                lineHeight: 1.18
                maximumLineCount: 3
                elide: Text.ElideRight
                wrapMode: Text.Wrap
            }
            VarnIconButton {
                id: archive
                objectName: "stickyboard-mobile-archive-" + card.noteId
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: -6
                visible: card.interactive && card.canArchive
                iconName: "archive"
                iconColor: Theme.ink
                toolTip: "Archive note"
                onClicked: card.archiveRequested()
            }
        }

        Item {
            width: 1
            height: card.steps.length > 0 ? 6 : 0
        }

        Repeater {
            model: card.steps

            Rectangle {
                id: stepRow

                required property stickyStep modelData
                readonly property bool completed: modelData.completed

                objectName: "stickyboard-mobile-step-" + card.noteId + "-" + modelData.id
                width: content.width
                height: Math.max(box.height, stepText.implicitHeight) + 4
                radius: 9
                color: rowArea.pressed ? Theme.withAlpha(Theme.ink, 18) : "transparent"

                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    enabled: card.interactive && card.canToggleSteps
                    visible: enabled
                    onClicked: card.stepToggled(stepRow.modelData.id)
                }
                VarnCheckBox {
                    id: box
                    objectName: "stickyboard-mobile-checkbox-" + card.noteId + "-" + stepRow.modelData.id
                    y: 2
                    implicitWidth: 36
                    implicitHeight: 36
                    // The note's step says whether it is ticked; a click asks the board.
                    checkable: false
                    checked: stepRow.completed
                    boxColor: Theme.ink
                    markColor: paper.color
                    enabled: card.interactive && card.canToggleSteps
                    Accessible.name: stepRow.modelData.text
                    onClicked: card.stepToggled(stepRow.modelData.id)
                }
                VarnText {
                    id: stepText
                    x: box.width + 4
                    y: 2
                    width: parent.width - x
                    height: Math.max(box.height, implicitHeight)
                    verticalAlignment: Text.AlignVCenter
                    text: stepRow.modelData.text
                    role: TextRole.BodySmall
                    font.strikeout: stepRow.completed
                    color: stepRow.completed ? Theme.withAlpha(Theme.ink, 180) : Theme.ink
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
