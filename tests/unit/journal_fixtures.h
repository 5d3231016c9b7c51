#pragma once

#include "model/app_models.h"
#include "model/instant.h"
#include "ui/journal/journal_index.h"

#include <QDate>
#include <QString>

#include <memory>

// Journal entries and days as the journal tests write them.
namespace varn::test {

// The local day, at its start.
inline Instant day(int year, int month, int dayOfMonth) { return Instant::localDay(QDate(year, month, dayOfMonth)); }

inline JournalEntry entry(const Instant& date, const QString& text, Mood mood = Mood::calm, const QString& emoji = {})
{
    JournalEntry made;
    made.date = date;
    made.text = text;
    made.mood = mood;
    made.moodEmoji = emoji;
    return made;
}

inline std::shared_ptr<const JournalIndex> indexOf(QList<JournalEntry> entries)
{
    return std::make_shared<const JournalIndex>(std::move(entries));
}

} // namespace varn::test
