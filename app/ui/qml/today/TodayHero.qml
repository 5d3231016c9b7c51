import QtQuick
import Varn.Ui

// The hero: the label, "Today", the greeting, the date, the weekly reset and
// the glance card, beside the text from 1200 wide and below it otherwise.
Rectangle {
    id: hero

    property TodayController today
    readonly property real padding: today ? today.heroPadding : 24

    signal weeklyResetRequested()

    objectName: "today-hero"
    implicitHeight: (today && today.glanceBeside ? Math.max(textBlock.implicitHeight, glance.implicitHeight)
                                                : textBlock.implicitHeight + 16 + glance.implicitHeight) + 2 * padding
    radius: 26
    border.width: 1
    border.color: Theme.colors.divider
    color: Theme.darkMode ? Theme.colors.surfaceContainer : Theme.colors.surfaceContainerHigh
    Accessible.role: Accessible.Grouping
    Accessible.name: "Today"

    // The hero's inner width drives its type sizes.
    Binding {
        target: hero.today
        property: "heroWidth"
        value: hero.width - 2 * hero.padding
        when: hero.today !== null
    }

    SoftShadow {
        z: -1
        visible: !Theme.darkMode
        cornerRadius: 26
        offsetX: 0
        offsetY: 9
        blur: 22
        alpha: 36
    }

    Column {
        id: textBlock
        x: hero.padding
        y: hero.padding
        width: hero.today && hero.today.glanceBeside ? (hero.width - 2 * hero.padding - 22) * 3 / 5
                                                      : hero.width - 2 * hero.padding
        readonly property list<real> gaps: hero.today ? hero.today.heroGaps : [14, 9, 14, 18]

        // The icon and the label in a row; only on a narrow window may they wrap.
        Flow {
            width: hero.today && hero.today.labelWraps ? parent.width
                                                        : Math.max(parent.width, cup.width + spacing + label.implicitWidth)
            spacing: 7
            VarnIcon {
                id: cup
                name: "local_cafe"
                size: 19
                color: Theme.colors.primary
            }
            VarnText {
                id: label
                height: 19
                verticalAlignment: Text.AlignVCenter
                text: "VARN  /  DUZOZ UZIR"
                role: TextRole.Label
                font.weight: Font.ExtraBold
                font.letterSpacing: 1.3
                color: Theme.colors.primary
            }
        }
        Item { width: 1; height: textBlock.gaps[0] }
        VarnText {
            objectName: "today-title"
            width: parent.width
            text: "Today"
            role: TextRole.Display
            font.pixelSize: hero.today ? hero.today.titleSize : roleFont.pixelSize
            lineHeight: 0.98
            color: Theme.colors.onSurface
        }
        Item { width: 1; height: textBlock.gaps[1] }
        VarnText {
            objectName: "today-greeting"
            width: parent.width
            text: hero.today ? hero.today.greeting : ""
            role: TextRole.BodyLarge
            font.pixelSize: hero.today ? hero.today.greetingSize : roleFont.pixelSize
            lineHeight: 1.25
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
            maximumLineCount: hero.today && hero.today.compact ? 2 : 1000
            elide: Text.ElideRight
        }
        Item { width: 1; height: textBlock.gaps[2] }
        VarnText {
            objectName: "today-date"
            width: parent.width
            text: hero.today ? hero.today.dateLine : ""
            role: TextRole.Writing
            font.underline: true
            font.pixelSize: hero.today ? hero.today.dateSize : roleFont.pixelSize
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: textBlock.gaps[3] }
        Flow {
            width: parent.width
            spacing: 9
            VarnButton {
                objectName: "today-weekly-reset"
                kind: "outlined"
                iconName: "refresh"
                text: "Weekly reset"
                onClicked: hero.weeklyResetRequested()
            }
            VarnButton {
                objectName: "today-open-notes"
                visible: hero.today !== null && !hero.today.compact
                kind: "outlined"
                iconName: "menu_book"
                text: "Open Notes"
                onClicked: hero.today.openNotes()
            }
        }
    }

    TodayGlance {
        id: glance
        today: hero.today
        x: hero.today && hero.today.glanceBeside ? textBlock.x + textBlock.width + 22 : hero.padding
        y: hero.today && hero.today.glanceBeside ? hero.padding : textBlock.y + textBlock.implicitHeight + 16
        width: hero.today && hero.today.glanceBeside ? (hero.width - 2 * hero.padding - 22) * 2 / 5
                                                      : hero.width - 2 * hero.padding
    }
}
