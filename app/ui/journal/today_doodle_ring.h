#pragma once

#include <QColor>
#include <QPolygonF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace varn {

// The hand-drawn ring around today in the journal calendar: a circle whose
// radius wobbles a little, stroked 2.2 wide with round caps in the colour at
// alpha 210, over the whole of its place.
class TodayDoodleRing : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr int pointCount = 41;
    static constexpr double strokeWidth = 2.2;
    static constexpr int strokeAlpha = 210;

    explicit TodayDoodleRing(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void colorChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor color_;
};

// The ring's path on a place of `size`: 41 points around the centre, the last
// on the first, so that the ring closes.
QPolygonF todayRingPoints(QSizeF size);

} // namespace varn
