import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The mood button and its grid of emoji; choosing one hands it to the journal.
Item {
    id: picker

    property JournalController journal

    objectName: "journal-mood-picker"
    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: "Journal mood picker. Current mood " + (journal ? journal.moodEmoji : "")

    T.Button {
        id: button
        objectName: "journal-mood-button"
        implicitWidth: Math.max(48, label.implicitWidth + 16)
        implicitHeight: 48
        focusPolicy: Qt.StrongFocus
        Accessible.name: "Current journal mood " + (picker.journal ? picker.journal.moodEmoji : "") + ". Open mood choices"
        onClicked: menu.open()

        contentItem: VarnText {
            id: label
            text: picker.journal ? picker.journal.moodEmoji : ""
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 12
            color: button.hovered ? Theme.colors.hover : "transparent"
            border.width: 1
            border.color: Theme.colors.outlineVariant
            FocusRing { control: button; radius_: 12 }
        }
        VarnToolTip {
            visible: button.hovered
            text: "Choose journal mood"
        }
    }

    T.Popup {
        id: menu
        parent: T.Overlay.overlay
        padding: 8
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        // Below the button and inside the window; on a short window the grid scrolls.
        onAboutToShow: {
            const overlay = T.Overlay.overlay;
            const below = button.mapToItem(overlay, 0, button.height + 4);
            height = Math.min(implicitHeight, overlay.height - 16);
            x = Math.max(8, Math.min(below.x, overlay.width - implicitWidth - 8));
            y = Math.max(8, Math.min(below.y, overlay.height - height - 8));
        }
        modal: false
        focus: true
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
        onOpened: grid.currentTile()?.forceActiveFocus()

        background: Rectangle {
            radius: 14
            color: Theme.colors.surfaceContainer
            border.width: 1
            border.color: Theme.colors.outlineVariant
        }

        contentItem: Flickable {
            implicitWidth: grid.width
            implicitHeight: grid.height
            contentWidth: grid.width
            contentHeight: grid.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Grid {
                id: grid
                width: 216
                columns: 3
                spacing: 4

                function currentTile() {
                    for (let i = 0; i < repeater.count; ++i) {
                        const tile = repeater.itemAt(i);
                        if (tile && tile.current)
                            return tile;
                    }
                    return repeater.itemAt(0);
                }

                Repeater {
                    id: repeater
                    model: picker.journal ? picker.journal.pickerEmoji : []

                    T.Button {
                        id: tile
                        required property string modelData
                        readonly property bool current: picker.journal !== null && picker.journal.moodEmoji === modelData

                        objectName: "journal-mood-option-" + modelData
                        width: (216 - 2 * 4) / 3
                        height: 48
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: "Choose mood " + modelData + (current ? ", selected" : "")
                        onClicked: {
                            menu.close();
                            picker.journal.selectMoodEmoji(modelData);
                        }

                        contentItem: VarnText {
                            text: tile.modelData
                            font.pixelSize: 25
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Rectangle {
                            radius: 10
                            color: tile.current ? Theme.colors.secondaryContainer
                                                : tile.hovered ? Theme.colors.hover : "transparent"
                            border.width: tile.current ? 2 : 0
                            border.color: Theme.colors.primary
                            FocusRing { control: tile; radius_: 10 }
                        }
                    }
                }
            }
        }
    }
}
