#pragma once

#include "model/app_models.h"
#include "model/enums.h"

#include <QList>

#include <map>
#include <optional>
#include <utility>

// The counts the Insights page shows, condensed from the whole snapshot (no
// time window: every entry and every active note counts).
namespace varn {

struct InsightData {
    // The most common journal mood; ties go to the mood declared first.
    std::optional<Mood> topMood;
    int entryCount = 0;
    // Sticky notes that are not archived.
    int activeTaskCount = 0;
    int ideaCount = 0;
    // Only moods that occur have a key.
    std::map<Mood, int> moodCounts;
    // Categories of the active notes, in the order they are first met.
    QList<std::pair<TaskCategory, int>> categoryCounts;
    int doneTaskCount = 0;
    int totalSteps = 0;
    int completedSteps = 0;

    friend bool operator==(const InsightData&, const InsightData&) = default;
};

InsightData derivedInsights(const QList<JournalEntry>& entries, const QList<StickyNote>& notes,
                            const QList<BrainNode>& brainNodes);

} // namespace varn
