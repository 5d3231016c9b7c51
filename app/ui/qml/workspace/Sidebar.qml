import QtQuick
import Varn.Ui

// The desktop sidebar: the brand, then the nine pages. Entries turn compact
// when the list area is less than 680 tall.
Rectangle {
    id: sidebar

    property int selectedPage: Page.Stickyboard
    signal selected(int page)

    readonly property bool compactItems: DesignKit.compactSidebar(list.height)

    objectName: "v3-sidebar"
    color: Theme.colors.surfaceContainerLow

    Row {
        id: brand
        x: 16
        y: sidebar.compactItems ? 16 : 24
        width: parent.width - 32
        spacing: 12

        Image {
            width: 36
            height: 36
            source: "qrc:/varn/assets/brand/varn-approved/approved-mark.png"
            sourceSize.width: 72
            sourceSize.height: 72
            fillMode: Image.PreserveAspectFit
            smooth: true
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
        Column {
            width: parent.width - 48
            anchors.verticalCenter: parent.verticalCenter
            VarnText {
                width: parent.width
                text: "Varn"
                role: TextRole.HeadlineSmall
                font.weight: Font.DemiBold
                color: Theme.colors.text
                elide: Text.ElideRight
            }
            VarnText {
                width: parent.width
                text: "A little room for you"
                role: TextRole.Caption
                font.weight: Font.Medium
                color: Theme.colors.onSurfaceVariant
                elide: Text.ElideRight
            }
        }
    }

    ListView {
        id: list
        objectName: "v3-sidebar-list"
        anchors.top: brand.bottom
        anchors.topMargin: sidebar.compactItems ? 12 : 24
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        model: DesignKit.destinations()
        delegate: Item {
            id: entry
            required property int modelData
            width: list.width
            height: navItem.height + navItem.metrics.gap
            KelpNavItem {
                id: navItem
                width: parent.width
                label: DesignKit.navLabel(entry.modelData)
                selected: entry.modelData === sidebar.selectedPage
                compact: sidebar.compactItems
                onClicked: sidebar.selected(entry.modelData)
            }
        }
    }
}
