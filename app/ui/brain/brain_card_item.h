#pragma once

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

// A node's card as the brain map's node model lists it: the values of its row,
// under the names of the model's roles.
struct BrainCardItem {
    Q_GADGET
    QML_VALUE_TYPE(brainCardItem)
    Q_PROPERTY(QString nodeId MEMBER nodeId)
    Q_PROPERTY(QString nodeText MEMBER nodeText)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QColor paperColor MEMBER paperColor)
    Q_PROPERTY(double displayX MEMBER displayX)
    Q_PROPERTY(double displayY MEMBER displayY)
    Q_PROPERTY(double nodeHeight MEMBER nodeHeight)
    Q_PROPERTY(bool hasTask MEMBER hasTask)
    Q_PROPERTY(bool linked MEMBER linked)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)

public:
    QString nodeId;
    QString nodeText;
    QString emoji;
    QColor paperColor;
    double displayX = 0;
    double displayY = 0;
    double nodeHeight = 0;
    bool hasTask = false;
    bool linked = false;
    QString accessibleName;

    friend bool operator==(const BrainCardItem&, const BrainCardItem&) = default;
};

} // namespace varn
