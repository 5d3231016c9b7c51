#pragma once

#include "ui/kit/nav_item_metrics.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace varn {

// The design kit's rules as QML calls them: destinations, viewport measures,
// header and sidebar decisions, and the colours of the navigation icons.
class DesignKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The nine pages in navigation order, as QML reads them (Page values). A list of variants:
    // views take a list of numbers as one item.
    Q_INVOKABLE static QVariantList destinations();
    Q_INVOKABLE static QString navLabel(int index);
    Q_INVOKABLE static QColor navAccent(int index);
    Q_INVOKABLE static int navKindForLabel(const QString& label);

    Q_INVOKABLE static double effectiveViewportWidth(double logicalWidth, double pixelRatio, double physicalWidth);
    // `layoutWidth` below 0 means the layout sets no bound.
    Q_INVOKABLE static double headerAvailableWidth(double effectiveWidth, double layoutWidth);
    Q_INVOKABLE static bool isNarrowHeader(double availableWidth);
    Q_INVOKABLE static bool isMobile(double logicalWidth);
    Q_INVOKABLE static double contentWidth(double effectiveWidth);
    // Where a scroll area moves to show `target` (see revealOffset).
    Q_INVOKABLE static QPointF revealOffset(QPointF offset, QSizeF view, QRectF target, QSizeF content, double margin);

    // Ctrl+Enter in a multi-line field (see isSubmitKey).
    Q_INVOKABLE static bool isSubmitKey(int key, int modifiers);

    // The sidebar draws compact entries when its list area is below 680 tall.
    Q_INVOKABLE static bool compactSidebar(double listHeight) { return listHeight < 680; }
    Q_INVOKABLE static varn::NavItemMetrics navItemMetrics(bool compact);

    Q_INVOKABLE static QColor navIconFill(int index, bool dark, bool selected);
    // Transparent when not selected.
    Q_INVOKABLE static QColor navIconBorder(int index, bool dark, bool selected);
    Q_INVOKABLE static QColor navGlyphColor(int index, bool dark);
};

} // namespace varn
