#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace varn {

// The folded bottom-right corner of a paper card: a lifted triangle with its
// shadow, a light-to-dark gradient and a white crease.
class FoldedCornerPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor paperColor READ paperColor WRITE setPaperColor NOTIFY paperColorChanged)

public:
    explicit FoldedCornerPainter(QQuickItem* parent = nullptr);

    QColor paperColor() const { return paperColor_; }
    void setPaperColor(const QColor& color);
    void paint(QPainter* painter) override;

signals:
    void paperColorChanged();

private:
    QColor paperColor_ = QColor(0xFF, 0xE8, 0xA8);
};

} // namespace varn
