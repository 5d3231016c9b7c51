#pragma once

#include <QQuickItem>
#include <QString>

namespace varn::bench {

// The item of `name` below `from`, searched in the visual tree: delegates and
// pop-ups live there, not always among the QObject children.
inline QQuickItem* itemNamed(QQuickItem* from, const QString& name)
{
    if (from->objectName() == name)
        return from;
    for (QQuickItem* child : from->childItems()) {
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

} // namespace varn::bench
