/*
 * Stateless geometry for the brain map. It derives node heights from text length, clamps positions
 * to the canvas, and builds the quadratic curve a link follows between two nodes' anchors. It also
 * checks whether a link may be made, and computes the narrow list's order and the y-stacking that
 * applies it. The controller calls these functions on each refresh and drag step.
 */
#include "ui/brain/brain_geometry.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace varn::brain {

double nodeHeight(const QString& text)
{
    // Ceiling division: empty text gives 0 groups and 23 characters give 2. With 5 groups in the
    // base height, 133 characters give 7 groups, so the height is 110 + 16×2 = 142.
    const qsizetype groups = (text.size() + charactersPerGroup - 1) / charactersPerGroup;
    return baseNodeHeight + heightStep * double(std::max<qsizetype>(0, groups - groupsInBaseHeight));
}

QPointF clampToCanvas(QPointF position, double height, QSizeF canvas)
{
    // On a canvas narrower than a node plus the margin, the limit is 0, so clamp never gets a
    // lower bound above its upper one and the node sits at the left edge.
    const double right = std::max(0.0, canvas.width() - nodeWidth - canvasMargin);
    const double bottom = std::max(0.0, canvas.height() - height - canvasMargin);
    return {std::clamp(position.x(), 0.0, right), std::clamp(position.y(), 0.0, bottom)};
}

QPointF displayPosition(const BrainNode& node, QSizeF canvas)
{
    return clampToCanvas(QPointF(node.x, node.y), nodeHeight(node.text), canvas);
}

QPointF anchorOf(QPointF position) { return position + QPointF(nodeWidth / 2, anchorDrop); }

Curve curveBetween(QPointF from, QPointF to)
{
    const QPointF a = anchorOf(from);
    const QPointF b = anchorOf(to);
    // The control point is midway across and curveLift above the higher end (the smaller y);
    // anchors at y 155 and 255 give a control point at y 117.
    return {a, QPointF((a.x() + b.x()) / 2, std::min(a.y(), b.y()) - curveLift), b};
}

bool edgeExists(const QList<BrainEdge>& edges, const QString& a, const QString& b)
{
    return std::any_of(edges.cbegin(), edges.cend(), [&](const BrainEdge& edge) {
        // Direction is ignored, so an existing A→B link also blocks B→A.
        return (edge.from == a && edge.to == b) || (edge.from == b && edge.to == a);
    });
}

bool canLink(const QList<BrainEdge>& edges, const QString& fromId, const QString& toId)
{
    return fromId != toId && !edgeExists(edges, fromId, toId);
}

QList<IndexedEdge> indexedEdges(const QList<BrainNode>& nodes, const QList<BrainEdge>& edges)
{
    QHash<QString, qsizetype> indexOf;
    indexOf.reserve(nodes.size());
    // If two nodes share an id, insert keeps the later index.
    for (qsizetype i = 0; i < nodes.size(); ++i)
        indexOf.insert(nodes.at(i).id, i);
    QList<IndexedEdge> indexed;
    indexed.reserve(edges.size());
    for (const BrainEdge& edge : edges) {
        const auto from = indexOf.constFind(edge.from);
        const auto to = indexOf.constFind(edge.to);
        if (from != indexOf.constEnd() && to != indexOf.constEnd())
            indexed.append({*from, *to});
    }
    return indexed;
}

QStringList listOrder(const QList<BrainNode>& nodes)
{
    QList<qsizetype> places(nodes.size());
    std::iota(places.begin(), places.end(), 0);
    // Stable: nodes at the same height keep their list order, so the rows do not shuffle between draws.
    std::stable_sort(places.begin(), places.end(),
                     [&](qsizetype a, qsizetype b) { return nodes.at(a).y < nodes.at(b).y; });
    QStringList order;
    order.reserve(nodes.size());
    for (const qsizetype place : places)
        order.append(nodes.at(place).id);
    return order;
}

QList<BrainNode> stackedInOrder(const QList<BrainNode>& nodes, const QStringList& order)
{
    QHash<QString, double> heightOf;
    for (qsizetype i = 0; i < order.size(); ++i)
        heightOf.insert(order.at(i), double(i) * listRowStep);
    QList<BrainNode> stacked;
    stacked.reserve(nodes.size());
    for (const BrainNode& node : nodes) {
        const auto y = heightOf.constFind(node.id);
        // Nodes absent from `order` keep their y. The third id in `order` gets y = 2 × 160 = 320.
        stacked.append(y == heightOf.constEnd() ? node : node.copyWith({.y = *y}));
    }
    return stacked;
}

const BrainNode* findNode(const QList<BrainNode>& nodes, const QString& id)
{
    const auto found = std::find_if(nodes.cbegin(), nodes.cend(), [&](const BrainNode& node) { return node.id == id; });
    // Points into `nodes`, so the pointer is valid only while that list is unchanged.
    return found == nodes.cend() ? nullptr : &*found;
}

} // namespace varn::brain
