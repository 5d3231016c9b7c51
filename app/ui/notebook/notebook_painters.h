#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace varn {

// Where the canvas's ruling lies on a canvas of `size`: horizontal rules
// every 32 and vertical margin lines every 180 from x = 28.
struct NotebookCanvasRuling {
    QList<double> rows;
    QList<double> margins;
};
NotebookCanvasRuling notebookCanvasRuling(QSizeF size);

// Where a card's ruling lies on a card of `size`: lines every 23 from y = 88
// while above h − 30, and binding holes every 16 from y = 16 while above h − 10.
struct NotebookPageRuling {
    QList<QLineF> lines;
    QList<QPointF> holes;
};
NotebookPageRuling notebookPageRuling(QSizeF size);

// The Notes canvas's ruled background, in the divider colour: fainter in the
// light theme.
class NotebookCanvasPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit NotebookCanvasPainter(QQuickItem* parent = nullptr);

    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    void paint(QPainter* painter) override;

signals:
    void lineColorChanged();
    void darkChanged();

private:
    QColor lineColor_;
    bool dark_ = false;
};

// A card's ruled lines and binding holes in ink. Drawn as scene-graph
// geometry rather than a painted texture: a canvas of hundreds of cards would
// otherwise hold a texture per card.
class NotebookPagePainter : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor lineColor READ lineColor WRITE setLineColor NOTIFY lineColorChanged)
    Q_PROPERTY(QColor paperColor READ paperColor WRITE setPaperColor NOTIFY paperColorChanged)

public:
    explicit NotebookPagePainter(QQuickItem* parent = nullptr);

    QColor lineColor() const { return lineColor_; }
    void setLineColor(const QColor& color);
    QColor paperColor() const { return paperColor_; }
    void setPaperColor(const QColor& color);

signals:
    void lineColorChanged();
    void paperColorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor lineColor_;
    QColor paperColor_;
};

} // namespace varn
