/*
 * Draws each navigation destination's icon with QPainter, in a square coordinate space scaled to
 * the smaller side of the target area, and offers the same drawing as a Qt Quick painted item. A
 * private canvas class turns fractional coordinates into pixels and switches the painter between a
 * round-capped stroke and a solid fill, both in one colour. paintNavigationGlyph picks the shapes
 * for each page. The item passes its bounding rectangle, kind and colour to that function from
 * paint(), and its setters signal and repaint only on a real change.
 */
#include "ui/kit/navigation_glyph.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varn {

namespace {

// Coordinates are fractions of the side s, from the area's top-left corner.
class GlyphCanvas {
public:
    // s_ is the smaller side, so a 40×30 area gives s = 30: glyphs stay square and sit at the
    // top-left corner, not centred in the wider side.
    GlyphCanvas(QPainter& painter, const QRectF& area, const QColor& color)
        : painter_(painter), origin_(area.topLeft()), s_(std::min(area.width(), area.height())), color_(color)
    {
    }

    QPointF at(double x, double y) const { return origin_ + QPointF(x * s_, y * s_); }
    QPointF centre() const { return at(0.5, 0.5); }
    double length(double fraction) const { return fraction * s_; }

    void useStroke()
    {
        // The stroke is 7.5% of the side, with a floor of 1.25 px: at s = 24 it is 1.8 px, and at
        // s = 12 the computed 0.9 px is raised to 1.25 px.
        QPen pen(color_, std::max(0.075 * s_, 1.25), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
    }
    void useFill()
    {
        // Clearing the pen keeps filled shapes free of an outline left over from an earlier
        // stroke.
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(color_);
    }

    // The centre c is already in pixels (from at or centre), but the radius r is a fraction of the
    // side.
    void strokeCircle(QPointF c, double r)
    {
        useStroke();
        painter_.drawEllipse(c, length(r), length(r));
    }
    void fillCircle(QPointF c, double r)
    {
        useFill();
        painter_.drawEllipse(c, length(r), length(r));
    }
    void line(QPointF a, QPointF b)
    {
        useStroke();
        painter_.drawLine(a, b);
    }
    void line(double x1, double y1, double x2, double y2) { line(at(x1, y1), at(x2, y2)); }
    void fillRoundRect(double left, double top, double right, double bottom, double radius)
    {
        useFill();
        painter_.drawRoundedRect(QRectF(at(left, top), at(right, bottom)), length(radius), length(radius));
    }
    void strokeRoundRect(double left, double top, double right, double bottom, double radius)
    {
        useStroke();
        painter_.drawRoundedRect(QRectF(at(left, top), at(right, bottom)), length(radius), length(radius));
    }
    // Points are given as fractions and mapped through at; drawPolygon closes the outline back to
    // the first point.
    void strokePolygon(std::initializer_list<QPointF> points)
    {
        useStroke();
        QPolygonF polygon;
        for (const QPointF& point : points)
            polygon << at(point.x(), point.y());
        painter_.drawPolygon(polygon);
    }
    QPainter& painter() { return painter_; }

private:
    QPainter& painter_;
    QPointF origin_;
    double s_;
    QColor color_;
};

void paintSettings(GlyphCanvas& g)
{
    const QPointF c = g.centre();
    g.strokeCircle(c, 0.2);
    for (int k = 0; k < 8; ++k) {
        QPainter& p = g.painter();
        // Each tooth is drawn above the origin after translating to the centre and rotating by k ×
        // 45°, reaching from 0.22 to 0.39 of the side out; save/restore undoes the transform, so
        // each rotation starts unrotated.
        p.save();
        p.translate(c);
        p.rotate(k * 45.0);
        g.useFill();
        p.drawRoundedRect(QRectF(QPointF(g.length(-0.045), g.length(-0.39)), QPointF(g.length(0.045), g.length(-0.22))),
                          g.length(0.02), g.length(0.02));
        p.restore();
    }
}

} // namespace

void paintNavigationGlyph(QPainter& painter, const QRectF& area, VarnV3NavKind kind, const QColor& color)
{
    // The save/restore pair keeps the antialiasing hint, pen and brush set here from leaking into
    // the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    GlyphCanvas g(painter, area, color);
    const QPointF c = g.centre();
    switch (kind) {
    case VarnV3NavKind::Today:
        g.strokeCircle(c, 0.24);
        g.line(c, c + QPointF(0, -g.length(0.14)));
        g.line(c, c + QPointF(g.length(0.11), g.length(0.08)));
        g.fillCircle(c, 0.045);
        break;
    case VarnV3NavKind::Stickyboard:
        for (double top : {0.27, 0.44, 0.61})
            g.fillRoundRect(0.27, top, 0.73, top + 0.11, 0.03);
        g.fillRoundRect(0.64, 0.27, 0.74, 0.73, 0.03);
        break;
    case VarnV3NavKind::Journal:
        g.strokeRoundRect(0.27, 0.27, 0.73, 0.73, 0.08);
        g.line(0.39, 0.47, 0.61, 0.47);
        g.line(0.39, 0.63, 0.53, 0.63);
        break;
    case VarnV3NavKind::BrainDump: {
        const QPointF points[] = {{0.34, 0.36}, {0.68, 0.30}, {0.54, 0.69}};
        g.strokePolygon({points[0], points[1], points[2]});
        for (const QPointF& point : points)
            g.fillCircle(g.at(point.x(), point.y()), 0.105);
        break;
    }
    case VarnV3NavKind::Insights:
        g.fillRoundRect(0.25, 0.56, 0.37, 0.76, 0.025);
        g.fillRoundRect(0.44, 0.40, 0.56, 0.76, 0.025);
        g.fillRoundRect(0.63, 0.26, 0.75, 0.76, 0.025);
        break;
    case VarnV3NavKind::Archive:
        g.strokeRoundRect(0.23, 0.38, 0.77, 0.73, 0.06);
        g.line(0.2, 0.32, 0.8, 0.32);
        g.line(0.43, 0.51, 0.57, 0.51);
        break;
    case VarnV3NavKind::Collections:
        g.strokeCircle(g.at(0.38, 0.46), 0.2);
        g.strokeCircle(g.at(0.62, 0.54), 0.2);
        break;
    case VarnV3NavKind::Notes:
        // A page outline with its top-right corner cut off; the short line after it draws the
        // fold's edge.
        g.strokePolygon({{0.3, 0.2}, {0.62, 0.2}, {0.72, 0.3}, {0.72, 0.78}, {0.3, 0.78}});
        g.line(0.62, 0.2, 0.62, 0.31);
        g.line(0.39, 0.46, 0.63, 0.46);
        g.line(0.39, 0.61, 0.58, 0.61);
        break;
    case VarnV3NavKind::Settings:
        paintSettings(g);
        break;
    }
    painter.restore();
}

NavigationGlyphItem::NavigationGlyphItem(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void NavigationGlyphItem::setKind(int kind)
{
    // Out-of-range values from QML clamp to the nearest page, so -3 becomes Today and 20 becomes
    // Settings. The comparison follows the clamp, so setting 20 while already on Settings emits
    // nothing.
    const auto next = static_cast<VarnV3NavKind>(std::clamp(kind, 0, pageCount - 1));
    if (next == kind_)
        return;
    kind_ = next;
    emit kindChanged();
    update();
}

void NavigationGlyphItem::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged();
    update();
}

void NavigationGlyphItem::paint(QPainter* painter) { paintNavigationGlyph(*painter, boundingRect(), kind_, color_); }

} // namespace varn
