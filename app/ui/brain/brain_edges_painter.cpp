#include "brain_edges_painter.h"

#include "brain_geometry.h"
#include "brain_map_controller.h"

#include <QPainter>
#include <QPainterPath>

namespace varn {

BrainEdgesPainter::BrainEdgesPainter(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void BrainEdgesPainter::setMap(BrainMapController* map)
{
    if (map == map_)
        return;
    if (map_)
        disconnect(map_, nullptr, this, nullptr);
    map_ = map;
    if (map_) {
        connect(map_, &BrainMapController::edgesChanged, this, [this] { update(); });
        connect(map_, &BrainMapController::dragMoved, this, [this] { update(); });
    }
    emit mapChanged();
    update();
}

void BrainEdgesPainter::paint(QPainter* painter)
{
    ++paintCount_;
    if (!map_)
        return;
    // One path for every link: a single stroke, however many links there are.
    QPainterPath links;
    for (const brain::Curve& curve : map_->edgeCurves()) {
        links.moveTo(curve.start);
        links.quadTo(curve.control, curve.end);
    }
    QColor line = QColor::fromRgba(brain::linkColor);
    line.setAlpha(brain::linkAlpha);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(links, QPen(line, brain::linkWidth, Qt::SolidLine, Qt::RoundCap));
}

} // namespace varn
