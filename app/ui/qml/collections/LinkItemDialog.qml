import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// Lists every note, idea and journal page; tapping one links it to the
// collection the dialog was opened for.
VarnDialog {
    id: dialog

    property CollectionsController collections

    objectName: "collections-link-dialog"
    title: "Link an existing page"
    width: Math.min(parent ? parent.width - 32 : 528, 480 + leftPadding + rightPadding)
    onAboutToShow: list.positionViewAtBeginning()
    // Cancelled, or closed after a choice (then there is nothing left to close).
    onClosed: collections.closeLinkDialog()

    Connections {
        target: dialog.collections
        function onLinkingChanged() {
            if (dialog.collections.linkingId !== "" && !dialog.visible)
                dialog.open();
        }
    }

    contentItem: Item {
        implicitWidth: 480
        implicitHeight: 360

        ListView {
            id: list
            objectName: "collections-link-list"
            anchors.fill: parent
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.collections ? dialog.collections.candidates : null
            delegate: T.AbstractButton {
                id: candidate
                required property int index
                required property string sourceIcon
                required text

                objectName: "collections-link-candidate-" + index
                width: ListView.view.width
                implicitHeight: Math.max(Theme.minimumControlSize, label.implicitHeight + 16)
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: {
                    // The link empties the list, and this row with it: nothing is read after it.
                    const collections = dialog.collections;
                    const row = index;
                    dialog.close();
                    collections.linkCandidate(row);
                }

                background: Rectangle {
                    radius: 10
                    color: Theme.colors.primary
                    opacity: candidate.down ? 0.16 : candidate.hovered ? 0.08 : 0
                }
                contentItem: Row {
                    spacing: 12
                    leftPadding: 8
                    VarnIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: candidate.sourceIcon
                        size: 18
                        color: Theme.colors.onSurfaceVariant
                    }
                    VarnText {
                        id: label
                        anchors.verticalCenter: parent.verticalCenter
                        width: candidate.width - 18 - 12 - 16
                        text: candidate.text
                        role: TextRole.Body
                        color: Theme.colors.onSurface
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }
        }
        VarnText {
            objectName: "collections-link-empty"
            anchors.centerIn: parent
            visible: list.count === 0
            text: dialog.collections ? dialog.collections.noCandidatesText : ""
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
        }
    }
    footer: Item {
        implicitHeight: cancel.implicitHeight + 24
        VarnButton {
            id: cancel
            objectName: "collections-link-cancel"
            anchors.right: parent.right
            anchors.rightMargin: 24
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
    }
}
