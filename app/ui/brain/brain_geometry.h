#pragma once

#include "model/app_models.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The brain map's measures and rules: node sizes, where a node is drawn on a
// canvas of a given size, where its links meet it and how they bow, which
// links may be made, and the narrow list's order.
namespace varn::brain {

inline constexpr double nodeWidth = 240;
inline constexpr double baseNodeHeight = 110;
// Every started group of this many characters beyond the first five adds `heightStep`.
inline constexpr int charactersPerGroup = 22;
inline constexpr int groupsInBaseHeight = 5;
inline constexpr double heightStep = 16;
inline constexpr double canvasMargin = 8;
// A link meets a node at its horizontal centre, this far below its top.
inline constexpr double anchorDrop = 55;
// A link bows this far above the higher of its two ends.
inline constexpr double curveLift = 38;
// The narrow list's reorder stacks nodes this far apart.
inline constexpr double listRowStep = 160;

inline constexpr Argb linkColor = 0xFF6B7F6A; // Sage
inline constexpr int linkAlpha = 150;
inline constexpr double linkWidth = 2;
inline constexpr int previewAlpha = 210;
inline constexpr double previewWidth = 3;

inline constexpr Argb defaultNodePaper = 0xFFFFE8A8;
inline constexpr double newNodeX = 80;
inline constexpr double newNodeY = 80;

double nodeHeight(const QString& text);

// `position` held inside a canvas of `canvas` for a node `height` high: never
// past the margin at the right or bottom, never above or left of the corner.
QPointF clampToCanvas(QPointF position, double height, QSizeF canvas);
// Where a node is drawn; its stored position is left as it is.
QPointF displayPosition(const BrainNode& node, QSizeF canvas);

// The point where links meet a node drawn at `position`.
QPointF anchorOf(QPointF position);

// A link between two nodes drawn at `from` and `to`: a quadratic curve
// between their anchors that bows upwards.
struct Curve {
    QPointF start;
    QPointF control;
    QPointF end;
    friend bool operator==(const Curve&, const Curve&) = default;
};
Curve curveBetween(QPointF from, QPointF to);

// True when a link joins the two nodes in either direction.
bool edgeExists(const QList<BrainEdge>& edges, const QString& a, const QString& b);
// Whether a link from `fromId` to `toId` may be added: two different nodes
// not yet joined either way.
bool canLink(const QList<BrainEdge>& edges, const QString& fromId, const QString& toId);

// A link as indices into the node list; links whose ends are missing are left out.
struct IndexedEdge {
    qsizetype from = 0;
    qsizetype to = 0;
    friend bool operator==(const IndexedEdge&, const IndexedEdge&) = default;
};
QList<IndexedEdge> indexedEdges(const QList<BrainNode>& nodes, const QList<BrainEdge>& edges);

// The narrow list's order: node ids by `y`, nodes with equal `y` in list order.
QStringList listOrder(const QList<BrainNode>& nodes);
// `nodes` with every node of `order` at `y` = its place × the row step; `x`
// and the list's own order unchanged.
QList<BrainNode> stackedInOrder(const QList<BrainNode>& nodes, const QStringList& order);

// The node of `id` in `nodes`, or null.
const BrainNode* findNode(const QList<BrainNode>& nodes, const QString& id);

} // namespace varn::brain
