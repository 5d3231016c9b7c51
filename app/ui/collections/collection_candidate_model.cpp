/*
 * Lists the link dialog's candidates with their text and source icon. `show` diffs a new list
 * against the current one through `RowUpdate`, keyed by source and source id, and reports only a
 * text change for rows that stay. `at` hands back a copy of one candidate for the row the user
 * picks.
 */
#include "ui/collections/collection_candidate_model.h"

#include "ui/collections/collection_rules.h"
#include "ui/kit/row_update.h"

#include <utility>

namespace varn {

int CollectionCandidateModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(candidates_.size());
}

QVariant CollectionCandidateModel::data(const QModelIndex& index, int role) const
{
    // `checkIndex` rejects invalid indices, rows out of range and indices with a parent.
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
    const auto itemOf = [](const CollectionCandidate& candidate) {
        // Keying on the pair keeps equal source ids from different sources as separate rows.
        return std::pair(int(candidate.reference.source), candidate.reference.sourceId);
    };
    const auto textChange = [](const CollectionCandidate& before,
                               const CollectionCandidate& after) -> std::optional<QList<int>> {
        // Only the text is compared, because the icon comes from the source, which is part of the
        // key and so cannot differ for a matched row.
        if (before.text == after.text)
            return std::nullopt;
        return QList<int>{TextRole};
    };
    RowUpdate::apply(*this, candidates_, std::move(candidates), itemOf, textChange);
}

std::optional<CollectionCandidate> CollectionCandidateModel::at(int row) const
{
    // A row outside the list, such as -1 or the row count, gives no candidate.
    if (row < 0 || row >= candidates_.size())
        return std::nullopt;
    return candidates_.at(row);
}

} // namespace varn
