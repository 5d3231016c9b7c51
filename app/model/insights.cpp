/*
 * Builds one InsightData in a single pass over the journal entries and then the sticky notes;
 * brain nodes only add to the idea count.
 */
#include "model/insights.h"

#include <algorithm>

namespace varn {

InsightData derivedInsights(const QList<JournalEntry>& entries, const QList<StickyNote>& notes,
                            const QList<BrainNode>& brainNodes)
{
    InsightData out;
    out.entryCount = int(entries.size());
    out.ideaCount = int(brainNodes.size());

    for (const JournalEntry& entry : entries)
        ++out.moodCounts[entry.mood];

    // Walking the moods in declaration order and replacing only on a strictly
    // greater count gives ties to the earlier mood.
    int bestCount = 0;
    for (Mood mood : enumValues<Mood>()) {
        const auto it = out.moodCounts.find(mood);
        // The strict test against a starting count of 0 leaves topMood empty when there are no
        // entries.
        if (it != out.moodCounts.end() && it->second > bestCount) {
            out.topMood = mood;
            bestCount = it->second;
        }
    }

    for (const StickyNote& note : notes) {
        // Archived notes add nothing to the active, done, category or step counts.
        if (note.archived)
            continue;
        ++out.activeTaskCount;
        // A linear search over a list keeps categories in first-met order, where a map would sort
        // them.
        auto category = std::find_if(out.categoryCounts.begin(), out.categoryCounts.end(),
                                     [&note](const auto& count) { return count.first == note.category; });
        if (category == out.categoryCounts.end())
            out.categoryCounts.append({note.category, 1});
        else
            ++category->second;
        out.totalSteps += int(note.steps.size());
        out.completedSteps += int(
            std::count_if(note.steps.begin(), note.steps.end(), [](const TaskStep& step) { return step.completed; }));
        if (note.status == NoteStatus::done)
            ++out.doneTaskCount;
    }
    return out;
}

} // namespace varn
