/*
 * Draws a paper card's folded bottom-right corner as a triangle filling the item's lower-right
 * half, painted in three layers: stacked translucent shadow copies, a gradient flap, then a white
 * crease along the fold. The only input is the paper colour; changing it repaints.
 */
#include "ui/board/folded_corner_painter.h"

#include "ui/theme/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace varn {
namespace {

constexpr int shadowAlpha = 90;
constexpr int shadowLayers = 7; // the flap's elevation in pixels
constexpr int creaseAlpha = 190;
constexpr double creaseWidth = 1.2;

} // namespace

FoldedCornerPainter::FoldedCornerPainter(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void FoldedCornerPainter::setPaperColor(const QColor& color)
{
    // An equal colour returns early, so no change signal is emitted and no repaint is scheduled.
    if (color == paperColor_)
        return;
    paperColor_ = color;
    emit paperColorChanged();
    update();
}

void FoldedCornerPainter::paint(QPainter* painter)
{
    const double w = width();
    const double h = height();
    QPainterPath flap;
    // The flap's corners are the bottom-left (0, h), top-right (w, 0) and bottom-right (w, h), so
    // the fold line is the item's diagonal.
    flap.moveTo(0, h);
    flap.lineTo(w, 0);
    flap.lineTo(w, h);
    flap.closeSubpath();

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // The lifted flap's shadow falls towards the card's centre, fading with distance.
    for (int layer = shadowLayers; layer >= 1; --layer) {
        // The seven copies are shifted up and left by 4.2 down to 0.6 pixels, and integer division
        // sets their alpha. Layer 7 gets 90 / 1 / 2 = 45, and layer 1 gets 90 / 7 / 2 = 6.
        const double offset = layer * 0.6;
        painter->setBrush(QColor(0, 0, 0, shadowAlpha / (shadowLayers + 1 - layer) / 2));
        painter->drawPath(flap.translated(-offset, -offset));
    }

    // The gradient runs corner to corner, from the paper colour blended toward white by 0.70 to
    // the paper colour blended toward black by 0.12.
    QLinearGradient gradient(0, 0, w, h);
    const std::uint32_t paper = paperColor_.rgba();
    gradient.setColorAt(0, QColor::fromRgba(blendArgb(paper, 0xFFFFFFFF, 0.70)));
    gradient.setColorAt(1, QColor::fromRgba(blendArgb(paper, 0xFF000000, 0.12)));
    painter->setBrush(gradient);
    painter->drawPath(flap);

    painter->setPen(QPen(QColor(255, 255, 255, creaseAlpha), creaseWidth));
    // The crease sits one pixel inside the diagonal at each end.
    painter->drawLine(QPointF(1, h - 1), QPointF(w - 1, 1));
}

} // namespace varn
