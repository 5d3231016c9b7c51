#include "brain_node_model.h"

#include "brain_geometry.h"

#include <QColor>

namespace varn {

void BrainNodeModel::reset(const QList<BrainNode>& nodes, QSizeF canvas, const QSet<QString>& linked)
{
    QSet<QString> ids;
    ids.reserve(nodes.size());
    for (const BrainNode& node : nodes)
        ids.insert(node.id);
    removeRowsNotIn(ids);
    for (qsizetype row = 0; row < nodes.size(); ++row) {
        const BrainNode& node = nodes.at(row);
        placeRow(row, Card{node, brain::displayPosition(node, canvas), brain::nodeHeight(node.text),
                           linked.contains(node.id)});
    }
    if (rows_.size() > nodes.size()) {
        // Only a list that repeats an id leaves rows over.
        beginRemoveRows({}, int(nodes.size()), int(rows_.size() - 1));
        rows_.resize(nodes.size());
        endRemoveRows();
    }
}

void BrainNodeModel::removeRowsNotIn(const QSet<QString>& ids)
{
    // From the end, a run of gone rows at a time.
    for (qsizetype last = rows_.size() - 1; last >= 0;) {
        if (ids.contains(rows_.at(last).node.id)) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !ids.contains(rows_.at(first - 1).node.id))
            --first;
        beginRemoveRows({}, int(first), int(last));
        rows_.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
}

void BrainNodeModel::placeRow(qsizetype row, const Card& card)
{
    if (row < rows_.size() && rows_.at(row).node.id == card.node.id) {
        if (rows_.at(row) != card) {
            rows_[row] = card;
            emit dataChanged(index(int(row)), index(int(row)));
        }
        return;
    }
    qsizetype found = -1;
    for (qsizetype later = row + 1; later < rows_.size(); ++later) {
        if (rows_.at(later).node.id == card.node.id) {
            found = later;
            break;
        }
    }
    if (found < 0) {
        beginInsertRows({}, int(row), int(row));
        rows_.insert(row, card);
        endInsertRows();
        return;
    }
    // The card moved up in the order: its item goes with it.
    beginMoveRows({}, int(found), int(found), {}, int(row));
    rows_.move(found, row);
    endMoveRows();
    if (rows_.at(row) != card) {
        rows_[row] = card;
        emit dataChanged(index(int(row)), index(int(row)));
    }
}

int BrainNodeModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant BrainNodeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Card& card = rows_.at(index.row());
    switch (role) {
    case NodeIdRole:
        return card.node.id;
    case TextRole:
        return card.node.text;
    case EmojiRole:
        return card.node.emoji.value_or(QString());
    case PaperColorRole:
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
        const QString text = card.node.text.simplified();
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
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        if (rows_.at(row).node.id == nodeId)
            return int(row);
    }
    return -1;
}

BrainCardItem BrainNodeModel::cardOf(const QString& nodeId) const
{
    const int row = rowOf(nodeId);
    if (row < 0)
        return {};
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
