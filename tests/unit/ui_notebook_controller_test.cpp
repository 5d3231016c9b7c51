// The Notes page's controller over an in-memory workspace: the canvas drag,
// the page dialog's hand-over, deleting and the narrow list's reorder, and
// what happens when sync replaces the snapshot in the middle of each.
#include "memory_page_host.h"
#include "model_recorder.h"
#include "notebook_page_fixture.h"
#include "test_printers.h"
#include "ui/notebook/notebook_controller.h"
#include "ui/notebook/notebook_rules.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace varn;
using namespace varn::test;

namespace {

// A fixed instant returned by the date provider, so the ids and timestamps of new or edited pages
// can be checked. A new page's id is "notebook-" followed by this instant's microseconds.
const Instant opened = Instant::local(2026, 3, 15, 10);

// The workspace around the Notes page: a snapshot that an update swaps at once.
struct NotebookHarness : MemoryPageHost {
    // Owned here; MemoryPageHost's page is pointed at it so the host reaches the controller.
    std::unique_ptr<NotebookController> notebook;

    // The order matters. Pages go into data before the controller exists, takeSnapshot then reads
    // them, and the 900 × 600 canvas set last is what the clamping figures below assume.
    explicit NotebookHarness(QList<NotebookNote> pages)
    {
        data.notebookNotes = std::move(pages);
        notebook = std::make_unique<NotebookController>(RuntimeDateProvider([] { return opened; }), *this);
        page = notebook.get();
        notebook->takeSnapshot();
        notebook->setCanvasSize({900, 600});
    }
    // A new snapshot arrives from sync.
    void sync(AppData next) { replace(std::move(next)); }
    // Returns the first stored page with that id or null; with duplicate ids the later ones are
    // not reached.
    const NotebookNote* stored(const QString& id) const
    {
        for (const NotebookNote& note : data.notebookNotes) {
            if (note.id == id)
                return &note;
        }
        return nullptr;
    }
    // Reads one role from the pages model at the row of the given id, giving what the card draws
    // rather than what is stored.
    QVariant drawn(const QString& id, int role) const
    {
        NotebookPagesModel* model = notebook->pages();
        return model->data(model->index(model->rowOf(id)), role);
    }
};

TEST(NotebookController, ShowsUnarchivedPagesLatestOnTopAndDrawsThemClamped)
{
    NotebookHarness h({page("b", 40, 50, 3), page("a", 2000, 2000, 1)});
    // An archived page appended after construction, then pushed through sync, must not appear in
    // the list.
    h.data.notebookNotes.append(page("archived", 0, 0, 9));
    h.data.notebookNotes.back().archived = true;
    h.sync(h.data);
    EXPECT_EQ(h.notebook->pages()->ids(), QStringList({"a", "b"}));
    EXPECT_EQ(h.notebook->count(), 2);
    // A page stored at (2000, 2000) is drawn clamped to (548, 318) in the 900-wide canvas. At
    // width 360 its drawn x becomes 12, while the stored x stays 2000.
    EXPECT_EQ(h.drawn("a", NotebookPagesModel::DrawnXRole).toDouble(), 548);
    EXPECT_EQ(h.drawn("a", NotebookPagesModel::DrawnYRole).toDouble(), 318);
    h.notebook->setCanvasSize({360, 600});
    EXPECT_EQ(h.drawn("a", NotebookPagesModel::DrawnXRole).toDouble(), 12);
    EXPECT_EQ(h.stored("a")->x, 2000);
}

TEST(NotebookController, ADragPastTheThresholdMovesOnlyTheDraggedCardAndWritesOnlyItsPlace)
{
    NotebookHarness h({page("a", 100, 100, 1), page("b", 300, 200, 2)});
    const NotebookNote before = *h.stored("a");
    // Records the pages model's signals so the drag can be shown to touch only a's row.
    ModelRecorder recorder(*h.notebook->pages());
    QSignalSpy opening(h.notebook.get(), &NotebookController::pageDialogRequested);

    h.notebook->pressCard("a", {500, 500});
    h.notebook->moveCardPointer({505, 504}); // within 7: nothing moves
    EXPECT_FALSE(h.notebook->dragMoved());
    EXPECT_TRUE(recorder.told.isEmpty());
    h.notebook->moveCardPointer({540, 530});
    h.notebook->moveCardPointer({2000, 530}); // clamped to the canvas
    // Clamped to the same 548 as a page stored beyond the canvas.
    EXPECT_EQ(h.drawn("a", NotebookPagesModel::DrawnXRole).toDouble(), 548);
    EXPECT_TRUE(h.drawn("a", NotebookPagesModel::DraggedRole).toBool());
    const int row = h.notebook->pages()->rowOf("a");
    // Every recorded signal must be a change of a's row.
    for (const QString& told : recorder.told)
        EXPECT_EQ(told, QString("change %1").arg(row)); // no reset, no other card
    // Nothing is written while dragging; the one update comes at release.
    EXPECT_EQ(h.updates, 0);

    h.notebook->releaseCard();
    EXPECT_EQ(h.updates, 1);
    EXPECT_EQ(opening.count(), 0); // a drag's release opens nothing
    // Pressed at (500, 500) and last moved to (2000, 530): y gains 30 (100 to 130), and x is
    // clamped at 548. No other field changes.
    EXPECT_EQ(*h.stored("a"), before.copyWith({.x = 548, .y = 130}));
    EXPECT_EQ(h.notebook->draggingId(), "");
}

TEST(NotebookController, ATapOpensThePageAndACancelResetsWithoutWriting)
{
    NotebookHarness h({page("a", 100, 100, 1)});
    QSignalSpy opening(h.notebook.get(), &NotebookController::pageDialogRequested);
    h.notebook->pressCard("a", {10, 10});
    // A move of (4, 5) stays within the threshold, so the release counts as a tap and opens the
    // dialog.
    h.notebook->moveCardPointer({14, 15});
    h.notebook->releaseCard();
    EXPECT_EQ(opening.count(), 1);
    EXPECT_EQ(h.notebook->dialog()->title(), "Page a");
    EXPECT_EQ(h.updates, 0);

    h.notebook->pressCard("a", {10, 10});
    h.notebook->moveCardPointer({80, 80});
    // Cancel puts the card back; the release that follows writes nothing and opens nothing.
    h.notebook->cancelCard();
    h.notebook->releaseCard();
    EXPECT_EQ(h.updates, 0);
    EXPECT_EQ(h.drawn("a", NotebookPagesModel::DrawnXRole).toDouble(), 100);
    EXPECT_FALSE(h.drawn("a", NotebookPagesModel::DraggedRole).toBool());
}

TEST(NotebookController, TheKeyboardOpensAndMovesAFocusedCardWithinTheCanvas)
{
    // "far" is stored beyond the 900 x 600 canvas and drawn at (548, 318).
    NotebookHarness h({page("a", 100, 100, 1), page("far", 2000, 2000, 2)});
    QSignalSpy opening(h.notebook.get(), &NotebookController::pageDialogRequested);
    // Each press gives the card, key, modifiers and the stored place expected after it. Plain
    // arrows step 10 and Shift steps 40 (y from 100 to 140). "far" moves from its drawn place:
    // Left gives x 538. Down leaves y at 318, the canvas limit.
    const struct {
        const char* id;
        int key;
        Qt::KeyboardModifiers modifiers;
        QPointF stored;
    } presses[] = {
        {"a", Qt::Key_Right, Qt::NoModifier, {110, 100}},  {"a", Qt::Key_Down, Qt::ShiftModifier, {110, 140}},
        {"a", Qt::Key_Left, Qt::NoModifier, {100, 140}},   {"a", Qt::Key_Up, Qt::NoModifier, {100, 130}},
        {"far", Qt::Key_Left, Qt::NoModifier, {538, 318}}, {"far", Qt::Key_Down, Qt::NoModifier, {538, 318}},
    };
    for (const auto& press : presses) {
        EXPECT_TRUE(h.notebook->handleCardKey(press.id, press.key, int(press.modifiers)));
        EXPECT_EQ(QPointF(h.stored(press.id)->x, h.stored(press.id)->y), press.stored) << press.id << " " << press.key;
    }
    EXPECT_EQ(opening.count(), 0);
    // Return opens the page; a letter key or Control with an arrow is not handled and returns
    // false.
    EXPECT_TRUE(h.notebook->handleCardKey("a", Qt::Key_Return, Qt::NoModifier));
    EXPECT_EQ(opening.count(), 1);
    EXPECT_FALSE(h.notebook->handleCardKey("a", Qt::Key_A, Qt::NoModifier));
    EXPECT_FALSE(h.notebook->handleCardKey("a", Qt::Key_Right, Qt::ControlModifier));

    // After sync removes every page, the key is still reported handled. It only tells the user,
    // and writes nothing.
    h.sync(AppData{});
    EXPECT_TRUE(h.notebook->handleCardKey("a", Qt::Key_Right, Qt::NoModifier));
    EXPECT_EQ(h.snacks.last(), "This page was removed meanwhile, so it was not moved.");
    EXPECT_TRUE(h.data.notebookNotes.isEmpty()) << "a page that is gone is not brought back";
}

// A card stored beyond the canvas is dragged from its stored place: it
// follows the pointer only once that place plus the movement is inside.
TEST(NotebookController, ACardStoredBeyondTheCanvasMovesFromItsStoredPlace)
{
    NotebookHarness h({page("far", 1500, 100, 1)});
    // The drag starts from the stored x 1500. After −500 the card is at 1000, still beyond the
    // canvas, so it is drawn clamped at 548. After −1200 it is at 300, inside, so it is drawn at
    // 300.
    h.notebook->pressCard("far", {0, 0});
    h.notebook->moveCardPointer({-500, 0});
    EXPECT_EQ(h.drawn("far", NotebookPagesModel::DrawnXRole).toDouble(), 548);
    h.notebook->moveCardPointer({-1200, 0});
    EXPECT_EQ(h.drawn("far", NotebookPagesModel::DrawnXRole).toDouble(), 300);
}

TEST(NotebookController, ANewPageIsAppendedAndAnEditReplacesThePageInPlace)
{
    NotebookHarness h({page("a", 100, 100, 1), page("b", 10, 10, 2)});
    h.notebook->newPage(false);
    // The title comes from the body's first line with the leading spaces gone, giving "Shopping".
    h.notebook->dialog()->setBody("  Shopping\nmore");
    ASSERT_TRUE(h.notebook->keepPage());
    ASSERT_EQ(h.data.notebookNotes.size(), 3);
    const NotebookNote& added = h.data.notebookNotes.back();
    // The id is built from the provider's instant, so this matches only because the date is fixed.
    EXPECT_EQ(added.id, QString("notebook-%1").arg(opened.microsSinceEpoch()));
    EXPECT_EQ(added.title, "Shopping");
    EXPECT_EQ(added.createdAt, opened);

    h.notebook->openPage("a", false);
    h.notebook->dialog()->setTitle("Renamed");
    ASSERT_TRUE(h.notebook->keepPage());
    EXPECT_EQ(h.data.notebookNotes[0].id, "a");
    EXPECT_EQ(h.data.notebookNotes[0].title, "Renamed");
    // An edit sets updatedAt to the provider's instant and keeps the page's id and index.
    EXPECT_EQ(h.data.notebookNotes[0].updatedAt, opened);
    EXPECT_TRUE(h.snacks.isEmpty());
}

// A page just made is in sight: where it covers no card, and over them all;
// no other page moves.
TEST(NotebookController, ANewPageGoesWhereItCoversNoCardAndNoOtherPageMoves)
{
    NotebookHarness h({page("old", 24, 24, 1), page("newer", 40, 40, 2)});
    const QList<NotebookNote> before = h.data.notebookNotes;
    h.notebook->newPage(false);
    ASSERT_TRUE(h.notebook->keepPage());
    ASSERT_EQ(h.data.notebookNotes.size(), 3);
    const NotebookNote& added = h.data.notebookNotes.back();
    // (388, 24) overlaps neither "old" at (24, 24) nor "newer" at (40, 40).
    EXPECT_EQ(QPointF(added.x, added.y), QPointF(388, 24));
    // The two existing pages are stored exactly as before.
    EXPECT_EQ(h.data.notebookNotes.mid(0, 2), before);
    EXPECT_EQ(h.notebook->pages()->ids().back(), added.id);
}

TEST(NotebookController, AnEditedPageRisesOverTheCardsItOverlapsAndStaysWhereItWas)
{
    NotebookHarness h({page("edited", 24, 24, 1), page("over", 24, 24, 2)});
    EXPECT_EQ(h.notebook->pages()->ids(), QStringList({"edited", "over"}));
    h.notebook->openPage("edited", false);
    ASSERT_TRUE(h.notebook->keepPage());
    // Keeping the edit puts "edited" last in the ids, over "over", while both keep the stored
    // place (24, 24).
    EXPECT_EQ(h.notebook->pages()->ids(), QStringList({"over", "edited"}));
    EXPECT_EQ(QPointF(h.stored("edited")->x, h.stored("edited")->y), QPointF(24, 24));
    EXPECT_EQ(QPointF(h.stored("over")->x, h.stored("over")->y), QPointF(24, 24));
}

// Sync moved the page while its dialog was open: the edit lands on the page
// as it is now and keeps the new place.
TEST(NotebookController, AnEditAppliesToThePageAsSyncLeftIt)
{
    NotebookHarness h({page("a", 100, 100, 1)});
    h.notebook->openPage("a", false);
    h.notebook->dialog()->setTitle("Written meanwhile");
    AppData synced = h.data;
    // Sync moves a while its dialog is open with an unsaved title.
    synced.notebookNotes[0] = synced.notebookNotes[0].copyWith({.x = 420, .y = 230});
    h.sync(synced);
    ASSERT_TRUE(h.notebook->keepPage());
    EXPECT_EQ(h.stored("a")->title, "Written meanwhile");
    EXPECT_EQ(QPointF(h.stored("a")->x, h.stored("a")->y), QPointF(420, 230));
}

// Sync removed the page while its dialog was open: nothing is re-added
// behind the user's back and nothing written is lost. The user is told, the
// dialog stays, and a second "Keep page" keeps the text as a new page.
TEST(NotebookController, AnEditOfAPageRemovedMeanwhileIsNeitherLostNorSilentlyReAdded)
{
    NotebookHarness h({page("a", 100, 100, 1), page("b", 10, 10, 2)});
    h.notebook->openPage("a", false);
    h.notebook->dialog()->setBody("Still wanted");
    AppData synced = h.data;
    synced.notebookNotes.removeFirst();
    h.sync(synced);

    // The first keep fails, writes nothing and tells once. The dialog turns into a new-page
    // dialog, so the second keep adds the body under a new id.
    EXPECT_FALSE(h.notebook->keepPage());
    EXPECT_EQ(h.stored("a"), nullptr);
    EXPECT_EQ(h.updates, 0);
    ASSERT_EQ(h.snacks.size(), 1);
    EXPECT_EQ(h.snacks[0],
              "This page was removed meanwhile. Press “Keep page” again to keep your version as a new page.");
    EXPECT_EQ(h.notebook->dialog()->heading(), "New notebook page");

    ASSERT_TRUE(h.notebook->keepPage());
    ASSERT_EQ(h.data.notebookNotes.size(), 2);
    EXPECT_NE(h.data.notebookNotes.back().id, "a");
    EXPECT_EQ(h.data.notebookNotes.back().body, "Still wanted");
}

TEST(NotebookController, ADragFinishesOnThePageAsSyncLeftItOrTellsThatItIsGone)
{
    NotebookHarness h({page("a", 100, 100, 1), page("b", 10, 10, 2)});
    h.notebook->pressCard("a", {0, 0});
    // Dragged 50 to the right, giving x 150. The title that sync changed meanwhile is kept, not
    // overwritten by the drag.
    h.notebook->moveCardPointer({50, 0});
    AppData synced = h.data;
    synced.notebookNotes[0] = synced.notebookNotes[0].copyWith({.title = "Renamed elsewhere"});
    h.sync(synced);
    h.notebook->releaseCard();
    EXPECT_EQ(h.stored("a")->title, "Renamed elsewhere");
    EXPECT_EQ(h.stored("a")->x, 150);

    h.notebook->pressCard("a", {0, 0});
    h.notebook->moveCardPointer({50, 0});
    synced = h.data;
    synced.notebookNotes.removeFirst();
    h.sync(synced);
    // Release after sync removed the page must write nothing, so the update count is captured
    // first.
    const int updates = h.updates;
    h.notebook->releaseCard();
    EXPECT_EQ(h.updates, updates);
    EXPECT_EQ(h.stored("a"), nullptr);
    EXPECT_EQ(h.snacks, QStringList({"This page was removed meanwhile, so it was not moved."}));
}

TEST(NotebookController, DeletingRemovesEveryPageOfThatIdAndASecondDeleteIsTold)
{
    // Two pages share id "a"; one deletePage removes both.
    NotebookHarness h({page("a", 1, 1, 1), page("b", 1, 1, 2), page("a", 5, 5, 3)});
    EXPECT_EQ(h.notebook->deletionText("b"), "“Page b” will be removed from Notes.");
    h.notebook->deletePage("a");
    ASSERT_EQ(h.data.notebookNotes.size(), 1);
    EXPECT_EQ(h.data.notebookNotes[0].id, "b");
    h.notebook->deletePage("a");
    EXPECT_EQ(h.snacks, QStringList({"This page was already removed."}));
}

TEST(NotebookController, ADropReordersTheNarrowListFromTheListAsShownNow)
{
    NotebookHarness h({page("first", 0, 0, 1), page("second", 0, 1, 1), page("third", 0, 2, 1)});
    EXPECT_EQ(h.notebook->mobilePages()->ids(), QStringList({"first", "second", "third"}));
    // Dropping "first" on "third" puts it after "third". The stored y values are reassigned to the
    // new order: "first" takes 2 and "second" takes 0.
    h.notebook->dropOnPage("first", "third");
    EXPECT_EQ(h.notebook->mobilePages()->ids(), QStringList({"second", "third", "first"}));
    EXPECT_EQ(h.stored("first")->y, 2);
    EXPECT_EQ(h.stored("second")->y, 0);

    const int updates = h.updates;
    // A page dropped on itself writes nothing.
    h.notebook->dropOnPage("third", "third");
    EXPECT_EQ(h.updates, updates);

    AppData synced = h.data;
    synced.notebookNotes.removeFirst();
    h.sync(synced);
    // Sync removed "first", so the drop is refused with a message and the order stays.
    h.notebook->dropOnPage("first", "second");
    EXPECT_EQ(h.updates, updates);
    EXPECT_EQ(h.snacks, QStringList({"That page was removed meanwhile, so the order stays."}));
}

TEST(NotebookController, ANewSnapshotChangesTheListInPlace)
{
    NotebookHarness h({page("a", 1, 1, 3), page("b", 1, 1, 2), page("c", 1, 1, 1)});
    QAbstractItemModelTester tester(h.notebook->pages(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ModelRecorder recorder(*h.notebook->pages());
    AppData synced = h.data;
    synced.notebookNotes[1] = synced.notebookNotes[1].copyWith({.title = "B"});
    // The list was c, b, a. Removing a is row 2, retitling b changes row 1, and d lands at row 2.
    synced.notebookNotes.removeAt(0);
    synced.notebookNotes.append(page("d", 1, 1, 3));
    h.sync(synced);
    EXPECT_EQ(h.notebook->pages()->ids(), QStringList({"c", "b", "d"}));
    EXPECT_EQ(recorder.told, QStringList({"remove 2..2", "change 1", "insert 2..2"}));

    // A page edited later goes on top: its card moves there with it.
    recorder.told.clear();
    synced = h.data;
    synced.notebookNotes[1] = synced.notebookNotes[1].copyWith({.title = "C", .updatedAt = Instant::local(2026, 3, 5)});
    synced.notebookNotes.removeAt(0);
    synced.notebookNotes.append(page("e", 1, 1, 4));
    h.sync(synced);
    EXPECT_EQ(h.notebook->pages()->ids(), QStringList({"d", "e", "c"}));
    // Traced from c, b, d. Removing b gives c, d, and moving c from 0 to 2 gives d, c. Inserting e
    // at 1 gives d, e, c, and the retitled c at row 2 changes.
    EXPECT_EQ(recorder.told, QStringList({"remove 1..1", "move 0 to 2", "insert 1..1", "change 2"}));
}

// Only cards that can be seen are drawn: one wholly under opaque cards
// drawn above it is hidden until a drag or a move uncovers it.
TEST(NotebookController, ACardWhollyUnderOpaqueCardsIsNotDrawn)
{
    // Stacked oldest first: "under" (oldest) lies at the bottom, the four newer ones over it.
    NotebookHarness h({page("under", 100, 100, 1), page("top-left", 60, 40, 2), page("top-right", 250, 40, 3),
                       page("bottom-left", 60, 250, 2), page("bottom-right", 250, 250, 3)});
    h.data.notebookNotes.append(page("glass", 500, 200, 9));
    h.data.notebookNotes.append(page("behind-glass", 500, 200, 8));
    h.data.notebookNotes[5].paperColor = 0x80FFFFFF; // translucent paper covers nothing
    h.sync(h.data);
    // "under" is wholly covered by the four newer opaque pages, so it is hidden. "behind-glass"
    // lies only under translucent paper, so it stays drawn.
    EXPECT_TRUE(h.drawn("under", NotebookPagesModel::HiddenRole).toBool());
    EXPECT_FALSE(h.drawn("top-left", NotebookPagesModel::HiddenRole).toBool());
    EXPECT_FALSE(h.drawn("behind-glass", NotebookPagesModel::HiddenRole).toBool());

    h.notebook->pressCard("bottom-right", {0, 0});
    // Dragging bottom-right 20 down uncovers part of "under", which is drawn again at once.
    h.notebook->moveCardPointer({0, 20});
    EXPECT_FALSE(h.drawn("under", NotebookPagesModel::HiddenRole).toBool());
    // Cancelling puts bottom-right back, so "under" is hidden again.
    h.notebook->cancelCard();
    EXPECT_TRUE(h.drawn("under", NotebookPagesModel::HiddenRole).toBool());
}

} // namespace
