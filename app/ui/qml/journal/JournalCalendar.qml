import QtQuick
import Varn.Ui

// The journal's month calendar: a weekday header and six weeks of day cells.
// What each cell shows comes from the model; a tap or Enter on a day of the
// month only says which day, and the page decides what follows.
Item {
    id: calendar

    property JournalCalendarModel model
    // The desktop form: size-12 weekday labels, or the compact ones at most 300 wide.
    property bool desktop: false
    property bool compact: false

    signal daySelected(string dayKey)

    readonly property bool compactHeader: JournalLayout.compactWeekdays(compact, desktop, width)
    readonly property real cellWidth: width / 7

    implicitWidth: 7 * 46
    implicitHeight: header.height + 7 + grid.height
    Accessible.role: Accessible.Table

    Row {
        id: header
        width: calendar.width
        height: calendar.compactHeader ? 14 : 20

        Repeater {
            model: calendar.model ? calendar.model.weekdayLabels : []
            delegate: VarnText {
                required property string modelData
                objectName: "journal-weekday-" + modelData
                width: calendar.cellWidth
                height: header.height
                text: modelData
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                role: TextRole.Label
                font.weight: Font.Bold
                font.pixelSize: JournalLayout.weekdayLabelSize(calendar.compactHeader, calendar.desktop)
                // Shrunk to fit a narrow column, never grown.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
                color: Theme.colors.onSurfaceVariant
                Accessible.role: Accessible.ColumnHeader
                Accessible.name: text
            }
        }
    }

    Item {
        id: grid
        objectName: "journal-calendar-grid"
        y: header.height + 7
        width: calendar.width
        height: 276

        Repeater {
            model: calendar.model
            delegate: JournalDayCell {
                width: calendar.cellWidth
                height: 46
                x: (index % 7) * calendar.cellWidth
                y: Math.floor(index / 7) * 46
                onSelected: key => calendar.daySelected(key)
            }
        }
    }
}
