/*
 * Shows a JournalIndex as a Qt list model, filtered by mood and search text. setIndex, setQuery
 * and setMoodFilter all go through refresh. refresh asks the index for matching positions, builds
 * rows holding each entry's moment and pointer, swaps in the new index and hands the rows to
 * RowUpdate through apply. The count and emptyText are read before the change and compared after
 * it, so their signals fire only when they really change. Rows point into the index the model
 * holds, so the index must outlive them.
 */
#include "ui/journal/journal_history_model.h"

#include "ui/journal/journal_days.h"
#include "ui/kit/row_update.h"

#include <QVariantList>
#include <algorithm>

#include <utility>

namespace varn {

// There is no equality check here: passing the same index again still rebuilds the rows.
void JournalHistoryModel::setIndex(std::shared_ptr<const JournalIndex> index) { refresh(std::move(index)); }

void JournalHistoryModel::setQuery(const QString& raw)
{
    const QString query = JournalIndex::normalizedQuery(raw);
    // The query is normalised before the comparison, so "Rain " after "rain" changes nothing and
    // triggers no refilter.
    if (query == query_)
        return;
    query_ = query;
    // This passes a copy of the current pointer, so the exchange in refresh stores the same index
    // back.
    refresh(index_);
}

void JournalHistoryModel::setMoodFilter(std::optional<Mood> mood)
{
    if (mood == mood_)
        return;
    mood_ = mood;
    refresh(index_);
}

const JournalEntry* JournalHistoryModel::entryAt(int row) const
{
    // A row outside 0..count-1 gives null instead of failing an assertion in at().
    return row >= 0 && row < rows_.size() ? rows_.at(row).entry : nullptr;
}

QString JournalHistoryModel::emptyText() const
{
    if (!rows_.isEmpty())
        return {};
    // This separates an empty notebook from a filter that hides every entry; it is "" whenever
    // rows are shown.
    if (!index_ || index_->isEmpty())
        return QStringLiteral("No entries yet.");
    return QStringLiteral("No entries match this filter.");
}

void JournalHistoryModel::refresh(std::shared_ptr<const JournalIndex> index)
{
    // These are read before the rows change, so the checks at the end can see whether anything
    // changed.
    const QString emptyBefore = emptyText();
    const qsizetype countBefore = rows_.size();

    QList<Row> next;
    if (index) {
        const QList<qsizetype> kept = index->filter(mood_, query_);
        next.reserve(kept.size());
        for (const qsizetype position : kept) {
            const JournalEntry& entry = index->entries().at(position);
            next.append(Row{entry.date.microsSinceEpoch(), &entry});
        }
    }
    // The rows point into the old index until apply is done.
    const std::shared_ptr<const JournalIndex> previous = std::exchange(index_, std::move(index));
    // apply compares the old rows' entries with the new ones, so `previous` must keep the old
    // index alive until it returns.
    apply(next);

    if (rows_.size() != countBefore)
        emit countChanged();
    // The text can change even when the count does not, for example when a new index with entries
    // arrives while the filter still matches none.
    if (emptyText() != emptyBefore)
        emit emptyTextChanged();
}

void JournalHistoryModel::apply(const QList<Row>& next)
{
    // Old and new rows are matched by the entry's moment in microseconds.
    const auto momentOf = [](const Row& row) { return row.micros; };
    const auto compare = [](const Row& before, const Row& after) -> std::optional<QList<int>> {
        // No change is reported when the entry is the same object or compares equal; any other
        // difference returns an empty role list.
        if (before.entry == after.entry || *before.entry == *after.entry)
            return std::nullopt;
        return QList<int>{};
    };
    // More than 16 runs of changed rows falls back to the single reset described for apply.
    constexpr RowStepLimits inPlace{.runs = 16};
    RowUpdate::apply(*this, rows_, next, momentOf, compare, inPlace);
}

int JournalHistoryModel::rowCount(const QModelIndex& parent) const
{
    // In a flat list, no valid parent has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant JournalHistoryModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects invalid indexes and indexes from other models, so the at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const JournalEntry& entry = *rows_.at(index.row()).entry;
    switch (role) {
    case DateIsoRole:
        return entry.date.toIso8601();
    case DayKeyRole:
        return dayKey(entry.date);
    case ShortDateRole:
        return shortDate(entry.date);
    case EmojiRole:
        return entry.displayEmoji();
    case TextRole:
        return entry.text;
    case HasAttachmentsRole:
        return !entry.attachments.isEmpty();
    case AccessibleNameRole: {
        const QString text = entry.text.simplified();
        // simplified() folds runs of whitespace, so "Went  out\nearly" reads "5 March 2026, Went
        // out early"; with empty text only the date is read.
        return text.isEmpty() ? shortDate(entry.date) : shortDate(entry.date) + QStringLiteral(", ") + text;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> JournalHistoryModel::roleNames() const
{
    return {
        {DateIsoRole, "dateIso"},
        {DayKeyRole, "dayKey"},
        {ShortDateRole, "shortDate"},
        {EmojiRole, "emoji"},
        {TextRole, "text"},
        {HasAttachmentsRole, "hasAttachments"},
        {AccessibleNameRole, "accessibleName"},
    };
}

JournalDetailItem historyDetailForQml(const JournalHistoryDetail& detail,
                                      const std::function<QString(const JournalAttachment&)>& photoPath)
{
    JournalDetailItem item{.shortDate = shortDate(detail.day), .emoji = detail.emoji, .text = detail.text};
    item.photos.reserve(detail.attachments.size());
    for (const JournalAttachment& attachment : detail.attachments) {
        item.photos.append({.id = attachment.id,
                            .fileName = attachment.fileName,
                            .path = photoPath ? photoPath(attachment) : QString()});
    }
    return item;
}

} // namespace varn
