import QtQuick
import Varn.Ui

// A page's title and subtitle with its actions: beside the title when the
// header is wide, below it when narrow.
Item {
    id: header

    property string title
    property string subtitle
    // The viewport width as the design kit measures it.
    property real viewportWidth: Window.width
    // Action controls; they are re-parented into the header's action row.
    default property list<Item> actions

    readonly property real availableWidth: DesignKit.headerAvailableWidth(viewportWidth, width > 0 ? width : -1)
    readonly property bool narrow: DesignKit.isNarrowHeader(availableWidth)

    implicitHeight: narrow || actions.length === 0
                    ? titleBlock.implicitHeight + (actions.length > 0 ? 12 + actionFlow.implicitHeight : 0)
                    : Math.max(titleBlock.implicitHeight, actionFlow.implicitHeight)

    Column {
        id: titleBlock
        width: header.narrow || header.actions.length === 0
               ? header.width : Math.max(0, header.width - 16 - actionFlow.width)
        spacing: 5

        VarnText {
            objectName: "page-header-title"
            width: parent.width
            text: header.title
            role: TextRole.Headline
            font.letterSpacing: -0.65
            color: Theme.colors.text
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
        }
        VarnText {
            width: parent.width
            text: header.subtitle
            role: TextRole.Body
            color: Theme.colors.subtitle
            wrapMode: Text.Wrap
        }
    }

    Flow {
        id: actionFlow
        objectName: "page-header-actions"
        visible: header.actions.length > 0
        readonly property real widest: {
            let sum = 0;
            for (let i = 0; i < header.actions.length; ++i)
                sum += header.actions[i].implicitWidth + (i > 0 ? spacing : 0);
            return sum;
        }
        x: header.narrow ? 0 : header.width - width
        y: header.narrow ? titleBlock.implicitHeight + 12 : 0
        width: header.narrow ? header.width : Math.min(widest, header.width * 0.6)
        spacing: 8
        layoutDirection: header.narrow ? Qt.LeftToRight : Qt.RightToLeft
        // Qt 6.4's qmllint takes a declared list<Item> for a list of QtObject.
        data: header.actions // qmllint disable type
    }
}
