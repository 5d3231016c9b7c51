import QtQuick
import Varn.Ui

// The wide Notes page: the header, the count line and the canvas of cards.
Column {
    id: desktop

    property string title
    property string subtitle
    // The writing style's font.
    property NotebookController notebook
    property real viewportWidth: width

    signal deleteRequested(string id)

    objectName: "notes-notebook-page"
    spacing: 18

    VarnV3PageHeader {
        id: header
        width: parent.width
        viewportWidth: desktop.viewportWidth
        title: desktop.title
        subtitle: desktop.subtitle

        VarnButton {
            objectName: "notes-new-page"
            text: "New page"
            iconName: "add"
            onClicked: desktop.notebook.newPage(false)
        }
    }

    Row {
        id: countLine
        width: parent.width
        spacing: 12

        VarnText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Long-form pages"
            role: TextRole.Figure
            color: Theme.colors.onSurface
        }
        Rectangle {
            objectName: "notes-count-badge"
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 16
            color: Theme.colors.secondaryContainer
            VarnText {
                anchors.centerIn: parent
                text: desktop.notebook ? desktop.notebook.count : 0
                role: TextRole.Label
                font.weight: Font.Bold
                color: Theme.colors.onSecondaryContainer
            }
        }
        VarnText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Drag pages to make room for the next thought."
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
        }
    }

    Rectangle {
        id: canvas
        objectName: "notes-canvas"
        width: parent.width
        height: Math.max(0, desktop.height - header.height - countLine.height - 2 * desktop.spacing)
        radius: 10
        color: Theme.darkMode ? Theme.withAlpha(Theme.colors.surface, 115) : Theme.colors.surfaceContainer
        border.width: 1
        border.color: Theme.colors.divider
        clip: true

        onWidthChanged: if (desktop.notebook) desktop.notebook.canvasSize = Qt.size(width, height)
        onHeightChanged: if (desktop.notebook) desktop.notebook.canvasSize = Qt.size(width, height)
        Component.onCompleted: if (desktop.notebook) desktop.notebook.canvasSize = Qt.size(width, height)

        NotebookCanvasPainter {
            anchors.fill: parent
            lineColor: Theme.colors.divider
            dark: Theme.darkMode
        }

        // Oldest first: the page made or edited last lies over the others.
        Repeater {
            model: desktop.notebook ? desktop.notebook.pages : null
            delegate: NotebookPageCard {
                notebook: desktop.notebook
                onDeleteRequested: id => desktop.deleteRequested(id)
            }
        }

        Rectangle {
            objectName: "notes-empty-canvas"
            visible: desktop.notebook ? desktop.notebook.count === 0 : false
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            height: emptyColumn.implicitHeight + 48
            radius: 18
            color: Theme.colors.surfaceContainer
            border.width: 1
            border.color: Theme.colors.divider

            Column {
                id: emptyColumn
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 10
                VarnIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "menu_book"
                    size: 38
                    color: Theme.colors.primary
                }
                VarnText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "A page with room to wander."
                    role: TextRole.Writing
                    color: Theme.colors.onSurface
                    wrapMode: Text.Wrap
                }
                VarnText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Start a long-form note when a sticky is too small."
                    role: TextRole.Body
                    color: Theme.colors.onSurfaceVariant
                    wrapMode: Text.Wrap
                }
                VarnButton {
                    objectName: "notes-write-page"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Write a page"
                    iconName: "edit"
                    onClicked: desktop.notebook.newPage(false)
                }
            }
        }
    }
}
