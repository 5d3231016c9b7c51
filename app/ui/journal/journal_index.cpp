/*
 * Built once per snapshot, the index holds a day-to-entry map and a newest-first list with
 * lower-cased text. filter walks that list, skips entries by mood and by substring, and returns
 * positions into entries() rather than copies.
 */
#include "ui/journal/journal_index.h"

#include <algorithm>

namespace varn {

JournalIndex::JournalIndex(QList<JournalEntry> entries) : entries_(std::move(entries))
{
    // From the end, so that the first entry of a day in list order is the one that stays.
    firstOfDay_.reserve(entries_.size());
    // The loop runs backwards and each insert overwrites the one before. If entries 0 and 2 share
    // a day, 2 is stored first and 0 then replaces it.
    for (qsizetype i = entries_.size() - 1; i >= 0; --i)
        firstOfDay_.insert(entries_.at(i).date.date(), i);

    newestFirst_.reserve(entries_.size());
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const JournalEntry& entry = entries_.at(i);
        newestFirst_.append(HistoryItem{i, entry.date.microsSinceEpoch(), entry.mood, entry.text.toLower()});
    }
    // stable_sort keeps list order among entries with equal micros.
    std::stable_sort(newestFirst_.begin(), newestFirst_.end(),
                     [](const HistoryItem& a, const HistoryItem& b) { return a.micros > b.micros; });
}

const JournalEntry* JournalIndex::entryOn(QDate date) const
{
    const auto found = firstOfDay_.constFind(date);
    // The pointer points into entries_ and stays valid as long as this index lives.
    return found == firstOfDay_.cend() ? nullptr : &entries_.at(*found);
}

QList<qsizetype> JournalIndex::filter(std::optional<Mood> mood, const QString& query) const
{
    QList<qsizetype> kept;
    kept.reserve(newestFirst_.size());
    for (const HistoryItem& item : newestFirst_) {
        if (mood && item.mood != *mood)
            continue;
        // contains() is case-sensitive here, so a query that is not lower-cased, like "Rain",
        // matches nothing.
        if (!query.isEmpty() && !item.lowerText.contains(query))
            continue;
        kept.append(item.entry);
    }
    return kept;
}

} // namespace varn
