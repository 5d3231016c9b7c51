#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace varn {

// The straight line that follows a drag from an output port; nothing while
// no drag is under way. It takes no pointer events.
class BrainPreviewPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(QPointF from READ from WRITE setFrom NOTIFY changed)
    Q_PROPERTY(QPointF to READ to WRITE setTo NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit BrainPreviewPainter(QQuickItem* parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool active);
    QPointF from() const { return from_; }
    void setFrom(QPointF from);
    QPointF to() const { return to_; }
    void setTo(QPointF to);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    template <typename T> void assign(T& field, const T& value);

    bool active_ = false;
    QPointF from_;
    QPointF to_;
    QColor color_;
};

} // namespace varn
