/*
 * Draws a notebook dialog's doodles in a painted Quick item and feeds pointer input back into the
 * dialog's active stroke. redrawCache renders the finished strokes and the stroke under way into a
 * device-pixel image. It runs on a new editor, radius, size, scene or pixel ratio, and on the
 * dialog's doodlesReset. Pointer moves then add single segments to that image, and paint copies
 * only the dirty part. The dialog owns the points; this item owns only their picture.
 */
#include "ui/notebook/doodle_canvas.h"

#include "ui/notebook/notebook_note_dialog.h"
#include "ui/notebook/notebook_rules.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <cmath>

namespace varn {
namespace {

// Round caps and joins let consecutive segments overlap seamlessly, which drawSegment relies on.
QPen strokePen(QColor color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPen inkPen() { return strokePen(notebook::paperColor(notebook::ink), notebook::doodleWidth); }

void drawStroke(QPainter& painter, const QList<DoodlePoint>& points, const QPen& pen)
{
    // A single point forms no line, so such a stroke draws nothing.
    if (points.size() < 2)
        return;
    QPainterPath path(QPointF(points.front().x, points.front().y));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace

DoodleCanvas::DoodleCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFillColor(Qt::transparent);
}

void DoodleCanvas::setEditor(NotebookNoteDialog* editor)
{
    if (editor == editor_)
        return;
    // Only this item's connections from the old editor are dropped, so other listeners keep
    // theirs.
    if (editor_)
        disconnect(editor_, nullptr, this, nullptr);
    editor_ = editor;
    if (editor_)
        connect(editor_, &NotebookNoteDialog::doodlesReset, this, &DoodleCanvas::redrawCache);
    redrawCache();
    emit editorChanged();
}

void DoodleCanvas::setCornerRadius(double radius)
{
    if (radius == cornerRadius_)
        return;
    cornerRadius_ = radius;
    redrawCache();
    emit cornerRadiusChanged();
}

void DoodleCanvas::redrawCache()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so the image covers the whole item: 100.5 × 40 at ratio 2 gives 201 × 80 pixels.
    const QSize pixels(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    // A zero-sized item gets a null cache, which makes paint and drawSegment do nothing until the
    // next rebuild.
    if (pixels.isEmpty()) {
        cache_ = QImage();
        update();
        return;
    }
    cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    cache_.setDevicePixelRatio(ratio);
    cache_.fill(Qt::transparent);
    if (editor_) {
        QPainter painter(&cache_);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(boundingRect(), cornerRadius_, cornerRadius_);
        painter.setClipPath(shape);
        for (const DoodleStroke& stroke : editor_->doodles())
            drawStroke(painter, stroke.points, strokePen(notebook::paperColor(stroke.color), stroke.width));
        // The stroke under way is included so a resize or scene change in mid-stroke keeps what
        // was drawn so far.
        drawStroke(painter, editor_->activeStroke(), inkPen());
    }
    update();
}

void DoodleCanvas::drawSegment(QPointF from, QPointF to)
{
    if (cache_.isNull())
        return;
    // The ink is opaque, so a segment with round caps over the last one looks
    // the same as the whole stroke drawn as one path with round joins.
    QPainter painter(&cache_);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(boundingRect(), cornerRadius_, cornerRadius_);
    painter.setClipPath(shape);
    painter.setPen(inkPen());
    painter.drawLine(from, to);
    // The repainted rectangle reaches half the pen width plus two beyond the segment, so the round
    // caps are covered; it is then cut to the item's bounds.
    const double reach = notebook::doodleWidth / 2 + 2;
    const QRectF touched = QRectF(from, to).normalized().adjusted(-reach, -reach, reach, reach);
    update(touched.toAlignedRect().intersected(boundingRect().toAlignedRect()));
}

void DoodleCanvas::paint(QPainter* painter)
{
    if (cache_.isNull())
        return;
    // Only the repainted rectangle is copied from the cache.
    const QRectF dirty =
        painter->hasClipping() ? painter->clipBoundingRect().intersected(boundingRect()) : boundingRect();
    const qreal ratio = cache_.devicePixelRatio();
    // The cache is in device pixels: at ratio 2, a dirty rectangle at (10, 10) of 20 × 20 reads
    // from (20, 20) of 40 × 40 in the image.
    const QRectF source(dirty.x() * ratio, dirty.y() * ratio, dirty.width() * ratio, dirty.height() * ratio);
    painter->drawImage(dirty, cache_, source);
}

void DoodleCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!editor_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The scrolling dialog must not take the pointer over while a stroke is drawn.
    setKeepMouseGrab(true);
    drawing_ = true;
    editor_->beginStroke(event->position());
    event->accept();
}

void DoodleCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!drawing_ || !editor_)
        return;
    const QList<DoodlePoint>& stroke = editor_->activeStroke();
    // The segment starts at the last recorded point; if the stroke is empty, as after clearDoodles
    // during a drag, the segment has zero length.
    const QPointF previous = stroke.isEmpty() ? event->position() : QPointF(stroke.back().x, stroke.back().y);
    editor_->extendStroke(event->position());
    drawSegment(previous, event->position());
}

void DoodleCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // The release adds no point: the stroke holds the press and every move.
    event->accept();
    finishStroke();
}

void DoodleCanvas::mouseUngrabEvent() { finishStroke(); }

void DoodleCanvas::finishStroke()
{
    // The flag makes a release followed by an ungrab finish the stroke only once.
    if (!drawing_)
        return;
    drawing_ = false;
    setKeepMouseGrab(false);
    // A stroke of one point is dropped and was never drawn.
    if (editor_)
        editor_->finishStroke();
}

void DoodleCanvas::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        redrawCache();
}

void DoodleCanvas::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickPaintedItem::itemChange(change, value);
    // A new window or pixel ratio changes the image's resolution, so the image is rebuilt.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        redrawCache();
}

} // namespace varn
