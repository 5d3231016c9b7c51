#pragma once

#include "model/app_models.h"

#include <QList>

#include <vector>

namespace varn::test {

// One journal entry a day from 1 March 2026, with the given moods in order.
inline QList<JournalEntry> entriesWithMoods(const std::vector<Mood>& moods)
{
    QList<JournalEntry> out;
    for (std::size_t i = 0; i < moods.size(); ++i)
        out.append(JournalEntry{.date = Instant::local(2026, 3, 1 + int(i)), .mood = moods[i]});
    return out;
}

} // namespace varn::test
