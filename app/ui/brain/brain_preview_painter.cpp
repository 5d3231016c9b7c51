/*
 * Draws the link-preview line. Every setter goes through `assign`, which ignores an unchanged
 * value and otherwise emits `changed` and schedules a repaint. `paint` then draws one round-capped
 * line from `from` to `to` while active.
 */
#include "ui/brain/brain_preview_painter.h"

#include "ui/brain/brain_geometry.h"

#include <QPainter>

namespace varn {

BrainPreviewPainter::BrainPreviewPainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Accepting no buttons lets presses fall through to the items underneath.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

template <typename T> void BrainPreviewPainter::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
    update();
}

void BrainPreviewPainter::setActive(bool active) { assign(active_, active); }
void BrainPreviewPainter::setFrom(QPointF from) { assign(from_, from); }
void BrainPreviewPainter::setTo(QPointF to) { assign(to_, to); }
void BrainPreviewPainter::setColor(const QColor& color) { assign(color_, color); }

void BrainPreviewPainter::paint(QPainter* painter)
{
    // When inactive nothing is drawn, so the repaint scheduled by `setActive(false)` clears the
    // old line.
    if (!active_)
        return;
    QColor line = color_;
    // The colour's own alpha is replaced by the preview alpha.
    line.setAlpha(brain::previewAlpha);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(line, brain::previewWidth, Qt::SolidLine, Qt::RoundCap));
    painter->drawLine(from_, to_);
}

} // namespace varn
