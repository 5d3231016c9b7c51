/*
 * Presents the brain map's nodes as list rows, each a Card that pairs the node with its canvas
 * position, its height from the text and whether a link touches it. `reset` rebuilds the cards and
 * hands them to `RowUpdate` to diff against the current rows. `data` maps each role to a card
 * field. `cardOf` reads every role back through `data`, so a copy drawn outside the list matches
 * the delegate.
 */
#include "ui/brain/brain_node_model.h"

#include "ui/brain/brain_geometry.h"
#include "ui/kit/row_update.h"

#include <QColor>

namespace varn {

void BrainNodeModel::reset(const QList<BrainNode>& nodes, QSizeF canvas, const QSet<QString>& linked)
{
    // Position and height are computed here for every node on each reset, so a changed canvas size
    // alters the cards that depend on it.
    QList<Card> next;
    next.reserve(nodes.size());
    for (const BrainNode& node : nodes)
        next.append(
            Card{node, brain::displayPosition(node, canvas), brain::nodeHeight(node.text), linked.contains(node.id)});
    // Rows are matched by node id, so a node that stays keeps its row even when its card fields
    // change.
    RowUpdate::apply(*this, rows_, std::move(next), [](const Card& card) { return card.node.id; });
}

// The model is a flat list, so any valid parent has no children.
int BrainNodeModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant BrainNodeModel::data(const QModelIndex& index, int role) const
{
    // An invalid index is rejected first, which also rules out a negative row before the size
    // check.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Card& card = rows_.at(index.row());
    switch (role) {
    case NodeIdRole:
        return card.node.id;
    case TextRole:
        return card.node.text;
    case EmojiRole:
        // A node without an emoji gives an empty string rather than a null variant.
        return card.node.emoji.value_or(QString());
    case PaperColorRole:
        // The stored `Argb` integer becomes a QColor that keeps its alpha.
        return QColor::fromRgba(card.node.paperColor);
    case DisplayXRole:
        return card.position.x();
    case DisplayYRole:
        return card.position.y();
    case NodeHeightRole:
        return card.height;
    case HasTaskRole:
        return card.node.taskId.has_value();
    case LinkedRole:
        return card.linked;
    case AccessibleNameRole: {
        // `simplified` trims and collapses whitespace runs, for example "  a\n b " gives "a b".
        const QString text = card.node.text.simplified();
        // Whitespace-only text ends up empty and gets the fixed name instead.
        return text.isEmpty() ? QStringLiteral("Empty idea") : text;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> BrainNodeModel::roleNames() const
{
    return {
        {NodeIdRole, "nodeId"},         {TextRole, "nodeText"},
        {EmojiRole, "emoji"},           {PaperColorRole, "paperColor"},
        {DisplayXRole, "displayX"},     {DisplayYRole, "displayY"},
        {NodeHeightRole, "nodeHeight"}, {HasTaskRole, "hasTask"},
        {LinkedRole, "linked"},         {AccessibleNameRole, "accessibleName"},
    };
}

int BrainNodeModel::rowOf(const QString& nodeId) const
{
    // Linear scan that returns the first row with the id.
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        if (rows_.at(row).node.id == nodeId)
            return int(row);
    }
    return -1;
}

BrainCardItem BrainNodeModel::cardOf(const QString& nodeId) const
{
    const int row = rowOf(nodeId);
    // An unknown id yields a default-constructed card item.
    if (row < 0)
        return {};
    // The index is captured once and reused for every role lookup.
    const auto role = [this, at = index(row)](Role role) { return data(at, role); };
    return {.nodeId = role(NodeIdRole).toString(),
            .nodeText = role(TextRole).toString(),
            .emoji = role(EmojiRole).toString(),
            .paperColor = role(PaperColorRole).value<QColor>(),
            .displayX = role(DisplayXRole).toDouble(),
            .displayY = role(DisplayYRole).toDouble(),
            .nodeHeight = role(NodeHeightRole).toDouble(),
            .hasTask = role(HasTaskRole).toBool(),
            .linked = role(LinkedRole).toBool(),
            .accessibleName = role(AccessibleNameRole).toString()};
}

} // namespace varn
