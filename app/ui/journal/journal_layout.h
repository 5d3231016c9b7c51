#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <algorithm>

namespace varn {

// The journal page's layout decisions as QML asks for them.
class JournalLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double threePaneWidth = 1050;
    static constexpr double editorRowWidth = 500;
    static constexpr double compactWeekdayWidth = 300;
    // Stacked, the editor's text field grows up to this share of the visible page.
    static constexpr double fieldShareOfView = 0.5;

    using QObject::QObject;

    // Calendar, editor and history side by side; below this page width stacked.
    Q_INVOKABLE static bool threePanes(double pageWidth) { return pageWidth >= threePaneWidth; }
    // The editor's heading and "Add photo" share a row; narrower, the button goes below.
    Q_INVOKABLE static bool editorHeadingRow(double editorWidth) { return editorWidth >= editorRowWidth; }
    // The calendar's small weekday labels: when asked for, or on a narrow desktop calendar.
    Q_INVOKABLE static bool compactWeekdays(bool compact, bool desktop, double width)
    {
        return compact || (desktop && width <= compactWeekdayWidth);
    }
    // The weekday labels' pixel size: the small header's, the desktop calendar's or the mobile one's.
    Q_INVOKABLE static int weekdayLabelSize(bool compactHeader, bool desktop)
    {
        if (compactHeader)
            return 9;
        return desktop ? 12 : 14;
    }
    // How tall the editor's text field grows before it scrolls inside itself:
    // in a pane of fixed height, the room the pane leaves it (`paneRoom`;
    // below 0 when the pane grows with the editor), else half the visible
    // page; never below the field's own `minimum`.
    Q_INVOKABLE static double fieldMaximumHeight(double paneRoom, double viewHeight, double minimum)
    {
        return std::max(minimum, paneRoom >= 0 ? paneRoom : viewHeight * fieldShareOfView);
    }
};

} // namespace varn
