/*
 * Builds a closed, slightly wavy outline for a panel of any size and paints it as an antialiased,
 * translucent stroke with no fill. The path is rebuilt from size() on every paint, and a colour
 * change repaints only when the colour really differs.
 */
#include "ui/workspace/notebook_outline_painter.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace varn {
namespace {

constexpr int edgeSteps = 28;
constexpr double inset = 5;
constexpr double edgeGap = 2;
constexpr double waveHeight = 0.7;
constexpr double strokeWidth = 1.2;
constexpr int strokeAlpha = 170;

} // namespace

QPainterPath notebookOutlinePath(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    const double span = w - 2 * inset;
    QPainterPath path(QPointF(inset, edgeGap));
    for (int i = 1; i <= edgeSteps; ++i)
        path.lineTo(inset + span * i / edgeSteps, edgeGap + waveHeight * std::sin(1.7 * i));
    path.lineTo(w - edgeGap, h - inset);
    // The bottom edge runs right to left, step 28 down to 0, so it ends at x = inset and
    // closeSubpath draws the straight left edge back to (inset, edgeGap).
    for (int n = edgeSteps; n >= 0; --n)
        path.lineTo(inset + span * n / edgeSteps, h - edgeGap + waveHeight * std::cos(1.4 * n));
    path.closeSubpath();
    return path;
}

NotebookOutlinePainter::NotebookOutlinePainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void NotebookOutlinePainter::setLineColor(const QColor& color)
{
    if (color == lineColor_)
        return;
    lineColor_ = color;
    emit lineColorChanged();
    update();
}

void NotebookOutlinePainter::paint(QPainter* painter)
{
    QColor stroke = lineColor_;
    stroke.setAlpha(strokeAlpha);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(stroke, strokeWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(notebookOutlinePath(size()));
}

} // namespace varn
