/*
 * Checks how MobileStickyboardModel turns sticky notes into one flat row list. Each status lane
 * becomes a header row with its count, then the lane's unarchived cards or an "empty" hint row,
 * then a closing row. Two helpers turn a model into values a test can compare: layout gives one
 * short string per row, and contents gives every role's value per row. The second test applies a
 * pair of snapshots and records the signals that the second setNotes emits through ModelRecorder.
 * It then checks that the model updated in place holds the same rows as a model filled once from
 * the same notes.
 */
#include "model_recorder.h"
#include "ui/board/mobile_stickyboard_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QStringList>

using namespace varn;

namespace {

// The text is derived from the id, so note "a" reads "Note a"; the text and accessible-name checks
// below rely on that. Every other field keeps its default.
StickyNote note(const QString& id, NoteStatus status, QList<TaskStep> steps = {})
{
    StickyNote made;
    made.id = id;
    made.text = "Note " + id;
    made.status = status;
    made.steps = std::move(steps);
    return made;
}

using Recorder = varn::test::ModelRecorder;

// Every row with every role, to compare a model updated in place with one filled at once.
QList<QVariantList> contents(const MobileStickyboardModel& model)
{
    QList<QVariantList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QVariantList values;
        for (const int role : model.roleNames().keys())
            values.append(model.data(model.index(row), role));
        rows.append(values);
    }
    return rows;
}

QStringList layout(const MobileStickyboardModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        const QString kind = model.data(at, MobileStickyboardModel::KindRole).toString();
        const QString status = model.data(at, MobileStickyboardModel::StatusRole).toString();
        if (kind == "card")
            rows.append(model.data(at, MobileStickyboardModel::NoteIdRole).toString());
        else if (kind == "header")
            rows.append(status + " " + model.data(at, MobileStickyboardModel::CountRole).toString());
        else
            rows.append(kind + " " + status);
    }
    return rows;
}

TEST(MobileStickyboardModel, RowsAreTheSectionsInLaneOrderWithTheirCardsOrAHint)
{
    MobileStickyboardModel model;
    StickyNote archived = note("z", NoteStatus::todo);
    archived.archived = true;
    model.setNotes({note("c", NoteStatus::done), note("a", NoteStatus::todo), archived, note("b", NoteStatus::done)});
    EXPECT_EQ(layout(model), (QStringList{"todo 1", "a", "closing todo", "doing 0", "empty doing", "closing doing",
                                          "done 2", "c", "b", "closing done"}));
    EXPECT_EQ(model.cardRow("b"), 8);
    EXPECT_EQ(model.cardRow("z"), std::nullopt);
    EXPECT_EQ(model.note("c")->status, NoteStatus::done);
    EXPECT_EQ(model.note("z"), nullptr);
    const QModelIndex card = model.index(1);
    EXPECT_EQ(model.data(card, MobileStickyboardModel::TextRole), "Note a");
    EXPECT_EQ(model.data(card, MobileStickyboardModel::AccessibleNameRole), "Note a");
    EXPECT_EQ(model.data(card, MobileStickyboardModel::StatusRole), "todo");
}

TEST(MobileStickyboardModel, NewNotesChangeOnlyTheRowsThatChanged)
{
    // The same step open and then ticked, so between the two lists only b's row content differs.
    const QList<TaskStep> open = {{"s1", "First", false}};
    const QList<TaskStep> ticked = {{"s1", "First", true}};
    const QList<StickyNote> board = {note("a", NoteStatus::todo), note("b", NoteStatus::todo, open),
                                     note("c", NoteStatus::doing)};
    // Rows of `board`: 0 To do (2), 1 a, 2 b, 3 closing, 4 Doing (1), 5 c, 6 closing, 7 Done (0), 8 hint, 9 closing.
    StickyNote elsewhere = board.at(0);
    elsewhere.x += 300;
    elsewhere.y += 80;
    StickyNote renamed = board.at(0);
    renamed.text = "Note a, renamed";

    const struct {
        const char* name;
        QList<StickyNote> before;
        QList<StickyNote> after;
        QStringList told;
    } cases[] = {
        {"first fill", {}, board, {"reset"}},
        {"the same notes", board, board, {}},
        {"moved on the desktop board only", board, {elsewhere, board.at(1), board.at(2)}, {}},
        {"a step ticked", board, {board.at(0), note("b", NoteStatus::todo, ticked), board.at(2)}, {"change 2"}},
        {"carried to another status",
         board,
         {note("a", NoteStatus::doing), board.at(1), board.at(2)},
         {"remove 1..1", "change 0", "change 3", "insert 4..4"}},
        {"the last note of a status archived",
         board,
         {board.at(0), board.at(1), board.at(2).copyWith({.archived = true})},
         {"remove 5..5", "change 4", "insert 5..5"}},
        {"carried into an empty status",
         board,
         {board.at(0), board.at(1), note("c", NoteStatus::done)},
         {"remove 5..5", "remove 7..7", "change 4", "insert 5..5", "change 7", "insert 8..8"}},
        {"two notes of a status change places", board, {board.at(1), board.at(0), board.at(2)}, {"move 1 to 3"}},
        {"one snapshot moves, inserts, edits and removes",
         board,
         {board.at(1), note("d", NoteStatus::todo), renamed},
         {"remove 5..5", "move 1 to 3", "change 0", "insert 2..2", "change 3", "change 5", "insert 6..6"}},
        {"a new note",
         board,
         {board.at(0), board.at(1), board.at(2), note("d", NoteStatus::todo)},
         {"change 0", "insert 3..3"}},
    };
    // A fresh model per case keeps the signals of one case out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MobileStickyboardModel model;
        // Fatal mode stops the test on the first signal sequence that breaks the item-model rules,
        // for example an insert whose range does not match the row count afterwards.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // With an empty "before" nothing is set first, so the first fill is what gets recorded;
        // the "first fill" case expects a reset for it.
        if (!c.before.isEmpty())
            model.setNotes(c.before);
        Recorder recorder(model);
        model.setNotes(c.after);
        EXPECT_EQ(recorder.told, c.told);

        // Updated in place, the rows are those of a board filled at once.
        MobileStickyboardModel fresh;
        fresh.setNotes(c.after);
        // On a mismatch, the joined layout shows which rows the in-place update left behind.
        EXPECT_EQ(contents(model), contents(fresh)) << layout(model).join(", ").toStdString();
    }
}

} // namespace
