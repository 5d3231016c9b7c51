#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// A step of a note as the cards draw it.
struct StickyStepItem {
    Q_GADGET
    QML_VALUE_TYPE(stickyStep)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool completed MEMBER completed)

public:
    QString id;
    QString text;
    bool completed = false;

    friend bool operator==(const StickyStepItem&, const StickyStepItem&) = default;
};

// A note as the touch board's card draws it; the status is its name ("todo").
struct MobileCardItem {
    Q_GADGET
    QML_VALUE_TYPE(mobileCard)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QColor paperColor MEMBER paperColor)
    Q_PROPERTY(QList<varn::StickyStepItem> steps MEMBER steps)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)

public:
    QString id;
    QString text;
    QString status;
    QString emoji;
    QColor paperColor;
    QList<StickyStepItem> steps;
    QString accessibleName;

    friend bool operator==(const MobileCardItem&, const MobileCardItem&) = default;
};

} // namespace varn
