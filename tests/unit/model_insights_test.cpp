/*
 * Checks derivedInsights, which folds journal entries, sticky notes and brain nodes into one
 * InsightData. That record holds mood tallies and a top mood, active and done task counts,
 * category counts, step progress and an idea count. The small helpers build the inputs, and each
 * test compares either the whole struct or single fields against hand-counted values.
 */
#include "insight_fixtures.h"
#include "model/insights.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace varn;
using varn::test::entriesWithMoods;

namespace varn {
// Lets GoogleTest print a Mood by its enum name in failure messages. It sits in namespace varn so
// argument-dependent lookup finds it for the optional<Mood> comparisons.
static void PrintTo(Mood mood, std::ostream* out) { *out << enumName(mood); }
} // namespace varn

namespace {

// Builds one step per flag with ids s0, s1, … so the ids stay distinct; only the completed flag
// matters to the insight counts.
QList<TaskStep> stepsDone(const std::vector<bool>& flags)
{
    QList<TaskStep> out;
    for (std::size_t i = 0; i < flags.size(); ++i)
        out.append(TaskStep{.id = QStringLiteral("s%1").arg(i), .completed = flags[i]});
    return out;
}

TEST(InsightsMoods, TopMoodIsTheMostCommonWithTiesToTheEarlierMood)
{
    using enum Mood;
    struct Case {
        const char* name;
        std::vector<Mood> moods;
        std::optional<Mood> top;
    };
    // Ties go to whichever mood comes first in the Mood enumeration, not in the list. In the
    // fourth case joyful, okay and low each occur twice and low is expected, so low precedes the
    // other two.
    const std::vector<Case> cases = {
        {"no entries", {}, std::nullopt},
        {"one joyful entry", {joyful}, joyful},
        {"two calm, two bright", {bright, calm, bright, calm}, calm},
        {"tie decided by mood order, not list order", {joyful, okay, low, joyful, low, okay}, low},
        {"clear winner last in order", {low, joyful, joyful, okay}, joyful},
        {"default mood counts like any other", {okay, okay, bright}, okay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Notes and nodes stay empty, so only the mood fields and entryCount vary between cases.
        const InsightData insights = derivedInsights(entriesWithMoods(c.moods), {}, {});
        EXPECT_EQ(insights.topMood, c.top);
        EXPECT_EQ(insights.entryCount, int(c.moods.size()));
    }
}

TEST(InsightsMoods, CountsOnlyMoodsThatOccur)
{
    using enum Mood;
    const InsightData insights = derivedInsights(entriesWithMoods({calm, bright, joyful, bright, calm}), {}, {});
    EXPECT_EQ(insights.moodCounts, (std::map<Mood, int>{{calm, 2}, {bright, 2}, {joyful, 1}}));
    // Moods with no entry are left out of moodCounts rather than stored with zero.
    EXPECT_FALSE(insights.moodCounts.contains(low));
    EXPECT_FALSE(insights.moodCounts.contains(okay));
}

// With no entries, notes or nodes, every field keeps its default, including an empty topMood.
TEST(InsightsEmpty, NothingGivesTheEmptyInsights) { EXPECT_EQ(derivedInsights({}, {}, {}), InsightData{}); }

TEST(InsightsTasks, CountsActiveNotesTheirCategoriesAndSteps)
{
    const QList<StickyNote> notes = {
        StickyNote{.id = "n1",
                   .status = NoteStatus::todo,
                   .category = TaskCategory::creative,
                   .steps = stepsDone({true, false})},
        // Archived notes count for nothing, however done they are.
        StickyNote{.id = "n2",
                   .status = NoteStatus::done,
                   .archived = true,
                   .category = TaskCategory::errands,
                   .steps = stepsDone({true, true, true})},
        StickyNote{.id = "n3", .status = NoteStatus::done, .category = TaskCategory::work},
        StickyNote{
            .id = "n4", .status = NoteStatus::doing, .category = TaskCategory::creative, .steps = stepsDone({true})},
        StickyNote{.id = "n5", .archived = true, .category = TaskCategory::lifestyle},
        StickyNote{
            .id = "n6", .status = NoteStatus::done, .category = TaskCategory::personal, .steps = stepsDone({false})},
    };
    // Three nodes give ideaCount 3; nothing about a node but its presence is counted.
    const QList<BrainNode> nodes = {BrainNode{.id = "b1"}, BrainNode{.id = "b2"}, BrainNode{.id = "b3"}};
    const QList<JournalEntry> entries = entriesWithMoods({Mood::calm, Mood::low});

    InsightData expected;
    expected.topMood = Mood::low;
    expected.entryCount = 2;
    // Only n1, n3, n4 and n6 are unarchived, so there are four active tasks, of which n3 and n6
    // are done.
    expected.activeTaskCount = 4;
    expected.ideaCount = 3;
    // calm and low tie at one entry each, and low is the expected top mood.
    expected.moodCounts = {{Mood::low, 1}, {Mood::calm, 1}};
    // First met: creative, work, personal (not the declaration order work, personal, creative).
    expected.categoryCounts = {{TaskCategory::creative, 2}, {TaskCategory::work, 1}, {TaskCategory::personal, 1}};
    expected.doneTaskCount = 2;
    // Steps come from active notes only: n1 has 2 (1 done), n4 has 1 (done) and n6 has 1 (open),
    // giving 4 and 2. The three done steps of archived n2 are not counted.
    expected.totalSteps = 4;
    expected.completedSteps = 2;

    EXPECT_EQ(derivedInsights(entries, notes, nodes), expected);
}

TEST(InsightsTasks, ArchivedDoneNoteContributesNothing)
{
    const QList<StickyNote> notes = {
        StickyNote{.id = "n1",
                   .status = NoteStatus::done,
                   .archived = true,
                   .category = TaskCategory::work,
                   .steps = stepsDone({true, true, true})},
    };
    // Despite its done status and three completed steps, the archived note leaves categoryCounts
    // and the step totals empty too.
    EXPECT_EQ(derivedInsights({}, notes, {}), InsightData{});
}

} // namespace
