#include "archive_list_model.h"

#include "archive_query.h"

#include <QColor>
#include <QHash>

namespace varn {

namespace {

constexpr qsizetype mostRunsInPlace = 16;

// Each id's row, or none when an id repeats (rows are then not told apart).
std::optional<QHash<QString, qsizetype>> rowsById(const QList<StickyNote>& notes)
{
    QHash<QString, qsizetype> rows;
    rows.reserve(notes.size());
    for (qsizetype row = 0; row < notes.size(); ++row) {
        if (rows.contains(notes.at(row).id))
            return std::nullopt;
        rows.insert(notes.at(row).id, row);
    }
    return rows;
}

// Consecutive rows that are marked, as [first, last] pairs.
QList<std::pair<qsizetype, qsizetype>> runsOf(const QList<bool>& marked)
{
    QList<std::pair<qsizetype, qsizetype>> runs;
    for (qsizetype row = 0; row < marked.size(); ++row) {
        if (!marked.at(row))
            continue;
        if (!runs.isEmpty() && runs.last().second == row - 1)
            runs.last().second = row;
        else
            runs.append({row, row});
    }
    return runs;
}

} // namespace

void ArchiveListModel::setNotes(const QList<StickyNote>& next)
{
    const qsizetype countBefore = rows_.size();
    if (!applyInPlace(next)) {
        beginResetModel();
        rows_ = next;
        endResetModel();
    }
    if (rows_.size() != countBefore)
        emit countChanged();
}

bool ArchiveListModel::applyInPlace(const QList<StickyNote>& next)
{
    // All rows come or all go: one run, and no ids to match.
    if (rows_.isEmpty() || next.isEmpty()) {
        if (!next.isEmpty()) {
            beginInsertRows({}, 0, int(next.size() - 1));
            rows_ = next;
            endInsertRows();
        } else if (!rows_.isEmpty()) {
            beginRemoveRows({}, 0, int(rows_.size() - 1));
            rows_.clear();
            endRemoveRows();
        }
        return true;
    }
    const std::optional<QHash<QString, qsizetype>> oldRows = rowsById(rows_);
    const std::optional<QHash<QString, qsizetype>> newRows = rowsById(next);
    if (!oldRows || !newRows)
        return false;

    QList<bool> gone(rows_.size(), false);
    qsizetype lastKept = -1;
    for (qsizetype row = 0; row < rows_.size(); ++row) {
        const auto found = newRows->constFind(rows_.at(row).id);
        if (found == newRows->constEnd()) {
            gone[row] = true;
            continue;
        }
        if (*found < lastKept)
            return false; // the rows that stay changed their order
        lastKept = *found;
    }
    QList<bool> came(next.size(), false);
    QList<bool> changed(next.size(), false);
    for (qsizetype row = 0; row < next.size(); ++row) {
        const auto found = oldRows->constFind(next.at(row).id);
        if (found == oldRows->constEnd())
            came[row] = true;
        else
            changed[row] = !(rows_.at(*found) == next.at(row));
    }
    const auto removals = runsOf(gone);
    const auto insertions = runsOf(came);
    const auto changes = runsOf(changed);
    if (removals.size() + insertions.size() + changes.size() > mostRunsInPlace)
        return false;

    // From the end, so each run's rows are still where they were.
    for (auto run = removals.crbegin(); run != removals.crend(); ++run) {
        beginRemoveRows({}, int(run->first), int(run->second));
        rows_.remove(run->first, run->second - run->first + 1);
        endRemoveRows();
    }
    // What stays is now in the new order, so each run goes in at its new row.
    for (const auto& [first, last] : insertions) {
        beginInsertRows({}, int(first), int(last));
        rows_.insert(first, last - first + 1, StickyNote{});
        std::copy(next.cbegin() + first, next.cbegin() + last + 1, rows_.begin() + first);
        endInsertRows();
    }
    rows_ = next;
    for (const auto& [first, last] : changes)
        emit dataChanged(index(int(first)), index(int(last)));
    return true;
}

int ArchiveListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StickyNote& note = rows_.at(index.row());
    switch (role) {
    case NoteIdRole:
        return note.id;
    case TextRole:
        return note.text;
    case EmojiRole:
        return note.emoji.value_or(QString());
    case PaperColorRole:
        return QColor::fromRgba(note.paperColor);
    case DetailRole:
        return archiveRowDetail(note);
    case MobileDetailRole:
        return mobileArchiveRowDetail(note);
    case AccessibleNameRole: {
        const QString text = note.text.simplified();
        return text.isEmpty() ? archiveRowDetail(note) : text + QStringLiteral(", ") + archiveRowDetail(note);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ArchiveListModel::roleNames() const
{
    return {
        {NoteIdRole, "noteId"},
        {TextRole, "text"},
        {EmojiRole, "emoji"},
        {PaperColorRole, "paperColor"},
        {DetailRole, "detail"},
        {MobileDetailRole, "mobileDetail"},
        {AccessibleNameRole, "accessibleName"},
    };
}

} // namespace varn
