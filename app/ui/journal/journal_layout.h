#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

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
};

} // namespace varn
