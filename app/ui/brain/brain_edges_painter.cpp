/*
 * Paints the brain map's links from the map controller's curves. Outside a drag, every paint
 * strokes all links. During a drag, the links that do not touch the dragged node are rendered once
 * into a cached image, keyed by the moving node's id. Each later paint only draws that image and
 * strokes the moving node's links. The cache is dropped when the map reports new edges, when the
 * item resizes and when the drag ends.
 */
#include "ui/brain/brain_edges_painter.h"

#include "ui/brain/brain_geometry.h"
#include "ui/brain/brain_map_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace varn {

BrainEdgesPainter::BrainEdgesPainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The still links' image is as large as the item.
    connect(this, &QQuickItem::widthChanged, this, [this] { stillFor_.clear(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { stillFor_.clear(); });
}

void BrainEdgesPainter::setMap(BrainMapController* map)
{
    if (map == map_)
        return;
    // Dropping the old map's connections stops a replaced map from still repainting this item.
    if (map_)
        disconnect(map_, nullptr, this, nullptr);
    map_ = map;
    if (map_) {
        connect(map_, &BrainMapController::edgesChanged, this, [this] {
            stillFor_.clear();
            update();
        });
        connect(map_, &BrainMapController::dragMoved, this, [this] { update(); });
    }
    emit mapChanged();
    update();
}

namespace {

void strokeLinks(QPainter& painter, const QList<brain::Curve>& curves)
{
    QColor line = QColor::fromRgba(brain::linkColor);
    line.setAlpha(brain::linkAlpha);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(line, brain::linkWidth, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Each link stroked on its own: one path of thousands of crossing curves is
    // far slower to fill than the same curves drawn one by one.
    for (const brain::Curve& curve : curves) {
        QPainterPath link(curve.start);
        link.quadTo(curve.control, curve.end);
        painter.drawPath(link);
    }
}

} // namespace

void BrainEdgesPainter::drawStillLinks()
{
    ++stillLayerCount_;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Sized in device pixels (a 400×300 item at ratio 2 gives 800×600) and tagged with the ratio,
    // so drawing it at (0,0) covers the item exactly and stays sharp.
    stillLinks_ = QImage((QSizeF(width(), height()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    stillLinks_.setDevicePixelRatio(ratio);
    stillLinks_.fill(Qt::transparent);
    QPainter layer(&stillLinks_);
    strokeLinks(layer, map_->edgeCurves(BrainMapController::Links::still));
}

void BrainEdgesPainter::paint(QPainter* painter)
{
    ++paintCount_;
    if (!map_)
        return;
    const QString moving = map_->movingNodeId();
    // With no moving node, the cached image is freed and every link is stroked directly.
    if (moving.isEmpty()) {
        stillFor_.clear();
        stillLinks_ = QImage();
        strokeLinks(*painter, map_->edgeCurves());
        return;
    }
    // Redrawn when a different node starts moving, or when a resize or edge change dropped the
    // image; otherwise each drag step reuses it.
    if (moving != stillFor_ || stillLinks_.isNull()) {
        drawStillLinks();
        stillFor_ = moving;
    }
    painter->drawImage(QPointF(0, 0), stillLinks_);
    strokeLinks(*painter, map_->edgeCurves(BrainMapController::Links::moving));
}

} // namespace varn
