/*
 * Drives StickyboardController through the whole app. Each BoardTest writes a notebook to a
 * temporary folder, starts KelpAppState over it, waits for it to load, then takes the board from a
 * WorkspaceController with a width of 1100 and an 1100 × 900 viewport. The tests press, move and
 * release the pointer, send keys and menu actions, and read the results from the workspace
 * snapshot, the board's layout and its signals. The clock is fixed, so ids made from the time are
 * known in advance. One test uses the board alone over a MemoryPageHost, where it only asks its
 * owner for changes by signal.
 */
#include "ui/board/stickyboard_controller.h"

#include "await_task.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "memory_page_host.h"
#include "model/clock.h"
#include "notebook_on_disk.h"
#include "ui/board/mobile_stickyboard_state.h"
#include "ui/board/sticky_clipboard_codec.h"
#include "ui/kelp_app_state.h"
#include "ui/workspace/workspace_controller.h"

#include "test_printers.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace varn;

namespace {

// Upper bound for waits that depend on the storage thread: the notebook loading and the stored
// notes catching up.
constexpr int timeoutMs = 10000;
constexpr std::int64_t fixedMicros = 1773565200000000; // 15 March 2026, 09:00 UTC

// The text is "Note " plus the id, so notes can be told apart by text; for example, the editor
// shows "Note a".
StickyNote note(const char* id, NoteStatus status, double x, double y)
{
    StickyNote n;
    n.id = QString::fromLatin1(id);
    n.text = QStringLiteral("Note ") + n.id;
    n.status = status;
    n.x = x;
    n.y = y;
    return n;
}

// A board over a real notebook in a temporary folder, laid out 1100 wide
// (W 1100, lanes 350, cards 280 × 260), with a fixed clock.
class BoardTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Declared before app and workspace, so it is destroyed after them, because members are
    // destroyed in reverse order. The fixed clock therefore stays in place until the app is gone.
    Clock::Override clock{[] { return Instant::fromMicrosSinceEpoch(fixedMicros); }};
    std::unique_ptr<KelpAppState> app;
    std::unique_ptr<WorkspaceController> workspace;
    // Points into the workspace. Each openNotebook sets it again.
    StickyboardController* board = nullptr;

    void open(QList<StickyNote> notes)
    {
        AppData data;
        data.notes = std::move(notes);
        openNotebook(data);
    }

    // Clears the system clipboard first, because paste reads it and would otherwise find whatever
    // an earlier test copied. If loading times out, the ASSERT returns only from this helper, so
    // workspace stays unset and TearDown skips its save.
    void openNotebook(const AppData& data)
    {
        QGuiApplication::clipboard()->clear();
        varn::test::writeNotebook(folder.path(), data);
        app = varn::test::rootStateOver(folder.path());
        app->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->loaded(); }, timeoutMs));
        workspace = std::make_unique<WorkspaceController>();
        workspace->setApp(app.get());
        board = workspace->board();
        // The positions the tests expect are worked out for this width of 1100.
        board->setAvailableWidth(1100);
        board->setViewport(QRectF(0, 0, 1100, 900));
    }

    // The saves run in order on the storage thread and read the clock there: one
    // more save, awaited, means every earlier one is done before the clock goes.
    void TearDown() override
    {
        // If the notebook never opened, there is no workspace to settle.
        if (!workspace)
            return;
        // An identity change saves the snapshot unchanged. Because saves run in order, awaiting
        // this one drains every earlier one.
        auto settling = workspace->persist([](AppData data) { return data; });
        varn::test::await(settling);
    }

    // Reads the workspace snapshot rather than the board, so the tests see what was committed.
    const QList<StickyNote>& notes() const { return workspace->snapshot().notes; }
    const StickyNote& noteAt(qsizetype i) const { return notes().at(i); }
    QString snack() const { return workspace->snackMessage(); }

    // Presses the card of `id` at its centre and moves the pointer by `delta` in steps.
    void drag(const QString& id, QPointF delta, int steps = 4)
    {
        // Cards are kept in drawing order, not note order, so the card is found through its
        // noteIndex.
        const StickyboardCard* card = nullptr;
        for (const StickyboardCard& c : board->layout().cards) {
            if (notes().at(c.noteIndex).id == id)
                card = &c;
        }
        ASSERT_NE(card, nullptr);
        // Half of the 280 × 260 card, so the press lands on the card's centre.
        const QPointF start = card->position + QPointF(140, 130);
        // Passes the card's own rectangle, so the dragged card can follow the pointer from its
        // corner. In the first test, the card drawn at (56, 200) and moved by (400, 10) ends at
        // (456, 210).
        board->pressNote(id, start, card->position, QSizeF(board->cardWidth(), card->height));
        // Moves the pointer in equal parts of delta. With steps set to 0 there is no move at all,
        // which is how the tests make a tap.
        for (int i = 1; i <= steps; ++i)
            board->movePointer(start + delta * i / steps);
    }
};

} // namespace

TEST_F(BoardTest, DraggingIntoAnotherLaneChangesStatusAndSnapsIntoIt)
{
    open({note("a", NoteStatus::todo, 100, 200), note("b", NoteStatus::todo, 30, 30)});
    // The card of "a" is drawn at (56, 200); 400 right puts its centre in the middle third.
    QSignalSpy frames(board, &StickyboardController::dragFrameChanged);
    drag("a", {400, 10});
    EXPECT_EQ(board->dragNoteId(), "a");
    EXPECT_EQ(board->selectedNoteId(), "a");
    // The dragged card sits at its drawn position plus the whole pointer move.
    EXPECT_EQ(board->dragPosition(), QPointF(456, 210));
    // Four updates past the threshold... the first one (100, 2.5) is already beyond 7.
    EXPECT_DOUBLE_EQ(board->dragAngle(), 0.022 * std::sin(0.82 * 4));
    EXPECT_FALSE(board->basketHighlighted());
    EXPECT_GE(frames.count(), 5);
    // Nothing is written while the card moves.
    EXPECT_EQ(noteAt(0).status, NoteStatus::todo);

    // The drop is what writes the note: status and position change only on release.
    board->releasePointer();
    // H = 676 + 100; lane height H - 100: Doing takes x 389…431 and y 54…368.
    EXPECT_EQ(noteAt(0).status, NoteStatus::doing);
    // The dropped x of 456 lies past the right end of the Doing range, 431, so it is held to 431.
    // y 210 is inside 54…368 and is kept.
    EXPECT_EQ(QPointF(noteAt(0).x, noteAt(0).y), QPointF(431, 210));
    EXPECT_FALSE(noteAt(0).archived);
    EXPECT_EQ(board->dragNoteId(), "");
    // The note that was not dragged is left exactly as it was opened.
    EXPECT_EQ(noteAt(1), note("b", NoteStatus::todo, 30, 30));
}

TEST_F(BoardTest, DroppingOverTheBasketArchivesButItsLeftPartDoesNot)
{
    open({note("a", NoteStatus::todo, 100, 54), note("b", NoteStatus::doing, 400, 54)});
    // Board 1100 × 540; the basket reaches from x 910 and y 410 (card centres).
    drag("a", {800, 400});
    // The card's centre ends about 800 right and 400 down, past both basket edges, so the basket
    // is lit while the pointer is still down. Releasing turns the light off.
    EXPECT_TRUE(board->basketHighlighted());
    board->releasePointer();
    EXPECT_FALSE(board->basketHighlighted());
    EXPECT_TRUE(noteAt(0).archived);
    // The basket has its own message, which differs from the menu's "Moved to the archive.".
    EXPECT_EQ(snack(), "Moved to the archive basket.");

    // Over the basket's left part: placed at the bottom of its lane's range.
    drag("b", {100, 400});
    EXPECT_FALSE(board->basketHighlighted());
    board->releasePointer();
    EXPECT_FALSE(noteAt(1).archived);
    EXPECT_EQ(noteAt(1).status, NoteStatus::doing);
    // The note is not archived and stays in Doing. Its y becomes the lowest its lane allows, which
    // works out to 132, rather than the point it was dropped at.
    EXPECT_DOUBLE_EQ(noteAt(1).y, 440 - 260 - 48);
}

TEST_F(BoardTest, APressThatNeverMovedPastSevenPixelsChangesNothing)
{
    open({note("a", NoteStatus::todo, 100, 200)});
    const QList<StickyNote> before = notes();
    QSignalSpy editor(board, &StickyboardController::editorRequested);

    // (5, 4) stays within seven pixels of the press, so the card is never lifted and its drag
    // position is still its laid-out position.
    drag("a", {5, 4});
    EXPECT_EQ(board->dragPosition(), board->layout().cards.first().position); // the card has not moved
    board->releasePointer();
    EXPECT_EQ(notes(), before);
    EXPECT_EQ(editor.count(), 0); // it was a drag, not a tap

    // A tap afterwards opens the editor on the note.
    drag("a", {0, 0}, 0);
    board->releasePointer();
    EXPECT_EQ(editor.count(), 1);
    // editing() is true because the editor was opened on an existing note, not a new one.
    EXPECT_TRUE(board->editor()->editing());
    EXPECT_EQ(board->editor()->text(), "Note a");
    EXPECT_EQ(notes(), before);
}

TEST_F(BoardTest, ADropOfAVanishedNoteChangesNothingAndTheBoardCatchesUp)
{
    open({note("a", NoteStatus::todo, 100, 200), note("b", NoteStatus::todo, 100, 600)});
    QSignalSpy layouts(board, &StickyboardController::layoutChanged);
    drag("a", {400, 0});
    // A sync reload removes the note mid-drag: the cards stay until the drag ends.
    workspace->update([](AppData reloaded) {
        reloaded.notes.removeFirst();
        return reloaded;
    });
    // Removing the note mid-drag triggers no new layout.
    EXPECT_EQ(layouts.count(), 0);

    board->releasePointer();
    EXPECT_EQ(notes().size(), 1);
    EXPECT_EQ(noteAt(0).status, NoteStatus::todo);
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(board->layout().cards.size(), 1);
}

TEST_F(BoardTest, KeyboardCommandsActOnTheSelectedNote)
{
    open({note("a", NoteStatus::doing, 400, 100)});
    // Nothing selected: even Control+V is left alone.
    EXPECT_FALSE(board->handleKey(Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(snack(), "");

    board->selectNote("a");
    // Plain D and Control+Z are not board commands, so they return false and leave the key to
    // others.
    EXPECT_FALSE(board->handleKey(Qt::Key_D, Qt::NoModifier));
    EXPECT_FALSE(board->handleKey(Qt::Key_Z, Qt::ControlModifier));

    // Duplicate makes the id note-<clock micros>-1 and moves the copy 18 each way: (400, 100)
    // becomes (418, 118). The copy then becomes the selection.
    EXPECT_TRUE(board->handleKey(Qt::Key_D, Qt::ControlModifier));
    ASSERT_EQ(notes().size(), 2);
    EXPECT_EQ(noteAt(1).id, "note-1773565200000000-1");
    EXPECT_EQ(QPointF(noteAt(1).x, noteAt(1).y), QPointF(418, 118));
    EXPECT_EQ(board->selectedNoteId(), noteAt(1).id);
    EXPECT_EQ(snack(), "Duplicated note.");

    EXPECT_TRUE(board->handleKey(Qt::Key_C, Qt::ControlModifier));
    // Copy puts exactly the codec's encoding of the selected note on the system clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), VarnV3ClipboardCodec::encode(noteAt(1)));
    EXPECT_EQ(snack(), "Copied note to clipboard.");

    // Cut removes the note and clears the selection.
    EXPECT_TRUE(board->handleKey(Qt::Key_X, Qt::ControlModifier));
    EXPECT_EQ(notes().size(), 1);
    EXPECT_EQ(board->selectedNoteId(), "");
    EXPECT_EQ(snack(), "Cut note to clipboard.");
    // The selection is gone, so paste by keyboard waits for a new one.
    EXPECT_FALSE(board->handleKey(Qt::Key_V, Qt::ControlModifier));

    // A selected note that has vanished takes no commands.
    board->selectNote("gone");
    EXPECT_FALSE(board->handleKey(Qt::Key_D, Qt::ControlModifier));

    // The menu names the same shortcuts.
    using Action = StickyboardController::MenuAction;
    const struct {
        Action action;
        const char* hint;
    } hints[] = {{Action::Duplicate, "Ctrl+D"}, {Action::Copy, "Ctrl+C"}, {Action::Cut, "Ctrl+X"},
                 {Action::Paste, "Ctrl+V"},     {Action::Edit, ""},       {Action::Archive, ""}};
    // Edit and Archive have no hint. If a hint differs, the failure message names the action by
    // its menu key.
    for (const auto& h : hints)
        EXPECT_EQ(StickyboardController::shortcutHint(h.action), h.hint)
            << StickyboardController::menuKey(h.action).toStdString();
}

TEST_F(BoardTest, ArrowKeysWalkTheCardsInDrawingOrderAndEnterOpensOne)
{
    open({note("d", NoteStatus::doing, 400, 100), note("t", NoteStatus::todo, 100, 100),
          note("e", NoteStatus::done, 800, 100)});
    QSignalSpy editor(board, &StickyboardController::editorRequested);
    EXPECT_FALSE(board->handleNavigationKey(Qt::Key_Return, Qt::NoModifier)); // nothing selected yet

    // Drawn lane by lane: t, d, e.
    const struct {
        int key;
        const char* selected;
    } steps[] = {{Qt::Key_Down, "t"}, {Qt::Key_Right, "d"}, {Qt::Key_Down, "e"}, {Qt::Key_Down, "e"},
                 {Qt::Key_Up, "d"},   {Qt::Key_Left, "t"},  {Qt::Key_Left, "t"}};
    for (const auto& step : steps) {
        EXPECT_TRUE(board->handleNavigationKey(step.key, Qt::NoModifier));
        EXPECT_EQ(board->selectedNoteId(), step.selected) << step.key;
    }
    // The walk ends on t, the first card drawn. Its rectangle is that card's position with the
    // full 280 × 260 size.
    EXPECT_EQ(board->selectedCardRect(), QRectF(board->layout().cards.first().position, QSizeF(280, 260)));

    // A modifier with an arrow, or a key that does not navigate, is refused.
    EXPECT_FALSE(board->handleNavigationKey(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_FALSE(board->handleNavigationKey(Qt::Key_A, Qt::NoModifier));
    // Return opens the editor on the selected note, here t.
    EXPECT_TRUE(board->handleNavigationKey(Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(editor.count(), 1);
    EXPECT_EQ(board->editor()->text(), "Note t");
}

TEST_F(BoardTest, PastingTwiceOffsetsEachCopyFromTheClipboardNote)
{
    open({note("a", NoteStatus::done, 700, 100)});
    board->copyNote("a");
    // Another program takes the clipboard; Varn still pastes what it copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("shopping list"));
    board->selectNote("a");
    // Each paste places its note 18 right and 18 down from the copied note, (700, 100) to (718,
    // 118), not from the previous paste, and keeps the status done.
    ASSERT_TRUE(board->handleKey(Qt::Key_V, Qt::ControlModifier));
    ASSERT_TRUE(board->handleKey(Qt::Key_V, Qt::ControlModifier));

    ASSERT_EQ(notes().size(), 3);
    // Each paste makes a new id, so the two copies differ.
    EXPECT_NE(noteAt(1).id, noteAt(2).id);
    for (qsizetype i : {1, 2}) {
        EXPECT_EQ(QPointF(noteAt(i).x, noteAt(i).y), QPointF(718, 118));
        EXPECT_EQ(noteAt(i).status, NoteStatus::done);
    }
    // The selection follows the latest paste.
    EXPECT_EQ(board->selectedNoteId(), noteAt(2).id);
    EXPECT_EQ(snack(), "Pasted note onto the board.");
}

TEST_F(BoardTest, PasteReadsAnotherWindowsNoteFromTheSystemClipboard)
{
    open({note("a", NoteStatus::todo, 100, 100)});
    board->selectNote("a");
    QGuiApplication::clipboard()->setText(QStringLiteral("VARN_STICKY_NOTE_V3\n{broken"));
    // The header matches but the JSON does not parse. The key still counts as handled, but nothing
    // is added and the snack explains why.
    EXPECT_TRUE(board->handleKey(Qt::Key_V, Qt::ControlModifier));
    EXPECT_EQ(snack(), "Paste is disabled: Varn has no copied note.");
    EXPECT_EQ(notes().size(), 1);

    QGuiApplication::clipboard()->setText(VarnV3ClipboardCodec::encode(note("z", NoteStatus::doing, 24, 72)));
    QSignalSpy menus(board, &StickyboardController::menuRequested);
    // The menu signal's third argument says whether paste is offered. A valid note on the system
    // clipboard turns it on.
    board->requestMenu("a", {50, 60});
    ASSERT_EQ(menus.count(), 1);
    EXPECT_TRUE(menus.first().at(2).toBool());

    // The pasted note is z from the clipboard, moved 18 from (24, 72) to (42, 90). It keeps its
    // own status doing, not the lane of the selected note.
    board->chooseMenuAction("a", StickyboardController::MenuAction::Paste);
    ASSERT_EQ(notes().size(), 2);
    EXPECT_EQ(noteAt(1).text, "Note z");
    EXPECT_EQ(QPointF(noteAt(1).x, noteAt(1).y), QPointF(42, 90));
    EXPECT_EQ(noteAt(1).status, NoteStatus::doing);
}

TEST_F(BoardTest, MenuWithAnEmptyClipboardOffersNoPaste)
{
    open({note("a", NoteStatus::todo, 100, 100)});
    QSignalSpy menus(board, &StickyboardController::menuRequested);
    board->requestMenu("a", {50, 60});
    ASSERT_EQ(menus.count(), 1);
    EXPECT_FALSE(menus.first().at(2).toBool());
    // Opening the menu on a note also selects it.
    EXPECT_EQ(board->selectedNoteId(), "a");

    // Paste with nothing to paste does nothing and shows no message.
    board->chooseMenuAction("a", StickyboardController::MenuAction::Paste);
    EXPECT_EQ(notes().size(), 1);
    EXPECT_EQ(snack(), "");

    board->chooseMenuAction("a", StickyboardController::MenuAction::Archive);
    EXPECT_TRUE(noteAt(0).archived);
    EXPECT_EQ(snack(), "Moved to the archive.");
    // Archiving from the menu leaves the archived note selected.
    EXPECT_EQ(board->selectedNoteId(), "a");

    // Kept on screen: at least 8 from the left and top, fully inside on the right,
    // and no lower than the window height less 520.
    const QSizeF window(1280, 720), menu(244, 420);
    // (2, 3) is pushed to the margin of 8. For (1270, 700), x is 1280 − 244 − 8 = 1028 and y is
    // 720 − 520 = 200. (300, 150) already fits and is kept.
    EXPECT_EQ(StickyboardController::menuPosition({2, 3}, window, menu), QPointF(8, 8));
    EXPECT_EQ(StickyboardController::menuPosition({1270, 700}, window, menu), QPointF(1028, 200));
    EXPECT_EQ(StickyboardController::menuPosition({300, 150}, window, menu), QPointF(300, 150));
}

TEST_F(BoardTest, ClearDoneArchivesTheDoneLane)
{
    open({note("a", NoteStatus::done, 800, 100), note("b", NoteStatus::todo, 100, 100),
          note("c", NoteStatus::done, 800, 400)});
    board->clearDone();
    EXPECT_EQ(snack(), "2 notes archived.");
    EXPECT_TRUE(noteAt(0).archived);
    EXPECT_FALSE(noteAt(1).archived);
    EXPECT_TRUE(noteAt(2).archived);
    EXPECT_EQ(board->layout().laneCounts, (std::array<int, 3>{1, 0, 0}));

    // A second clear finds nothing left, because the done notes are already archived.
    board->clearDone();
    EXPECT_EQ(snack(), "Nothing in Done to clear.");
}

TEST_F(BoardTest, LanesNameTheirStatusAndSayWhetherTheyHoldNotes)
{
    open({note("a", NoteStatus::doing, 400, 100)});
    const struct {
        const char* status;
        const char* name;
        Argb color;
        int count;
        const char* helper;
    } expected[] = {{"todo", "To do", 0xFFE8B07A, 0, "A quiet place for the next step"},
                    {"doing", "Doing", 0xFFC65A33, 1, "Drop active work here"},
                    {"done", "Done", 0xFF6B7F6A, 0, "Completed notes collect here"}};
    const QList<BoardLane> lanes = board->lanes();
    ASSERT_EQ(lanes.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const BoardLane& lane = lanes.at(i);
        EXPECT_EQ(lane.status, expected[i].status);
        EXPECT_EQ(lane.name, expected[i].name);
        // The colour is compared in its ARGB form.
        EXPECT_EQ(lane.color.rgba(), expected[i].color);
        EXPECT_EQ(lane.count, expected[i].count);
        EXPECT_EQ(lane.helper, expected[i].helper);
        // The touch board shows the same statuses in the same order under the same names.
        EXPECT_EQ(MobileStickyboardState::sections().at(i), expected[i].status);
        EXPECT_EQ(MobileStickyboardState::sectionName(expected[i].status), expected[i].name);
    }
}

TEST_F(BoardTest, TheEditorSavesNewAndEditedNotes)
{
    StickyNote stepped = note("s", NoteStatus::doing, 400, 100);
    stepped.steps = {{"A", "Alpha", true}, {"B", "Beta", false}, {"C", "Gamma", false}};
    open({stepped, note("t1", NoteStatus::todo, 24, 72), note("t2", NoteStatus::todo, 24, 72)});

    board->newNote();
    TaskEditor* editor = board->editor();
    EXPECT_FALSE(editor->editing());
    EXPECT_EQ(editor->title(), "New task");
    // A new note's editor starts with the 📌 emoji and paper colour 0xFFFFE8A8.
    EXPECT_EQ(editor->chooser()->emojiText(), "📌");
    EXPECT_EQ(editor->chooser()->paperColor(), QColor::fromRgba(0xFFFFE8A8));
    EXPECT_FALSE(board->saveEditor()); // empty text: the dialog stays
    editor->setText(QStringLiteral(" Book the train "));
    editor->chooser()->clearEmoji();
    ASSERT_TRUE(board->saveEditor());
    ASSERT_EQ(notes().size(), 4);
    const StickyNote& added = noteAt(3);
    // A new note's id is the clock's microseconds alone.
    EXPECT_EQ(added.id, "1773565200000000");
    EXPECT_EQ(added.text, "Book the train");
    EXPECT_FALSE(added.emoji.has_value());
    // The third To-do note: y = 2 × 244 + 24.
    EXPECT_EQ(QPointF(added.x, added.y), QPointF(132, 512));

    board->editNote("s");
    EXPECT_EQ(editor->title(), "Edit task");
    EXPECT_EQ(editor->stepRowCount(), 3);
    // Removing row 0 drops A. The new row stays empty, so it is dropped on save and only B and C
    // remain, unchanged.
    editor->removeStep(0);
    editor->addStep();
    ASSERT_TRUE(board->saveEditor());
    EXPECT_EQ(noteAt(0).steps, (QList<TaskStep>{{"B", "Beta", false}, {"C", "Gamma", false}}));
    EXPECT_EQ(noteAt(0).status, NoteStatus::doing);

    board->editNote("s");
    board->archiveFromEditor();
    EXPECT_TRUE(noteAt(0).archived);
    // Archiving from the editor keeps the steps as they were last saved.
    EXPECT_EQ(noteAt(0).steps.size(), 2);
}

TEST_F(BoardTest, AnEditOfANoteRemovedMeanwhileIsKeptAsANewNote)
{
    StickyNote stepped = note("s", NoteStatus::doing, 400, 100);
    stepped.steps = {{"A", "Alpha", true}};
    open({stepped, note("d", NoteStatus::doing, 400, 400)});
    board->editNote("s");
    board->editor()->setText(QStringLiteral("Call the plumber"));

    // A sync removes the note while the editor is open.
    workspace->update([](AppData reloaded) {
        reloaded.notes.removeFirst();
        return reloaded;
    });

    // The edited note's id no longer exists, so saving adds a new note with a fresh id from the
    // clock. It keeps the status and steps the note had when editing began, and takes the new
    // text.
    ASSERT_TRUE(board->saveEditor());
    ASSERT_EQ(notes().size(), 2);
    const StickyNote& kept = noteAt(1);
    EXPECT_EQ(kept.id, "1773565200000000");
    EXPECT_EQ(kept.text, "Call the plumber");
    EXPECT_EQ(kept.status, NoteStatus::doing);
    EXPECT_EQ(kept.steps, stepped.steps);
    EXPECT_FALSE(kept.archived);
    // Placed like a new note, the second in Doing: x = 1.12 × 1100 limited to 1100 − 268, y = 244 + 24.
    EXPECT_EQ(QPointF(kept.x, kept.y), QPointF(832, 268));
    EXPECT_EQ(snack(), "This note was removed elsewhere, so your edit was saved as a new note.");
}

TEST_F(BoardTest, StepsTickAndTouchMovesKeepThePosition)
{
    StickyNote stepped = note("s", NoteStatus::todo, 100, 300);
    stepped.steps = {{"A", "Alpha", false}};
    open({stepped, note("t", NoteStatus::todo, 100, 700)});
    // A tick changes one card in place: the board's cards are not built again.
    QSignalSpy resets(board->cards(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(board->cards(), &QAbstractItemModel::dataChanged);
    board->toggleStep("s", "A");
    EXPECT_TRUE(noteAt(0).steps.first().completed);
    EXPECT_EQ(resets.count(), 0);
    // Exactly one change is announced, on row 0: the ticked card.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().at(0).toModelIndex().row(), 0);
    EXPECT_TRUE(board->cards()
                    ->data(board->cards()->index(0), StickyboardCardModel::StepsRole)
                    .value<QList<StickyStepItem>>()
                    .first()
                    .completed);

    board->moveMobileNote("s", "doing");
    EXPECT_EQ(noteAt(0).status, NoteStatus::doing);
    // A touch move changes only the status. The position (100, 300) is kept.
    EXPECT_EQ(QPointF(noteAt(0).x, noteAt(0).y), QPointF(100, 300));
    // An unknown status name and an unknown note id are both ignored, leaving s in Doing.
    board->moveMobileNote("s", "someday");
    board->moveMobileNote("missing", "done");
    EXPECT_EQ(noteAt(0).status, NoteStatus::doing);

    // Another lane changes the drawing order: the cards are told in place too.
    EXPECT_EQ(resets.count(), 0);
    // The touch board shows the note in its new section.
    const MobileStickyboardModel* rows = board->mobileRows();
    // The touch board finds the card by id and shows it under its new status.
    const std::optional<int> row = rows->cardRow("s");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(rows->statusAt(*row), NoteStatus::doing);
    EXPECT_EQ(rows->note("s")->status, NoteStatus::doing);
}

TEST_F(BoardTest, ChangesElsewhereInTheNotebookLeaveTheBoardAlone)
{
    open({note("a", NoteStatus::todo, 100, 200)});
    QSignalSpy layouts(board, &StickyboardController::layoutChanged);
    QSignalSpy notesShown(board, &StickyboardController::notesChanged);
    workspace->update([](AppData data) { return data.copyWith({.writingStyle = WritingStyle::clean}); });
    // A change that touches only the writing style makes the board neither lay out again nor
    // announce new notes.
    EXPECT_EQ(layouts.count(), 0);
    EXPECT_EQ(notesShown.count(), 0);

    board->toggleStep("a", "none"); // no such step: the same notes again
    EXPECT_EQ(layouts.count(), 0);
    board->archiveNote("a");
    // Archiving is a real change to the notes, so each signal fires once.
    EXPECT_EQ(layouts.count(), 1);
    EXPECT_EQ(notesShown.count(), 1);
    // The board's change went into the snapshot as it was then, with the other change in it.
    EXPECT_TRUE(noteAt(0).archived);
    EXPECT_EQ(workspace->snapshot().writingStyle, WritingStyle::clean);
}

TEST(BoardAlone, AsksForEveryChangeAndShowsOnlyTheNotesItIsGiven)
{
    QGuiApplication::clipboard()->clear();
    varn::test::MemoryPageHost host;
    // Without a workspace, the board only emits requests. Its owner must call setNotes before the
    // board shows any change.
    StickyboardController board(host);
    board.setAvailableWidth(1100);
    board.setNotes({note("a", NoteStatus::todo, 100, 200), note("b", NoteStatus::done, 800, 200)});
    QSignalSpy changes(&board, &StickyboardController::notesChangeRequested);
    QSignalSpy snacks(&board, &StickyboardController::snackRequested);
    QSignalSpy pages(&board, &StickyboardController::pageRequested);

    board.archiveNote("a");
    ASSERT_EQ(changes.count(), 1);
    // The request carries the whole list, with only a changed and b equal to what the board holds.
    const auto requested = changes.first().at(0).value<QList<StickyNote>>();
    ASSERT_EQ(requested.size(), 2);
    EXPECT_TRUE(requested.at(0).archived);
    EXPECT_EQ(requested.at(1), board.notes().at(1));
    ASSERT_EQ(snacks.count(), 1);
    EXPECT_EQ(snacks.first().at(0).toString(), "Moved to the archive.");
    // Until the owner hands the change down, the board shows what it had.
    EXPECT_FALSE(board.notes().at(0).archived);
    EXPECT_EQ(board.layout().laneCounts, (std::array<int, 3>{1, 0, 1}));
    // Handing the list back makes the board lay out again: a leaves To do, and Done still holds b.
    board.setNotes(requested);
    EXPECT_EQ(board.layout().laneCounts, (std::array<int, 3>{0, 0, 1}));

    board.openArchive();
    ASSERT_EQ(pages.count(), 1);
    // Opening the archive is also only a request, for Page::Archive.
    EXPECT_EQ(pages.first().at(0).value<Page>(), Page::Archive);
}

TEST_F(BoardTest, BoardChangesAreSaved)
{
    open({note("a", NoteStatus::todo, 100, 200)});
    // 800 to the right carries a into the Done lane.
    drag("a", {800, 0});
    board->releasePointer();
    board->selectNote("a");
    ASSERT_TRUE(board->handleKey(Qt::Key_D, Qt::ControlModifier));
    ASSERT_EQ(notes().size(), 2);
    EXPECT_EQ(noteAt(0).status, NoteStatus::done);

    // Both the drop and the duplicate must reach the notebook in the folder. The stored list is
    // read and compared with the snapshot.
    const QList<StickyNote> stored = varn::test::storedNotesOnceEqual(folder.path(), notes(), timeoutMs);
    EXPECT_EQ(stored, notes());
}

TEST_F(BoardTest, AChangeOfOneNoteSharesEverythingElseWithTheSnapshotBefore)
{
    AppData data;
    data.notes = {note("a", NoteStatus::todo, 100, 200), note("b", NoteStatus::doing, 500, 200)};
    data.notes[0].steps = {{"A", "Alpha", false}};
    for (int day = 1; day <= 3; ++day)
        data.entries.append(JournalEntry{.date = Instant::localDay(QDate(2026, 3, day)), .text = "A day"});
    data.memories.append(MemoryJarEntry{.id = "m", .text = "A moment"});
    openNotebook(data);
    // A copy kept for comparing storage sharing after the change.
    const AppData before = workspace->snapshot();

    board->toggleStep("a", "A");
    const AppData& after = workspace->snapshot();
    ASSERT_TRUE(after.notes.at(0).steps.first().completed);
    // The board and its cards show the snapshot's own list, not a copy.
    EXPECT_TRUE(board->notes().isSharedWith(after.notes));
    // The records that did not change are the ones held before, down to their texts.
    EXPECT_TRUE(after.entries.isSharedWith(before.entries));
    EXPECT_TRUE(after.memories.isSharedWith(before.memories));
    // The text buffers are shared with the earlier snapshot, both for note b, which did not
    // change, and for note a, where only the steps changed.
    EXPECT_EQ(after.notes.at(1).text.constData(), before.notes.at(1).text.constData());
    EXPECT_EQ(after.notes.at(0).text.constData(), before.notes.at(0).text.constData());
}
