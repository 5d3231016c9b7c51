/*
 * Computes where the Notes canvas's rules and a card's lines and binding holes fall, as plain
 * lists built from sizes, and draws them with two Quick items. The canvas item paints its rows and
 * margin lines with `QPainter` on each repaint. The card item builds a scene-graph root holding
 * two flat-colour triangle nodes, lines as thin rectangles and holes as small polygons, and
 * refills them in place on later updates. Every setter ignores an unchanged value; otherwise it
 * signals and schedules a redraw.
 */
#include "ui/notebook/notebook_painters.h"

#include "ui/notebook/notebook_rules.h"

#include <QPainter>
#include <QSGFlatColorMaterial>
#include <QSGGeometry>
#include <QSGGeometryNode>

#include <array>
#include <cmath>
#include <numbers>

namespace varn {
namespace {

constexpr double canvasRowStep = 32;
constexpr double canvasMarginStart = 28;
constexpr double canvasMarginStep = 180;
// Alphas are out of 255: the canvas lines are stronger on the dark theme than on the light.
constexpr int canvasRowAlphaDark = 100;
constexpr int canvasRowAlphaLight = 75;
constexpr int canvasMarginAlphaDark = 40;
constexpr int canvasMarginAlphaLight = 30;

// Card lines run from x = 18 to 18 short of the card's right edge.
constexpr double pageLineInset = 18;
constexpr double pageLineStart = 88;
constexpr double pageLineStep = 23;
constexpr double pageLineBottomGap = 30;
constexpr double holeX = 8;
constexpr double holeStep = 16;
constexpr double holeBottomGap = 10;
constexpr double holeRadius = 1.2;
constexpr int pageLineAlpha = 38;
constexpr int holeAlpha = 90;
// A hole is drawn as a small polygon; at this size it reads as a dot.
constexpr int holeSides = 8;

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

// The ink's own alpha is replaced; only its RGB is kept.
QColor inkAt(int alpha) { return withAlpha(notebook::paperColor(notebook::ink), alpha); }

// A flat-coloured node of triangles, filled by `fill` with vertex count `vertices`.
template <typename Fill> QSGGeometryNode* flatNode(QSGGeometryNode* node, QColor color, int vertices, Fill fill)
{
    // The first call builds the node and gives it ownership of its geometry and material, so
    // deleting the node frees both; later calls reuse what the node holds.
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        node->setFlag(QSGNode::OwnsGeometry);
        auto* material = new QSGFlatColorMaterial;
        node->setMaterial(material);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    static_cast<QSGFlatColorMaterial*>(node->material())->setColor(color);
    QSGGeometry* geometry = node->geometry();
    // `allocate` sets the vertex count to exactly `vertices`, so `fill` must write that many
    // points.
    geometry->allocate(vertices);
    fill(geometry->vertexDataAsPoint2D());
    // Without the dirty flags, the renderer would keep drawing the old vertices and colour.
    node->markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);
    return node;
}

void setRect(QSGGeometry::Point2D*& out, const QRectF& rect)
{
    // Each rectangle is two triangles, so it takes six vertices. `out` advances through the
    // reference, so successive calls write one after another.
    const std::array<QPointF, 6> corners = {rect.topLeft(),  rect.topRight(),    rect.bottomLeft(),
                                            rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    for (const QPointF& corner : corners)
        (out++)->set(static_cast<float>(corner.x()), static_cast<float>(corner.y()));
}

// first, first + step, first + 2 step, … while below `limit`.
QList<double> evenlySpaced(double first, double step, double limit)
{
    QList<double> places;
    // Each place is computed as `first + i * step` rather than by repeated addition. For example,
    // (32, 32, 100) gives 32, 64, 96, and a `first` at or past `limit` gives no places.
    for (int i = 0; first + i * step < limit; ++i)
        places.append(first + i * step);
    return places;
}

} // namespace

NotebookCanvasRuling notebookCanvasRuling(QSizeF size)
{
    return {.rows = evenlySpaced(canvasRowStep, canvasRowStep, size.height()),
            .margins = evenlySpaced(canvasMarginStart, canvasMarginStep, size.width())};
}

NotebookPageRuling notebookPageRuling(QSizeF size)
{
    NotebookPageRuling ruling;
    // On a 340 × 270 card, lines fall at 88, 111 … 226, which is 7 lines below 240. Holes fall at
    // 16, 32 … 256, which is 16 holes below 260.
    for (const double y : evenlySpaced(pageLineStart, pageLineStep, size.height() - pageLineBottomGap))
        ruling.lines.append(QLineF(pageLineInset, y, size.width() - pageLineInset, y));
    for (const double y : evenlySpaced(holeStep, holeStep, size.height() - holeBottomGap))
        ruling.holes.append(QPointF(holeX, y));
    return ruling;
}

NotebookCanvasPainter::NotebookCanvasPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void NotebookCanvasPainter::setLineColor(const QColor& color)
{
    if (color == lineColor_)
        return;
    lineColor_ = color;
    emit lineColorChanged();
    update();
}

void NotebookCanvasPainter::setDark(bool dark)
{
    if (dark == dark_)
        return;
    dark_ = dark;
    emit darkChanged();
    update();
}

void NotebookCanvasPainter::paint(QPainter* painter)
{
    const NotebookCanvasRuling ruling = notebookCanvasRuling(size());
    // One-pixel pens are used, with the stronger alpha for the dark theme.
    painter->setPen(QPen(withAlpha(lineColor_, dark_ ? canvasRowAlphaDark : canvasRowAlphaLight), 1));
    for (const double y : ruling.rows)
        painter->drawLine(QPointF(0, y), QPointF(width(), y));
    painter->setPen(QPen(withAlpha(lineColor_, dark_ ? canvasMarginAlphaDark : canvasMarginAlphaLight), 1));
    for (const double x : ruling.margins)
        painter->drawLine(QPointF(x, 0), QPointF(x, height()));
}

// Without `ItemHasContents`, the scene graph never calls `updatePaintNode`.
NotebookPagePainter::NotebookPagePainter(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void NotebookPagePainter::setLineColor(const QColor& color)
{
    if (color == lineColor_)
        return;
    lineColor_ = color;
    emit lineColorChanged();
    update();
}

void NotebookPagePainter::setPaperColor(const QColor& color)
{
    if (color == paperColor_)
        return;
    paperColor_ = color;
    emit paperColorChanged();
    update();
}

void NotebookPagePainter::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The ruling depends only on size, so a move alone needs no redraw.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* NotebookPagePainter::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/)
{
    const NotebookPageRuling ruling = notebookPageRuling(size());
    // Child 0 holds the lines and child 1 the holes. A reused root keeps them, and they are
    // refilled in place.
    QSGNode* root = old ? old : new QSGNode;
    auto* lines = static_cast<QSGGeometryNode*>(root->childCount() > 0 ? root->childAtIndex(0) : nullptr);
    auto* holes = static_cast<QSGGeometryNode*>(root->childCount() > 1 ? root->childAtIndex(1) : nullptr);
    const bool fresh = lines == nullptr;
    // Each line becomes a rectangle one unit tall, centred on its y, at six vertices per line.
    lines = flatNode(lines, inkAt(pageLineAlpha), static_cast<int>(ruling.lines.size()) * 6,
                     [&](QSGGeometry::Point2D* out) {
                         for (const QLineF& line : ruling.lines)
                             setRect(out, QRectF(line.x1(), line.y1() - 0.5, line.length(), 1));
                     });
    // Each hole is a fan of `holeSides` triangles from its centre, at three vertices each, or 24
    // per hole.
    holes = flatNode(holes, inkAt(holeAlpha), static_cast<int>(ruling.holes.size()) * holeSides * 3,
                     [&](QSGGeometry::Point2D* out) {
                         for (const QPointF& centre : ruling.holes) {
                             for (int side = 0; side < holeSides; ++side) {
                                 const double a = 2 * std::numbers::pi * side / holeSides;
                                 const double b = 2 * std::numbers::pi * (side + 1) / holeSides;
                                 (out++)->set(static_cast<float>(centre.x()), static_cast<float>(centre.y()));
                                 (out++)->set(static_cast<float>(centre.x() + holeRadius * std::cos(a)),
                                              static_cast<float>(centre.y() + holeRadius * std::sin(a)));
                                 (out++)->set(static_cast<float>(centre.x() + holeRadius * std::cos(b)),
                                              static_cast<float>(centre.y() + holeRadius * std::sin(b)));
                             }
                         }
                     });
    // Only new nodes are attached; reused ones are already children of the root.
    if (fresh) {
        root->appendChildNode(lines);
        root->appendChildNode(holes);
    }
    return root;
}

} // namespace varn
