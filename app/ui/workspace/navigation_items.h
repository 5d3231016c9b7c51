#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// A destination of the bottom bar as it is drawn: its object name, label and icon.
struct MobileBarItem {
    Q_GADGET
    QML_VALUE_TYPE(mobileBarItem)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    QString key;
    QString label;
    QString icon;

    friend bool operator==(const MobileBarItem&, const MobileBarItem&) = default;
};

// An entry of the "More" sheet as it is drawn: the page's index and its icon.
struct MoreSheetItem {
    Q_GADGET
    QML_VALUE_TYPE(moreSheetItem)
    Q_PROPERTY(int page MEMBER page)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    int page = 0;
    QString icon;

    friend bool operator==(const MoreSheetItem&, const MoreSheetItem&) = default;
};

} // namespace varn
