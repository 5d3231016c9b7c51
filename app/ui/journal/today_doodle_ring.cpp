/*
 * Draws the today ring as an open polyline whose ends meet. todayRingPoints computes the wobbling
 * path for the item's size, and paint strokes it in the colour at a fixed alpha. A colour or size
 * change asks for a repaint.
 */
#include "ui/journal/today_doodle_ring.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varn {

QPolygonF todayRingPoints(QSizeF size)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    // The 3-pixel inset makes room for the wobble, which adds up to 2.4 to the radius (1.6 + 0.8),
    // and for half the 2.2 stroke.
    const double baseRadius = std::min(size.width(), size.height()) / 2 - 3;
    QPolygonF points;
    points.reserve(TodayDoodleRing::pointCount);
    for (int i = 0; i < TodayDoodleRing::pointCount; ++i) {
        // Dividing by 40 while making 41 points means i = 40 gives the same angle as i = 0, so the
        // last point repeats the first and the polyline closes. The -π/2 starts the ring at the
        // top.
        const double theta = 2 * std::numbers::pi * i / 40 - std::numbers::pi / 2;
        // Three slow bumps and five small ones: a ring drawn by hand, not a circle.
        const double radius = baseRadius + 1.6 * std::sin(3 * theta + 0.7) + 0.8 * std::cos(5 * theta);
        points.append(centre + QPointF(radius * std::cos(theta), radius * std::sin(theta)));
    }
    return points;
}

TodayDoodleRing::TodayDoodleRing(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void TodayDoodleRing::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged();
    update();
}

void TodayDoodleRing::paint(QPainter* painter)
{
    QColor stroke = color_;
    stroke.setAlpha(strokeAlpha);
    QPen pen(stroke, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->drawPolyline(todayRingPoints(size()));
}

void TodayDoodleRing::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The points depend on size alone, so a move keeps the painted texture and only a resize
    // repaints.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

} // namespace varn
