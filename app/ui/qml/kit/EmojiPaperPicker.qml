import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A dialog's emoji and paper choices, as its chooser offers them: choice chips
// with "Clear emoji" and a row of ringed swatches under their labels, or a
// wrapping row of page marks and the swatches beside their label.
Column {
    id: picker

    required property EmojiPaperChooser chooser
    // Names the controls: name + "-emoji-", "-clear-emoji", "-paper-".
    required property string name
    required property string emojiLabel
    required property string paperLabel
    // Full-size touch targets.
    property bool narrow: false

    readonly property bool marks: chooser ? chooser.look === EmojiPaperChooser.Marks : false
    readonly property color ink: Theme.ink

    spacing: marks ? 12 : 0

    component MarkLabel: VarnText {
        role: TextRole.Body
        font.weight: Font.Bold
        color: Theme.colors.onSurface
    }

    Column {
        width: parent.width
        spacing: picker.marks ? 6 : 0

        SectionLabel {
            visible: !picker.marks
            text: picker.emojiLabel
        }
        MarkLabel {
            visible: picker.marks
            text: picker.emojiLabel
        }
        Flow {
            width: parent.width
            spacing: 4
            Repeater {
                model: picker.chooser && !picker.marks ? picker.chooser.emojiChoices : []
                delegate: VarnChip {
                    required property string modelData
                    required property int index
                    objectName: picker.name + "-emoji-" + index
                    // The emoji is the chip's 16-pixel leading label.
                    leading: modelData
                    Accessible.name: modelData
                    checkable: false
                    checked: picker.chooser.emoji === modelData
                    implicitHeight: picker.narrow ? Theme.minimumControlSize : 32
                    onClicked: picker.chooser.chooseEmoji(modelData)
                }
            }
            Repeater {
                model: picker.chooser && picker.marks ? picker.chooser.emojiChoices : []
                delegate: T.AbstractButton {
                    id: markButton
                    required property string modelData
                    readonly property bool chosen: picker.chooser.emoji === modelData
                    objectName: picker.name + "-emoji-" + modelData
                    implicitWidth: picker.narrow ? Theme.minimumControlSize : 36
                    implicitHeight: picker.narrow ? Theme.minimumControlSize : 36
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: "Choose " + modelData
                    Accessible.checked: chosen
                    contentItem: VarnText {
                        text: markButton.modelData
                        font.pixelSize: 21
                        color: markButton.chosen ? picker.ink : Theme.colors.onSurfaceVariant
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: width / 2
                        color: markButton.chosen ? Theme.withAlpha(picker.ink, 30)
                                                 : markButton.hovered ? Theme.colors.hover : "transparent"
                        FocusRing { control: markButton; radius_: width / 2 }
                    }
                    onClicked: picker.chooser.chooseEmoji(modelData)
                    VarnToolTip {
                        visible: markButton.hovered
                        text: "Choose " + markButton.modelData
                    }
                }
            }
        }
        VarnButton {
            objectName: picker.name + "-clear-emoji"
            visible: picker.chooser ? picker.chooser.emojiOptional : false
            kind: "text"
            text: "Clear emoji"
            iconName: "close"
            enabled: picker.chooser ? picker.chooser.hasEmoji : false
            onClicked: picker.chooser.clearEmoji()
        }
    }

    Item {
        visible: !picker.marks
        width: 1
        height: 10
    }
    SectionLabel {
        visible: !picker.marks
        text: picker.paperLabel
    }
    Row {
        spacing: 8
        MarkLabel {
            visible: picker.marks
            anchors.verticalCenter: parent.verticalCenter
            text: picker.paperLabel
        }
        Repeater {
            model: picker.chooser ? picker.chooser.paperChoices : []
            delegate: T.AbstractButton {
                id: swatch
                required property color modelData
                required property int index
                readonly property bool chosen: picker.chooser.paperIndex === index
                readonly property real size: picker.marks ? 32 : 30
                objectName: picker.name + "-paper-" + (picker.marks ? picker.chooser.paperValues[index] : index)
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: size
                implicitHeight: size
                focusPolicy: Qt.StrongFocus
                Accessible.name: picker.paperLabel + " " + (index + 1)
                Accessible.checked: chosen
                background: Rectangle {
                    radius: swatch.size / 2
                    color: swatch.modelData
                    border.width: swatch.chosen || !picker.marks ? 3 : 1
                    border.color: swatch.chosen ? (picker.marks ? picker.ink : Theme.colors.primary)
                                                : (picker.marks ? Qt.rgba(0, 0, 0, 0.26) : "transparent")
                    FocusRing { control: swatch; radius_: swatch.size / 2 }
                }
                onClicked: picker.chooser.choosePaper(index)
            }
        }
    }
}
