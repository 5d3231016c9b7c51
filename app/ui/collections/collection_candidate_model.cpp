#include "collection_candidate_model.h"

#include "collection_rules.h"

namespace varn {

int CollectionCandidateModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(candidates_.size());
}

QVariant CollectionCandidateModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CollectionCandidate& candidate = candidates_.at(index.row());
    switch (role) {
    case TextRole:
        return candidate.text;
    case IconRole:
        return collections::sourceIcon(candidate.reference.source);
    default:
        return {};
    }
}

QHash<int, QByteArray> CollectionCandidateModel::roleNames() const
{
    return {{TextRole, "text"}, {IconRole, "sourceIcon"}};
}

void CollectionCandidateModel::show(QList<CollectionCandidate> candidates)
{
    beginResetModel();
    candidates_ = std::move(candidates);
    endResetModel();
}

std::optional<CollectionCandidate> CollectionCandidateModel::at(int row) const
{
    if (row < 0 || row >= candidates_.size())
        return std::nullopt;
    return candidates_.at(row);
}

} // namespace varn
