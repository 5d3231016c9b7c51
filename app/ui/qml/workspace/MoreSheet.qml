import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The modal sheet of the bottom bar's "More": the destinations that have no
// place on the bar.
T.Drawer {
    id: sheet

    // [{page, icon}]
    property list<moreSheetItem> entries
    property int selectedPage: Page.Stickyboard
    signal chosen(int page)

    edge: Qt.BottomEdge
    modal: true
    width: parent ? parent.width : 0
    height: Math.min(list.contentHeight + 24, parent ? parent.height * 0.9 : list.contentHeight + 24)
    dragMargin: 0

    background: Rectangle {
        radius: 24
        color: Theme.colors.surfaceContainerLow
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }
    T.Overlay.modal: Rectangle {
        color: Theme.withAlpha(Theme.colors.scrim, 82)
    }

    contentItem: ListView {
        id: list
        objectName: "mobile-more-sheet"
        topMargin: 12
        bottomMargin: 12
        interactive: contentHeight + 24 > height
        model: sheet.entries
        header: Column {
            width: list.width
            padding: 20
            bottomPadding: 12
            VarnText {
                text: "More in Varn"
                role: TextRole.TitleLarge
                color: Theme.colors.onSurface
            }
            VarnText {
                width: list.width - 40
                text: "Every shared workspace destination stays available."
                role: TextRole.BodySmall
                color: Theme.colors.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        delegate: T.ItemDelegate {
            id: entry
            required property moreSheetItem modelData
            readonly property bool current: modelData.page === sheet.selectedPage

            objectName: "mobile-more-" + modelData.page
            width: list.width
            implicitHeight: 56
            leftPadding: 20
            rightPadding: 20
            focusPolicy: Qt.StrongFocus
            Accessible.name: DesignKit.navLabel(modelData.page)
            Accessible.selected: current
            onClicked: {
                sheet.close();
                sheet.chosen(modelData.page);
            }

            contentItem: Row {
                spacing: 16
                VarnIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: entry.modelData.icon
                    color: entry.current ? Theme.colors.primary : Theme.colors.onSurfaceVariant
                }
                VarnText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: DesignKit.navLabel(entry.modelData.page)
                    role: TextRole.Body
                    font.weight: entry.current ? Font.Bold : Font.Medium
                    color: Theme.colors.onSurface
                }
            }
            background: Rectangle {
                color: entry.current ? Theme.colors.secondaryContainer
                     : entry.hovered ? Theme.colors.hover : "transparent"
                FocusRing { control: entry; radius_: 0 }
            }
        }
    }

    enter: Transition { NumberAnimation { property: "position"; to: 1; duration: Theme.duration(200) } }
    exit: Transition { NumberAnimation { property: "position"; to: 0; duration: Theme.duration(160) } }
}
