#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// A reference as a collection's card lists it: its source's icon, its text,
// and the source (a CollectionSource value) and id it was linked by.
struct CollectionCardReference {
    Q_GADGET
    QML_VALUE_TYPE(collectionCardReference)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int source MEMBER source)
    Q_PROPERTY(QString sourceId MEMBER sourceId)

public:
    QString icon;
    QString text;
    int source = 0;
    QString sourceId;

    friend bool operator==(const CollectionCardReference&, const CollectionCardReference&) = default;
};

} // namespace varn
