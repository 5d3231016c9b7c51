#include "journal_history_model.h"

#include "journal_days.h"

#include <algorithm>
#include <utility>

namespace varn {

void JournalHistoryModel::setIndex(std::shared_ptr<const JournalIndex> index) { refresh(std::move(index)); }

void JournalHistoryModel::setQuery(const QString& raw)
{
    const QString query = JournalIndex::normalizedQuery(raw);
    if (query == query_)
        return;
    query_ = query;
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
    return row >= 0 && row < rows_.size() ? rows_.at(row).entry : nullptr;
}

QString JournalHistoryModel::emptyText() const
{
    if (!rows_.isEmpty())
        return {};
    if (!index_ || index_->isEmpty())
        return QStringLiteral("No entries yet.");
    return QStringLiteral("No entries match this filter.");
}

void JournalHistoryModel::refresh(std::shared_ptr<const JournalIndex> index)
{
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
    apply(next);

    if (rows_.size() != countBefore)
        emit countChanged();
    if (emptyText() != emptyBefore)
        emit emptyTextChanged();
}

void JournalHistoryModel::apply(const QList<Row>& next)
{
    // Both lists run from the newest moment to the oldest, so one walk pairs
    // the rows of equal moments and finds the runs that went or came. Each
    // step is at a row of the list as the steps before it left it.
    enum class Kind { remove, insert, change };
    struct Step {
        Kind kind;
        qsizetype row;
        qsizetype count;
        qsizetype from; // the first row of `next` that an insertion or change brings
    };
    QList<Step> steps;
    const auto add = [&steps](Kind kind, qsizetype row, qsizetype count, qsizetype from) {
        if (kind == Kind::change && !steps.isEmpty() && steps.last().kind == Kind::change
            && steps.last().row + steps.last().count == row)
            ++steps.last().count;
        else
            steps.append(Step{kind, row, count, from});
    };
    qsizetype old = 0;  // in rows_
    qsizetype row = 0;  // in the list as the steps so far leave it
    qsizetype from = 0; // in next
    while (old < rows_.size() || from < next.size()) {
        if (from == next.size() || (old < rows_.size() && rows_.at(old).micros > next.at(from).micros)) {
            qsizetype end = old;
            while (end < rows_.size() && (from == next.size() || rows_.at(end).micros > next.at(from).micros))
                ++end;
            add(Kind::remove, row, end - old, 0);
            old = end;
        } else if (old == rows_.size() || rows_.at(old).micros < next.at(from).micros) {
            qsizetype end = from;
            while (end < next.size() && (old == rows_.size() || next.at(end).micros > rows_.at(old).micros))
                ++end;
            add(Kind::insert, row, end - from, from);
            row += end - from;
            from = end;
        } else {
            const JournalEntry* before = rows_.at(old).entry;
            const JournalEntry* after = next.at(from).entry;
            if (before != after && !(*before == *after))
                add(Kind::change, row, 1, from);
            ++old;
            ++row;
            ++from;
        }
    }

    constexpr qsizetype mostStepsInPlace = 16;
    if (steps.size() > mostStepsInPlace) {
        beginResetModel();
        rows_ = next;
        endResetModel();
        return;
    }
    for (const Step& step : steps) {
        const int first = static_cast<int>(step.row);
        const int last = static_cast<int>(step.row + step.count - 1);
        switch (step.kind) {
        case Kind::remove:
            beginRemoveRows({}, first, last);
            rows_.remove(step.row, step.count);
            endRemoveRows();
            break;
        case Kind::insert:
            beginInsertRows({}, first, last);
            rows_.insert(step.row, step.count, Row{});
            std::copy_n(next.cbegin() + step.from, step.count, rows_.begin() + step.row);
            endInsertRows();
            break;
        case Kind::change:
            std::copy_n(next.cbegin() + step.from, step.count, rows_.begin() + step.row);
            emit dataChanged(index(first), index(last));
            break;
        }
    }
    // Rows that stayed as they were may still point into the old index.
    rows_ = next;
}

int JournalHistoryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant JournalHistoryModel::data(const QModelIndex& index, int role) const
{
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
