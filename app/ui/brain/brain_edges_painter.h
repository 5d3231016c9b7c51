#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("ui/brain/brain_map_controller.h")

namespace varn {

class BrainMapController;

// The brain map's links behind the cards: one soft arc per link. Repaints
// when the map says its links moved (other nodes or links, the canvas) and
// on every step of a node drag; nothing else on the page repaints it.
class BrainEdgesPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(varn::BrainMapController* map READ map WRITE setMap NOTIFY mapChanged)

public:
    explicit BrainEdgesPainter(QQuickItem* parent = nullptr);

    BrainMapController* map() const { return map_; }
    void setMap(BrainMapController* map);
    void paint(QPainter* painter) override;
    // How many times it painted (tests and benchmarks).
    int paintCount() const { return paintCount_; }
    // How many times it drew the links that hold still during a drag.
    int stillLayerCount() const { return stillLayerCount_; }

signals:
    void mapChanged();

private:
    void drawStillLinks();

    QPointer<BrainMapController> map_;
    // During a drag the links that do not move are drawn once into this image;
    // each step then draws only the image and the dragged node's links.
    QImage stillLinks_;
    QString stillFor_;
    int paintCount_ = 0;
    int stillLayerCount_ = 0;
};

} // namespace varn
