import QtQuick
import Varn.Ui

// One day of the journal calendar, centred in its 46 × 46 place: the today
// ring, the circle of the selected day or of the current week, the day number
// and the entry's emoji. Days of the neighbouring months show nothing and
// take no input; their circle and ring still follow the date.
Item {
    id: cell

    required property int index
    required property string dayKey
    required property int dayNumber
    required property bool inMonth
    required property bool isToday
    required property bool isSelected
    required property bool inCurrentWeek
    required property string emoji
    required property bool past
    required property string accessibleName

    signal selected(string dayKey)

    function select() {
        if (inMonth)
            selected(dayKey)
    }

    objectName: "journal-day-" + dayKey
    activeFocusOnTab: inMonth
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName
    Accessible.focusable: inMonth
    Accessible.ignored: !inMonth
    Accessible.onPressAction: select()
    Keys.onReturnPressed: select()
    Keys.onEnterPressed: select()
    Keys.onSpacePressed: select()

    TapHandler {
        enabled: cell.inMonth
        onTapped: cell.select()
    }

    Item {
        id: place
        width: 46
        height: 46
        anchors.centerIn: parent

        Loader {
            objectName: "journal-today-ring"
            anchors.fill: parent
            active: cell.isToday
            sourceComponent: TodayDoodleRing {
                color: Theme.colors.primary
            }
        }

        Rectangle {
            id: circle
            width: 38
            height: 38
            radius: 19
            anchors.centerIn: parent
            color: cell.isSelected ? Theme.colors.primaryContainer
                 : cell.inMonth && cell.inCurrentWeek ? Theme.withAlpha(Theme.colors.secondaryContainer, 80)
                 : "transparent"
            border.width: cell.isSelected ? 2 : 0
            border.color: Theme.colors.primary

            Behavior on color { ColorAnimation { duration: Theme.duration(140) } }
            Behavior on border.width { NumberAnimation { duration: Theme.duration(140) } }
        }

        VarnText {
            id: number
            objectName: "journal-day-number-" + cell.dayKey
            anchors.centerIn: parent
            visible: cell.inMonth
            text: cell.dayNumber.toString()
            role: TextRole.Body
            font.weight: cell.isSelected ? Font.ExtraBold : Font.Normal
            color: cell.isToday ? Theme.colors.primary
                 : cell.past ? Theme.withAlpha(Theme.colors.onSurface, 155)
                 : Theme.colors.onSurface
        }

        // Left of the number, over the circle, and free to reach past the place.
        VarnText {
            objectName: "journal-day-emoji-" + cell.dayKey
            x: number.x - 18
            anchors.verticalCenter: parent.verticalCenter
            visible: cell.inMonth && cell.emoji !== ""
            text: cell.emoji
            font.pixelSize: 18
        }

        Rectangle {
            anchors.fill: circle
            anchors.margins: -3
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: Theme.colors.focus
            visible: cell.activeFocus
        }
    }
}
