#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// One count of the glance: its icon, the number as shown, and its long and short labels.
struct TodayMetric {
    Q_GADGET
    QML_VALUE_TYPE(todayMetric)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString compactLabel MEMBER compactLabel)

public:
    QString icon;
    QString value;
    QString label;
    QString compactLabel;

    friend bool operator==(const TodayMetric&, const TodayMetric&) = default;
};

// A note as the page and the weekly reset list it.
struct TodayNoteRow {
    Q_GADGET
    QML_VALUE_TYPE(todayNote)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString text MEMBER text)

public:
    QString id;
    QString emoji;
    QString text;

    friend bool operator==(const TodayNoteRow&, const TodayNoteRow&) = default;
};

} // namespace varn
