/*
 * Tests the list and record operations of model_operations: toggling and setting task steps,
 * turning a brain node into a sticky note, placing newly spawned brain nodes, moving notebook
 * notes and building a journal history detail. Each operation under test returns new values from
 * the ones passed in. The tests therefore compare whole returned lists or records against expected
 * copies of the inputs.
 */
#include "model/model_operations.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <QPointF>

#include <vector>

using namespace varn;

namespace {

// --- Task steps -----------------------------------------------------------------

struct StepState {
    const char* id;
    bool completed;
};

// Steps whose text tells them apart, so a swapped or rebuilt step shows.
QList<TaskStep> steps(const std::vector<StepState>& states)
{
    // Texts are "step 0", "step 1", … by position, so an expected list built from the same states
    // matches only if ids, texts and order all survive the operation.
    QList<TaskStep> out;
    for (std::size_t i = 0; i < states.size(); ++i)
        out.append(
            TaskStep{.id = states[i].id, .text = QStringLiteral("step %1").arg(i), .completed = states[i].completed});
    return out;
}

TEST(OperationsTaskSteps, ToggleAndUpdateChangeOnlyMatchingSteps)
{
    // setDone and setNotDone both go through updateTaskStep, with the flag true or false.
    enum class Op { toggle, setDone, setNotDone };
    struct Case {
        const char* name;
        std::vector<StepState> before;
        Op op;
        const char* stepId;
        std::vector<StepState> after;
    };
    // With a repeated id, toggle reads the flag of the first matching step and writes its negation
    // to every step with that id. updateTaskStep sets every match. An unknown id or an empty list
    // comes back unchanged.
    const std::vector<Case> cases = {
        {"toggle a done step", {{"a", true}, {"b", false}}, Op::toggle, "a", {{"a", false}, {"b", false}}},
        {"toggle an open step", {{"a", true}, {"b", false}}, Op::toggle, "b", {{"a", true}, {"b", true}}},
        {"toggle an unknown id", {{"a", true}, {"b", false}}, Op::toggle, "zz", {{"a", true}, {"b", false}}},
        {"toggle in an empty list", {}, Op::toggle, "a", {}},
        {"toggle a shared id decides from the first (done)",
         {{"x", true}, {"y", false}, {"x", false}},
         Op::toggle,
         "x",
         {{"x", false}, {"y", false}, {"x", false}}},
        {"toggle a shared id decides from the first (open)",
         {{"x", false}, {"y", true}, {"x", true}},
         Op::toggle,
         "x",
         {{"x", true}, {"y", true}, {"x", true}}},
        {"update a shared id changes both",
         {{"x", false}, {"y", false}, {"x", false}},
         Op::setDone,
         "x",
         {{"x", true}, {"y", false}, {"x", true}}},
        {"update to the value it has", {{"a", true}, {"b", true}}, Op::setDone, "a", {{"a", true}, {"b", true}}},
        {"update to not done", {{"a", true}, {"b", true}}, Op::setNotDone, "b", {{"a", true}, {"b", false}}},
        {"update an unknown id", {{"a", false}}, Op::setDone, "b", {{"a", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<TaskStep> before = steps(c.before);
        // Inputs are passed as const lists and the result is a separate list, so before stays
        // untouched for comparison.
        const QList<TaskStep> after = c.op == Op::toggle ? toggleTaskStep(before, c.stepId)
                                                         : updateTaskStep(before, c.stepId, c.op == Op::setDone);
        // Same ids and texts in the same order; only the flags differ.
        EXPECT_EQ(after, steps(c.after));
    }
}

TEST(OperationsTaskSteps, ToggleTwiceRestoresTheStep)
{
    const QList<TaskStep> original = {
        TaskStep{.id = "s1", .text = "Buy paint", .completed = true},
        TaskStep{.id = "s2", .text = "Sand the door", .completed = false},
    };
    // Toggle keeps id and text and flips only completed, so toggling s1 a second time gives back a
    // list equal to the original.
    const QList<TaskStep> once = toggleTaskStep(original, "s1");
    ASSERT_EQ(once.size(), 2);
    EXPECT_FALSE(once[0].completed);
    EXPECT_EQ(once[0].id, "s1");
    EXPECT_EQ(once[0].text, "Buy paint");
    EXPECT_EQ(toggleTaskStep(once, "s1"), original);
}

// --- Brain node to task -----------------------------------------------------------

TEST(OperationsBrainConversion, MakesAFreshNoteAndLinksTheNode)
{
    struct Case {
        const char* name;
        BrainNode node;
    };
    const std::vector<Case> cases = {
        {"node with its own look and an older task", BrainNode{.id = "b1",
                                                               .text = "Call the plumber ☎",
                                                               .x = 512.5,
                                                               .y = -40,
                                                               .taskId = "1700000000000000",
                                                               .emoji = "💡",
                                                               .paperColor = 0xFF123456}},
        {"node without emoji or task", BrainNode{.id = "b2", .text = "", .emoji = std::nullopt}},
    };
    // The task id is supplied by the caller, so the conversion's result does not depend on the
    // clock.
    const QString taskId = "1772366400000000";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BrainTaskConversion result = convertBrainNodeToTask(c.node, taskId);

        const StickyNote expectedNote{
            .id = taskId,
            .text = c.node.text,
            .status = NoteStatus::todo,
            .x = 24,
            .y = 24,
            .archived = false,
            .category = TaskCategory::personal,
            .emoji = QStringLiteral("📌"),
            .steps = {},
            .paperColor = 0xFFF2C978,
        };
        EXPECT_EQ(result.note, expectedNote);

        // The returned node is the input with taskId set to the new id, replacing an older link as
        // in the first case.
        BrainNode expectedNode = c.node;
        expectedNode.taskId = taskId;
        EXPECT_EQ(result.node, expectedNode);
    }
}

// --- Brain node spawn offset ----------------------------------------------------------

TEST(OperationsSpawnOffset, FillsThreeColumnsAndWrapsRowsInABand)
{
    struct Case {
        qsizetype index;
        QPointF expected;
    };
    // The expected values fit x = 32 + 284 × (index mod 3) and y = 32 + (254 × row mod 458) with
    // row = index / 3. For example, index 4 is column 1, row 1, giving (316, 286). For negative
    // indices the remainders are brought into range: -1 gives row 0 and y 32, while -4 gives row
    // -1, so -254 wraps to 204 and y is 236.
    const std::vector<Case> cases = {
        {0, {32, 32}},
        {1, {316, 32}},
        {2, {600, 32}},
        {3, {32, 286}},
        {4, {316, 286}},
        {5, {600, 286}},
        {6, {32, 82}}, // 2 × 254 = 508, 508 mod 458 = 50
        {8, {600, 82}},
        {9, {32, 336}},
        {12, {32, 132}},
        {27, {32, 486}}, // 9 × 254 = 2286, mod 458 = 454: the last row of the band
        // Never asked for, but a negative count must not leave the columns or the band.
        {-1, {600, 32}},
        {-4, {600, 236}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const QPointF offset = brainNodeSpawnOffset(c.index);
        // Coordinates are compared as exact doubles, so the offsets must come out without rounding
        // error.
        EXPECT_EQ(offset.x(), c.expected.x());
        EXPECT_EQ(offset.y(), c.expected.y());
    }
}

// --- Notebook notes -----------------------------------------------------------------

TEST(OperationsNotebook, MoveChangesOnlyThePositionOfThatNote)
{
    const Instant created = Instant::local(2026, 2, 1, 9);
    const Instant edited = Instant::local(2026, 2, 3, 18, 30);
    const QList<NotebookNote> notes = {
        NotebookNote{.id = "p1", .title = "One", .x = 10, .y = 20},
        NotebookNote{.id = "p2",
                     .title = "Two",
                     .body = "Body",
                     .emoji = "🌿",
                     .x = 36,
                     .y = 36,
                     .paperColor = 0xFF010203,
                     .archived = true,
                     .doodles = {DoodleStroke{.points = {{1, 2}}}},
                     .createdAt = created,
                     .updatedAt = edited},
        NotebookNote{.id = "p3", .title = "Three", .x = 400, .y = 500},
    };

    // Only p2 moves, and its fractional and negative coordinates are stored exactly as given.
    const QList<NotebookNote> moved = moveNotebookNote(notes, "p2", 120.5, -40);

    ASSERT_EQ(moved.size(), 3);
    EXPECT_EQ(moved[0], notes[0]);
    EXPECT_EQ(moved[2], notes[2]);
    NotebookNote expected = notes[1];
    expected.x = 120.5;
    expected.y = -40;
    EXPECT_EQ(moved[1], expected);
    // Moving leaves updatedAt alone, so the note keeps its last edit time.
    EXPECT_EQ(moved[1].updatedAt, edited);

    // An id that matches no note returns a list equal to the input.
    EXPECT_EQ(moveNotebookNote(notes, "missing", 1, 1), notes);
}

// --- Journal history detail -------------------------------------------------------------

TEST(OperationsJournalDetail, ShowsTheDayEmojiTextAndAttachments)
{
    // One attachment has a mimeType and one lacks it, so the detail must pass the list through as
    // it is.
    const QList<JournalAttachment> photos = {
        JournalAttachment{.id = "a1",
                          .fileName = "beach.jpg",
                          .relativePath = "journal-media/2026-03-01/a1.jpg",
                          .addedAt = Instant::local(2026, 3, 1, 10)},
        JournalAttachment{.id = "a2",
                          .fileName = "dog.png",
                          .relativePath = "journal-media/2026-03-01/a2.png",
                          .addedAt = Instant::local(2026, 3, 1, 11),
                          .mimeType = "image/png"},
    };
    struct Case {
        const char* name;
        JournalEntry entry;
        Instant day;
        QString emoji;
    };
    // detail.day is the entry's calendar day at midnight, whatever the entry's time. The emoji is
    // moodEmoji when one is set, otherwise the mood's own emoji, as the low entry with a chosen
    // emoji shows.
    const std::vector<Case> cases = {
        {"mood's own emoji",
         JournalEntry{.date = Instant::local(2026, 3, 1, 21, 15),
                      .text = "Long walk",
                      .mood = Mood::joyful,
                      .attachments = photos},
         Instant::local(2026, 3, 1), "🤩"},
        {"chosen emoji",
         JournalEntry{.date = Instant::local(2026, 3, 1), .text = "", .mood = Mood::low, .moodEmoji = "🥳"},
         Instant::local(2026, 3, 1), "🥳"},
        // A UTC date keeps its UTC day, though it is already 2 March in Berlin.
        {"UTC date", JournalEntry{.date = Instant::utc(2026, 3, 1, 23, 30), .mood = Mood::calm},
         Instant::local(2026, 3, 1), "😌"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Text and attachments are expected to be copied from the entry without change.
        const JournalHistoryDetail detail = journalHistoryDetail(c.entry);
        EXPECT_EQ(detail.day, c.day);
        EXPECT_EQ(detail.emoji, c.emoji);
        EXPECT_EQ(detail.text, c.entry.text);
        EXPECT_EQ(detail.attachments, c.entry.attachments);
    }
}

} // namespace
