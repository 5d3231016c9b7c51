// The Insights page's values: the texts, the mood bars with their
// placeholders and ties, the tiles, the two wide arrangements, and one
// condensing per snapshot.
#include "memory_page_host.h"
#include "ui/insights/insights_controller.h"
#include "ui/insights/insights_view.h"
#include "ui/theme/theme.h"

#include "insight_fixtures.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace varn;
using varn::test::entriesWithMoods;
using varn::test::MemoryPageHost;

namespace {

// "3 Active board notes Terracotta" for each tile.
QStringList tilesOf(const QList<InsightMetric>& tiles)
{
    // Each tile becomes its value, label and colour name joined by spaces, e.g. "3 Active board
    // notes Terracotta". The trim drops the trailing space that a tile with an empty colour name
    // would leave, which is why the mobile tiles read as "3 Board notes".
    QStringList out;
    for (const InsightMetric& tile : tiles)
        out.append(QStringLiteral("%1 %2 %3").arg(tile.value).arg(tile.label, tile.colorName).trimmed());
    return out;
}

// "Calm 3/3 Sage" for each bar.
QStringList barsOf(const InsightsView& view)
{
    QStringList bars;
    for (const InsightMoodBar& bar : view.moodBars) {
        // Each bar becomes its label, its count over the maximum, and its colour name, so a mood
        // seen 3 times when the largest count is 3 reads "Calm 3/3 Sage".
        bars.append(QStringLiteral("%1 %2/%3 %4").arg(bar.label).arg(bar.count).arg(bar.maximum).arg(bar.colorName));
    }
    return bars;
}

InsightsView viewOf(const std::vector<Mood>& moods, const QList<StickyNote>& notes = {})
{
    // Runs the whole chain the page uses: entries are built from the moods, insights are derived
    // from them with the given notes and an empty third list, and the result is condensed into a
    // view.
    return insightsView(derivedInsights(entriesWithMoods(moods), notes, {}));
}

} // namespace

TEST(InsightsView, MoodBarsPlaceholdersTiesAndColours)
{
    using enum Mood;
    const struct {
        const char* name;
        std::vector<Mood> moods;
        QStringList bars;
        const char* label;
        const char* tip;
    } cases[] = {
        {"empty", {}, {"Calm 0/1 Sage", "Bright 0/1 Honey"}, "Calm", "Your reflections will grow here."},
        {"mixed",
         {joyful, calm, low, calm, joyful, calm},
         {"Low 1/3 Honey", "Calm 3/3 Sage", "Joyful 2/3 Honey"},
         "Calm",
         "You have been feeling calm."},
        {"tie goes to the earlier mood",
         {bright, calm, bright, calm},
         {"Calm 2/2 Sage", "Bright 2/2 Honey"},
         "Calm",
         "You have been feeling calm."},
        {"three-way tie",
         {joyful, okay, low},
         {"Low 1/1 Honey", "Okay 1/1 Honey", "Joyful 1/1 Honey"},
         "Low",
         "You have been feeling low."},
        {"one entry", {joyful}, {"Joyful 1/1 Honey"}, "Joyful", "You have been feeling joyful."},
    };
    // Bar order does not follow input order: in "mixed", Low comes before Calm and Joyful. With no
    // entries, two placeholder bars at 0/1 appear. On a tie the common mood is the one whose bar
    // comes first, so bright, calm, bright, calm gives Calm, and joyful, okay, low gives Low.
    for (const auto& c : cases) {
        const InsightsView view = viewOf(c.moods);
        EXPECT_EQ(barsOf(view), c.bars) << c.name;
        EXPECT_EQ(view.commonMoodLabel, c.label) << c.name;
        EXPECT_EQ(view.moodTip, c.tip) << c.name;
    }
}

TEST(InsightsView, BarFillIsTheShareOfTheLargestCountWithASliverForNone)
{
    using enum Mood;
    const InsightsView empty = viewOf({});
    ASSERT_EQ(empty.moodBars.size(), 2);
    // A bar with a zero count still gets a sliver of 0.08 rather than nothing, and the
    // placeholders keep their Sage and Honey colours.
    EXPECT_DOUBLE_EQ(empty.moodBars.at(0).fill, 0.08);
    EXPECT_DOUBLE_EQ(empty.moodBars.at(1).fill, 0.08);
    EXPECT_EQ(empty.moodBars.at(0).color, Theme::sage());
    EXPECT_EQ(empty.moodBars.at(1).color, Theme::honey());

    const InsightsView mixed = viewOf({low, calm, calm, calm, joyful, joyful});
    ASSERT_EQ(mixed.moodBars.size(), 3);
    // Fill is the count divided by the largest count: Low 1/3, Calm 3/3 = 1, Joyful 2/3.
    EXPECT_DOUBLE_EQ(mixed.moodBars.at(0).fill, 1.0 / 3);
    EXPECT_DOUBLE_EQ(mixed.moodBars.at(1).fill, 1.0);
    EXPECT_DOUBLE_EQ(mixed.moodBars.at(2).fill, 2.0 / 3);
}

TEST(InsightsView, AnEmptyNotebookInvitesTheFirstReflection)
{
    const InsightsView view = viewOf({});
    EXPECT_EQ(view.summaryLine, "0 journal entries · 0 active notes · 0 tasks done");
    EXPECT_EQ(view.headline, "Your first reflection will give this page a pattern to follow.");
    EXPECT_EQ(view.entriesLine, "0 journal entries");
    EXPECT_TRUE(view.categoryLabels.isEmpty());
    // With no notes there are no category labels and the tasks-and-steps line is empty, while the
    // mood falls back to the Calm placeholder.
    EXPECT_EQ(view.tasksStepsLine, "");
    EXPECT_EQ(view.commonMoodEmoji, "😌");
    EXPECT_EQ(view.commonMoodLabel, "Calm");
    EXPECT_EQ(view.mobileCommonMoodText, "Your reflections will grow here.");
    EXPECT_EQ(view.notesCollected, 0);
}

TEST(InsightsView, ArchivedNotesCountNowhere)
{
    StickyNote work{.id = "1", .text = "Plan", .status = NoteStatus::done, .category = TaskCategory::work};
    work.steps = {TaskStep{.id = "a", .completed = true}, TaskStep{.id = "b"}};
    StickyNote errand{.id = "2", .text = "Post", .category = TaskCategory::errands};
    StickyNote archived{
        .id = "3", .text = "Old", .status = NoteStatus::done, .archived = true, .category = TaskCategory::creative};
    archived.steps = {TaskStep{.id = "c", .completed = true}, TaskStep{.id = "d", .completed = true},
                      TaskStep{.id = "e", .completed = true}};

    // The notes list holds work twice, so counts go by list items. That gives 3 active notes
    // (work, errand, work), 2 tasks done from the two work copies, and 2/4 steps from work's one
    // of two steps counted twice. The archived note's three completed steps and its creative
    // category appear nowhere.
    const InsightsView view = viewOf({Mood::bright}, {work, archived, errand, work});
    EXPECT_EQ(view.summaryLine, "1 journal entries · 3 active notes · 2 tasks done");
    EXPECT_EQ(view.headline, "Your most common mood is Bright. Keep noticing what supports it.");
    EXPECT_EQ(view.categoryLabels, QStringList({"Work 2", "Errands 1"}));
    EXPECT_EQ(view.tasksStepsLine, "2 tasks done • 2/4 steps complete");
    EXPECT_EQ(view.notesCollected, 3);
    EXPECT_EQ(view.mobileCommonMoodText, "Most common mood: Bright");
    EXPECT_EQ(tilesOf(view.metrics), QStringList({"3 Active board notes Terracotta", "0 Brain dump nodes Sage",
                                                  "2 Tasks done Honey", "2 Steps complete Primary"}));
    EXPECT_EQ(tilesOf(view.mobileTiles), QStringList({"3 Board notes", "0 Ideas", "2 Tasks done", "2 Steps done"}));
}

TEST(InsightsArrangement, TwoColumnsFromAContentWidthOf1100)
{
    // 1099 and 1100 sit on either side of the switch to two columns, where the gap grows from 16
    // to 20 and the summary and mood summary cards share a height of 290.
    const InsightsArrangement narrow = insightsArrangement(1099);
    EXPECT_FALSE(narrow.twoColumns);
    EXPECT_EQ(narrow.gap, 16);
    EXPECT_EQ(narrow.summaryHeight, 270);
    EXPECT_EQ(narrow.moodSummaryHeight, 310);
    EXPECT_EQ(narrow.workspaceHeight, 294);
    EXPECT_EQ(narrow.commonMoodHeight, 224);
    EXPECT_EQ(narrow.notesCollectedHeight, 224);

    const InsightsArrangement wide = insightsArrangement(1100);
    EXPECT_TRUE(wide.twoColumns);
    EXPECT_EQ(wide.gap, 20);
    EXPECT_EQ(wide.summaryHeight, 290);
    EXPECT_EQ(wide.moodSummaryHeight, 290);
    EXPECT_EQ(wide.workspaceHeight, 294);
    EXPECT_EQ(wide.commonMoodHeight, 224);
    EXPECT_EQ(wide.summaryFlex, 650);
    EXPECT_EQ(wide.moodSummaryFlex, 442);
}

TEST(InsightsController, CondensesEachSnapshotOnceAndOnlyWhileShown)
{
    MemoryPageHost host;
    AppData& data = host.data;
    data.entries = entriesWithMoods({Mood::okay});
    InsightsController insights(host);

    // A snapshot taken while the page is hidden builds nothing; showing the page builds once, and
    // repeated reads reuse that build.
    insights.takeSnapshot();
    EXPECT_EQ(insights.builds(), 0);

    insights.setShown(true);
    EXPECT_EQ(insights.builds(), 1);
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(insights.moodBars().size(), 1);
        EXPECT_EQ(insights.commonMoodLabel(), "Okay");
    }
    // A snapshot whose journal, notes and ideas are the same lists needs no new count.
    data.darkMode = !data.darkMode;
    insights.takeSnapshot();
    EXPECT_EQ(insights.builds(), 1);

    // A changed journal is a new list, so the next snapshot builds again. With okay, joyful,
    // joyful, the second bar (Joyful, at 2 of 2) fills fully.
    data.entries = entriesWithMoods({Mood::okay, Mood::joyful, Mood::joyful});
    insights.takeSnapshot();
    EXPECT_EQ(insights.builds(), 2);
    EXPECT_EQ(insights.commonMoodLabel(), "Joyful");
    EXPECT_EQ(insights.moodBars().at(1).fill, 1.0);
}
