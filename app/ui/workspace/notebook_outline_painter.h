#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace varn {

// The hand-drawn closed outline of a notebook panel of the given size: a
// slightly wavy top edge, the right edge, a wavy bottom edge back to the left,
// and the closing stroke for the left edge.
QPainterPath notebookOutlinePath(QSizeF size);

// Draws that outline behind a notebook panel in the divider colour.
class NotebookOutlinePainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)

public:
    explicit NotebookOutlinePainter(QQuickItem* parent = nullptr);

    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    void paint(QPainter* painter) override;

signals:
    void lineColorChanged();

private:
    QColor lineColor_;
};

} // namespace varn
