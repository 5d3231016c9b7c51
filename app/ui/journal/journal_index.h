#pragma once

#include "model/app_models.h"
#include "model/enums.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace varn {

// The journal entries of one snapshot, arranged once for the calendar and the
// history: the entry of each calendar day, found in constant time, and the
// entries newest first with their text already in lower case, so that a
// search per keystroke neither sorts nor lower-cases again. Immutable; built
// when a snapshot arrives and shared by the models that read it.
class JournalIndex {
public:
    JournalIndex() = default;
    explicit JournalIndex(QList<JournalEntry> entries);

    // The snapshot's entries in their own order (shared, not copied).
    const QList<JournalEntry>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.isEmpty(); }

    // The first entry in list order whose date lies on the calendar date, or
    // null: the entry the page edits for that day.
    const JournalEntry* entryOn(QDate date) const;
    // The same for an instant's calendar day (read in its own zone, as dateOnly does).
    const JournalEntry* entryFor(const Instant& day) const { return entryOn(day.date()); }

    // Positions in entries() of those whose text contains `query` and, when a
    // mood is given, that have it: newest date first, entries of one moment in
    // list order. `query` must already be trimmed and lower-cased
    // (normalizedQuery); an empty one matches every text. The same entries as
    // filterJournalEntries, without copying them.
    QList<qsizetype> filter(std::optional<Mood> mood, const QString& query) const;

    // The search text as the filter compares it: trimmed, lower case.
    static QString normalizedQuery(const QString& raw) { return raw.trimmed().toLower(); }

private:
    struct HistoryItem {
        qsizetype entry = 0;
        std::int64_t micros = 0;
        Mood mood = Mood::okay;
        QString lowerText;
    };

    QList<JournalEntry> entries_;
    QHash<QDate, qsizetype> firstOfDay_;
    QList<HistoryItem> newestFirst_;
};

} // namespace varn
