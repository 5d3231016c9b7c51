import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The reading view of a saved entry: its date and emoji, the text (selectable
// for copying) and its photos. The photos are drawn by `photoDelegate`, which
// the page supplies; they do not open here.
VarnDialog {
    id: dialog

    // Draws one photo in its 112 × 88 tile: a Component whose root item has
    // the properties `path` and `fileName` (strings) and `radius` (12); without
    // one, a tile with the file's name stands in.
    property Component photoDelegate: null

    property string shortDate
    property string emoji
    property string entryText
    property list<journalPhoto> photos

    function show(detail: journalDetail) {
        shortDate = detail.shortDate
        emoji = detail.emoji
        entryText = detail.text
        photos = detail.photos
        body.contentY = 0
        open()
    }

    objectName: "journal-history-detail"
    // Nothing is typed here, so a click beside it closes it as well.
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    width: Math.min(parent ? parent.width - 32 : 680, 680)
    height: Math.min(720, implicitHeight)

    Flickable {
        id: body
        objectName: "journal-history-detail-body"
        anchors.fill: parent
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        contentWidth: width
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: body.width

            Item {
                width: parent.width
                height: Math.max(heading.implicitHeight, emojiText.implicitHeight, closeButton.height)

                VarnText {
                    id: heading
                    anchors.left: parent.left
                    anchors.right: emojiText.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.shortDate
                    role: TextRole.HeadlineSmall
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                VarnText {
                    id: emojiText
                    anchors.right: closeButton.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.emoji
                    font.pixelSize: 34
                    Accessible.ignored: true
                }
                VarnIconButton {
                    id: closeButton
                    objectName: "journal-history-detail-close"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "close"
                    toolTip: "Close entry"
                    onClicked: dialog.close()
                }
            }

            Item { width: 1; height: 18 }

            TextEdit {
                id: reading
                objectName: "journal-history-detail-text"
                readonly property string plainText: dialog.entryText !== "" ? dialog.entryText
                                                                              : "No written reflection."
                width: parent.width
                readOnly: true
                selectByMouse: true
                selectByKeyboard: true
                // Rich text only for the line height of 1.55, which plain text cannot carry.
                textFormat: TextEdit.RichText
                text: "<div style=\"line-height:155%; white-space:pre-wrap\">"
                      + plainText.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") + "</div>"
                font: Theme.textFont(TextRole.BodyLarge, Theme.writingStyle)
                color: Theme.colors.onSurface
                selectionColor: Theme.colors.primaryContainer
                selectedTextColor: Theme.colors.onPrimaryContainer
                wrapMode: TextEdit.Wrap
                Accessible.name: plainText
            }

            Column {
                width: parent.width
                visible: dialog.photos.length > 0

                Item { width: 1; height: 24 }
                VarnText {
                    text: "Photos"
                    role: TextRole.Body
                    font.weight: Font.Bold
                    color: Theme.colors.onSurface
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item { width: 1; height: 10 }
                Flow {
                    objectName: "journal-history-detail-photos"
                    width: parent.width
                    spacing: 10

                    Repeater {
                        model: dialog.photos
                        delegate: Item {
                            id: tile
                            required property journalPhoto modelData
                            width: 112
                            height: 88
                            Accessible.role: Accessible.Graphic
                            Accessible.name: modelData.fileName

                            Loader {
                                id: photo
                                anchors.fill: parent
                                sourceComponent: dialog.photoDelegate !== null ? dialog.photoDelegate : standIn
                                onLoaded: {
                                    item.path = Qt.binding(() => tile.modelData.path)
                                    item.fileName = Qt.binding(() => tile.modelData.fileName)
                                    item.radius = 12
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: standIn
        Rectangle {
            property string path
            property string fileName
            color: Theme.colors.surfaceContainerHighest
            border.width: 1
            border.color: Theme.colors.outlineVariant
            VarnIcon {
                anchors.centerIn: parent
                name: "image"
                size: 28
            }
        }
    }
}
