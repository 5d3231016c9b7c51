/*
 * Turns condensed insight data into the texts, bars, metric tiles and layout numbers the Insights
 * page binds to. insightsView fills each field from InsightData, with fallback texts when there is
 * no top mood. moodBars scales each mood's count against the largest count. insightsArrangement
 * switches from the default one-column sizes to fixed two-column sizes once the content width
 * reaches 1100.
 */
#include "ui/insights/insights_view.h"

#include "ui/theme/theme.h"

#include <algorithm>

namespace varn {

namespace {

// The share of a full bar that a zero count is drawn with, so an empty bar still shows a sliver.
constexpr double emptyBarFill = 0.08;
constexpr double twoColumnWidth = 1100;

// Calm bars use sage and every other mood uses honey. The fill is the count over the maximum: 3
// against a largest count of 4 gives 0.75.
InsightMoodBar moodBar(Mood mood, int count, int maximum)
{
    const bool calm = mood == Mood::calm;
    return {.mood = mood,
            .label = MoodLabel::label(mood),
            .emoji = MoodLabel::emoji(mood),
            .count = count,
            .maximum = maximum,
            .fill = count == 0 ? emptyBarFill : double(count) / maximum,
            .colorName = calm ? QStringLiteral("Sage") : QStringLiteral("Honey"),
            .color = calm ? Theme::sage() : Theme::honey()};
}

QList<InsightMoodBar> moodBars(const std::map<Mood, int>& counts)
{
    // With no counted moods, two empty placeholder bars are shown instead: calm and bright, each
    // with a maximum of 1.
    if (counts.empty())
        return {moodBar(Mood::calm, 0, 1), moodBar(Mood::bright, 0, 1)};
    // Starting at 1 keeps moodBar from dividing by zero, even if every count is 0.
    int largest = 1;
    for (const auto& [mood, count] : counts)
        largest = std::max(largest, count);
    QList<InsightMoodBar> bars;
    // The map's order is the moods' own: low, okay, calm, bright, joyful.
    for (const auto& [mood, count] : counts) {
        // Moods with a zero count are left out here. Sliver bars therefore appear only in the
        // no-data case above.
        if (count > 0)
            bars.append(moodBar(mood, count, largest));
    }
    return bars;
}

} // namespace

InsightsView insightsView(const InsightData& data)
{
    InsightsView view;
    view.data = data;
    const int active = data.activeTaskCount;
    view.summaryLine = QStringLiteral("%1 journal entries · %2 active notes · %3 tasks done")
                           .arg(data.entryCount)
                           .arg(active)
                           .arg(data.doneTaskCount);
    // topLabel is worked out once and drives the headline, the mood tip and the mobile text, each
    // with its own fallback.
    const std::optional<QString> topLabel =
        data.topMood ? std::optional<QString>(MoodLabel::label(*data.topMood)) : std::nullopt;
    view.headline = topLabel
                        ? QStringLiteral("Your most common mood is %1. Keep noticing what supports it.").arg(*topLabel)
                        : QStringLiteral("Your first reflection will give this page a pattern to follow.");
    // The label is lower-cased inside the sentence, so "Calm" becomes "calm".
    view.moodTip = topLabel ? QStringLiteral("You have been feeling %1.").arg(topLabel->toLower())
                            : QStringLiteral("Your reflections will grow here.");
    view.entriesLine = QStringLiteral("%1 journal entries").arg(data.entryCount);
    // The line stays empty when there are no done tasks and no steps.
    if (data.doneTaskCount > 0 || data.totalSteps > 0) {
        view.tasksStepsLine = QStringLiteral("%1 tasks done • %2/%3 steps complete")
                                  .arg(data.doneTaskCount)
                                  .arg(data.completedSteps)
                                  .arg(data.totalSteps);
    }
    for (const auto& [category, count] : data.categoryCounts)
        view.categoryLabels.append(TaskCategoryLabel::label(category) + QLatin1Char(' ') + QString::number(count));
    view.moodBars = moodBars(data.moodCounts);
    view.metrics = {
        {data.activeTaskCount, QStringLiteral("Active board notes"), QStringLiteral("Terracotta"), Theme::terracotta()},
        {data.ideaCount, QStringLiteral("Brain dump nodes"), QStringLiteral("Sage"), Theme::sage()},
        {data.doneTaskCount, QStringLiteral("Tasks done"), QStringLiteral("Honey"), Theme::honey()},
        {data.completedSteps, QStringLiteral("Steps complete"), QStringLiteral("Primary"), QColor()},
    };
    view.mobileTiles = {
        {data.activeTaskCount, QStringLiteral("Board notes"), {}, {}},
        {data.ideaCount, QStringLiteral("Ideas"), {}, {}},
        {data.doneTaskCount, QStringLiteral("Tasks done"), {}, {}},
        {data.completedSteps, QStringLiteral("Steps done"), {}, {}},
    };
    // Without a top mood, the common-mood card falls back to calm's emoji and label, while the
    // text lines use their invitations instead.
    view.commonMoodEmoji = MoodLabel::emoji(data.topMood.value_or(Mood::calm));
    view.commonMoodLabel = MoodLabel::label(data.topMood.value_or(Mood::calm));
    view.mobileCommonMoodText = topLabel ? QStringLiteral("Most common mood: %1").arg(*topLabel)
                                         : QStringLiteral("Your reflections will grow here.");
    // notesCollected reuses the active task count, the same number the summary line shows as
    // active notes.
    view.notesCollected = active;
    return view;
}

InsightsArrangement insightsArrangement(double contentWidth)
{
    // Below 1100 the struct's defaults give the one-column layout. For example, 1099 gives one
    // column with a gap of 16, while 1100 gives two columns with a gap of 20.
    if (contentWidth < twoColumnWidth)
        return {};
    return {.twoColumns = true,
            .gap = 20,
            .summaryHeight = 290,
            .moodSummaryHeight = 290,
            .workspaceHeight = 294,
            .commonMoodHeight = 224,
            .notesCollectedHeight = 224,
            .summaryFlex = 650,
            .moodSummaryFlex = 442};
}

} // namespace varn
