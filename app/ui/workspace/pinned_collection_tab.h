#pragma once

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// A binder tab on the workspace's edge: the pinned collection it opens, its name and colour.
struct PinnedCollectionTab {
    Q_GADGET
    QML_VALUE_TYPE(pinnedCollectionTab)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QColor color MEMBER color)

public:
    QString id;
    QString name;
    QColor color;

    friend bool operator==(const PinnedCollectionTab&, const PinnedCollectionTab&) = default;
};

} // namespace varn
