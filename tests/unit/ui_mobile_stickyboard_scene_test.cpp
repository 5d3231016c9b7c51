/*
 * Drives the mobile sticky board in a real window with mouse or touch events. A press held past
 * the hold timer starts a carry: a floating feedback copy follows the pointer, the drop section
 * under it is highlighted, and releasing there changes only the note's status. Other tests check
 * that a short press opens the editor, that step and archive buttons act, that moving before the
 * hold ends scrolls instead of carrying, and that a board of 5000 notes keeps only a few card
 * items alive. Items are found by objectName, and stored results are awaited with the shared
 * timeout.
 */
#include "scene_test.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <memory>

using namespace varn;

namespace {

// The timeout shared by the scene tests, used for every wait on an asynchronous store change or on
// the editor appearing.
constexpr int timeoutMs = varn::test::sceneTimeoutMs;

using varn::test::notebookWith;
using varn::test::stickyNote;

// The touch board in a 600 × 900 window, driven with the mouse. The hold is the
// real 320 ms timer.
class MobileStickyboardSceneTest : public varn::test::SceneTest {
protected:
    // Moves the held mouse to `to` in small steps, a frame drawn after each.
    void carry(QPoint from, QPoint to, int steps = 10)
    {
        // i runs from 1 through steps, so the last move lands exactly on `to`. For example, 10
        // steps from y 0 to y 100 move to y 10, 20, … 100.
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(&window, from + (to - from) * i / steps);
            // Rendering a frame after each move lets item positions and bindings catch up before
            // the next move.
            window.grabWindow();
        }
    }

    // The editor counts as open when the item named task-editor-text is shown.
    bool editorShown() { return shown("task-editor-text"); }

    // The list view is reached through the interaction layer's "list" property rather than by an
    // objectName.
    QQuickItem* list() { return item("stickyboard-mobile-interaction-layer")->property("list").value<QQuickItem*>(); }

    // The card items that exist, in the list or waiting to be laid out.
    int cardItems() const { return countNamed(window.contentItem(), "stickyboard-mobile-card-"); }
    // Walks the item tree recursively through childItems, counting the starting item itself if it
    // matches. Cards outside the visible area are therefore counted as long as their items exist.
    static int countNamed(const QQuickItem* from, const QString& prefix)
    {
        int count = from->objectName().startsWith(prefix) ? 1 : 0;
        for (const QQuickItem* child : from->childItems())
            count += countNamed(child, prefix);
        return count;
    }
};

// A notebook of years: one note To do, twenty Doing, and all others Done.
constexpr int manyNotes = 5000;
// The twenty Doing notes come before the Done ones, so Doing sits near the top and Done fills the
// list down to its end.
constexpr int doingNotes = 20;
QList<StickyNote> notesOfYears()
{
    QList<StickyNote> notes{stickyNote("a", NoteStatus::todo, 300, 410)};
    for (int i = 0; i < doingNotes; ++i)
        notes.append(stickyNote("d" + QString::number(i), NoteStatus::doing, 520, 300));
    // Starting from notes.size(), which is 21 here, makes the total exactly manyNotes; the done
    // ids run from n21 to n4999.
    for (int i = static_cast<int>(notes.size()); i < manyNotes; ++i)
        notes.append(stickyNote("n" + QString::number(i), NoteStatus::done, 900, 300));
    return notes;
}

TEST_F(MobileStickyboardSceneTest, CarryingACardOntoDoingChangesOnlyItsStatus)
{
    // Positions are given so the test can check afterwards that a carry leaves x and y as they
    // were.
    show(notebookWith({stickyNote("a", NoteStatus::todo, 300, 410), stickyNote("b", NoteStatus::doing, 520, 300)}),
         QSize(600, 900));
    ASSERT_TRUE(shown("stickyboard-mobile-interaction-layer"));
    const QPoint from = centreOf("stickyboard-mobile-card-a");
    const QPoint over = centreOf("board-mobile-drop-doing");

    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    // 400 ms outlasts the 320 ms hold, so the carry starts and the feedback copy appears.
    QTest::qWait(400);
    ASSERT_NE(laidOut("stickyboard-mobile-feedback-a"), nullptr);
    carry(from, over);
    ASSERT_NE(laidOut("stickyboard-mobile-active-drop-doing"), nullptr);
    // The carried copy follows the pointer with the grab offset it was pressed at.
    QQuickItem* floating = item("stickyboard-mobile-feedback-a");
    QQuickItem* card = item("stickyboard-mobile-card-a");
    const QPointF floatingCorner = floating->mapToScene(QPointF(0, 0));
    // Only the vertical offset is compared: the floating copy's top minus the drop point must
    // equal the card's top minus the press point, within one pixel.
    EXPECT_NEAR(floatingCorner.y() - over.y(), card->mapToScene(QPointF(0, 0)).y() - from.y(), 1.0);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, over);

    // The status change reaches the stored notes asynchronously, so the test waits for it before
    // inspecting anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed("a")->status == NoteStatus::doing; }, timeoutMs));
    EXPECT_EQ(item("stickyboard-mobile-feedback-a"), nullptr);
    const QList<StickyNote> stored = storedNotes();
    ASSERT_FALSE(stored.isEmpty());
    // a is listed first, so the front stored note is a. Only its status changed, while x and y
    // stay 300 and 410.
    const StickyNote& saved = stored.front();
    EXPECT_EQ(saved.status, NoteStatus::doing);
    EXPECT_EQ(saved.id, "a");
    EXPECT_EQ(saved.x, 300);
    EXPECT_EQ(saved.y, 410);
    EXPECT_EQ(noteNamed("b")->status, NoteStatus::doing);

    // The release's tap did not open the note.
    window.grabWindow();
    QTest::qWait(100);
    EXPECT_FALSE(editorShown());
}

TEST_F(MobileStickyboardSceneTest, CardsAndControlsHaveAccessibleNames)
{
    // Clearing the text checks the fallback accessible name "Empty note".
    StickyNote blank = stickyNote("blank", NoteStatus::doing, 500, 120);
    blank.text.clear();
    show(notebookWith({stickyNote("a", NoteStatus::todo, 300, 410, {{"s1", "Buy soil", false}}), blank}),
         QSize(600, 900));
    // Waits until the blank card is laid out before names are read.
    ASSERT_NE(laidOut("mobile-sticky-card-blank"), nullptr);
    EXPECT_EQ(accessibleName("mobile-sticky-card-a"), "Note a");
    EXPECT_EQ(accessibleName("mobile-sticky-card-blank"), "Empty note");
    EXPECT_EQ(accessibleName("stickyboard-mobile-checkbox-a-s1"), "Buy soil");
    // Every control in the scene must have an accessible name; the list holds any that have none.
    EXPECT_EQ(unnamedControls(), QStringList());
}

TEST_F(MobileStickyboardSceneTest, ASecondFingerLeavesATouchCarryInPlace)
{
    show(notebookWith({stickyNote("a", NoteStatus::todo, 300, 410)}), QSize(600, 900));
    // QTest never deletes the devices it makes; this one goes with the test.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* touchscreen = device.get();
    const QPoint from = centreOf("stickyboard-mobile-card-a");
    const QPoint over = centreOf("board-mobile-drop-done");
    // A point 30 px below the Doing section's centre, apart from both the held finger and the
    // target, for the second finger.
    const QPoint elsewhere = centreOf("board-mobile-section-doing") + QPoint(0, 30);

    QTest::touchEvent(&window, touchscreen).press(0, from, &window);
    QTest::qWait(400);
    ASSERT_NE(laidOut("stickyboard-mobile-feedback-a"), nullptr);
    for (int i = 1; i <= 10; ++i) {
        QTest::touchEvent(&window, touchscreen).move(0, from + (over - from) * i / 10, &window);
        window.grabWindow();
    }
    ASSERT_NE(laidOut("stickyboard-mobile-active-drop-done"), nullptr);

    // stationary(0) keeps the first finger down while finger 1 presses, moves 4 px and lifts. The
    // carry must go on unchanged through all of it.
    QTest::touchEvent(&window, touchscreen).stationary(0).press(1, elsewhere, &window);
    QTest::touchEvent(&window, touchscreen).stationary(0).move(1, elsewhere + QPoint(4, 4), &window);
    QTest::touchEvent(&window, touchscreen).stationary(0).release(1, elsewhere + QPoint(4, 4), &window);
    window.grabWindow();
    EXPECT_TRUE(shown("stickyboard-mobile-feedback-a"));
    EXPECT_TRUE(shown("stickyboard-mobile-active-drop-done"));

    // Lifting finger 0 over Done still finishes the carry the second finger did not disturb.
    QTest::touchEvent(&window, touchscreen).release(0, over, &window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed("a")->status == NoteStatus::done; }, timeoutMs));
    window.grabWindow();
    EXPECT_EQ(item("stickyboard-mobile-feedback-a"), nullptr);
    EXPECT_FALSE(editorShown());
}

TEST_F(MobileStickyboardSceneTest, PuttingACardBackWhereItWasNeitherMovesNorOpensIt)
{
    show(notebookWith({stickyNote("a", NoteStatus::todo, 300, 410, {TaskStep{.id = "s1", .text = "First"}})}),
         QSize(600, 900));
    const QPoint from = centreOf("stickyboard-mobile-card-a");
    const QPoint away = centreOf("board-mobile-drop-doing");
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::qWait(400);
    // Carried out and back, so the release falls on the card's own place and no section change
    // results.
    carry(from, away);
    carry(away, from);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from);

    window.grabWindow();
    QTest::qWait(100);
    window.grabWindow();
    EXPECT_FALSE(editorShown());
    EXPECT_EQ(item("stickyboard-mobile-feedback-a"), nullptr);
    EXPECT_EQ(noteNamed("a")->status, NoteStatus::todo);
    // The step under the card stays unticked, so the release did not act on it either.
    EXPECT_FALSE(noteNamed("a")->steps.front().completed);

    // The next tap is an ordinary one again.
    click("stickyboard-mobile-card-a");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window.grabWindow();
            return editorShown();
        },
        timeoutMs));
}

TEST_F(MobileStickyboardSceneTest, ACarrySurvivesTheBoardChangingUnderIt)
{
    show(notebookWith({stickyNote("a", NoteStatus::todo, 300, 410),
                       stickyNote("b", NoteStatus::todo, 300, 410, {TaskStep{.id = "s1", .text = "First"}})}),
         QSize(600, 900));
    const QPoint from = centreOf("stickyboard-mobile-card-a");
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::qWait(400);
    ASSERT_NE(laidOut("stickyboard-mobile-feedback-a"), nullptr);

    // Another change reaches the board mid-carry. Only b's row changes: a's card stays the item it was.
    QQuickItem* cardBefore = item("stickyboard-mobile-card-a");
    auto* board = controller()->property("board").value<QObject*>();
    ASSERT_NE(board, nullptr);
    // Ticks b's step through the controller's board object, as another change arriving mid-carry.
    QMetaObject::invokeMethod(board, "toggleStep", Q_ARG(QString, "b"), Q_ARG(QString, "s1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed("b")->steps.front().completed; }, timeoutMs));
    window.grabWindow();
    // The same item pointer shows that a's row was neither reset nor recreated by the update.
    EXPECT_EQ(item("stickyboard-mobile-card-a"), cardBefore);
    EXPECT_TRUE(item("stickyboard-mobile-checkbox-b-s1")->property("checked").toBool());

    const QPoint over = centreOf("board-mobile-drop-done");
    // The pointer is still held at `from` since the press, so the carry continues from there.
    carry(from, over);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, over);
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed("a")->status == NoteStatus::done; }, timeoutMs));
    window.grabWindow();
    EXPECT_EQ(item("stickyboard-mobile-feedback-a"), nullptr);
}

TEST_F(MobileStickyboardSceneTest, AShortHoldIsATapThatOpensTheNote)
{
    show(notebookWith({stickyNote("a", NoteStatus::todo, 300, 410)}), QSize(600, 900));
    const QPoint at = centreOf("stickyboard-mobile-card-a");
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, at);
    // 150 ms is under the 320 ms hold, so the release counts as a tap.
    QTest::qWait(150);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window.grabWindow();
            return editorShown();
        },
        timeoutMs));
    EXPECT_EQ(item("stickyboard-mobile-feedback-a"), nullptr);
    EXPECT_EQ(noteNamed("a")->status, NoteStatus::todo);
}

TEST_F(MobileStickyboardSceneTest, TappingAStepTicksItAndTheArchiveButtonArchives)
{
    show(notebookWith({stickyNote("a", NoteStatus::todo, 300, 410, {TaskStep{.id = "s1", .text = "First"}}),
                       stickyNote("b", NoteStatus::done, 300, 410)}),
         QSize(600, 900));
    click("stickyboard-mobile-checkbox-a-s1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed("a")->steps.front().completed; }, timeoutMs));
    // Clicking the step row itself, not its checkbox, ticks the step back.
    click("stickyboard-mobile-step-a-s1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !noteNamed("a")->steps.front().completed; }, timeoutMs));

    click("stickyboard-mobile-archive-b");
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed("b")->archived; }, timeoutMs));
    // The card item goes only after the stored note is archived, so this waits separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("stickyboard-mobile-card-b") == nullptr; }, timeoutMs));
    window.grabWindow();
    EXPECT_FALSE(editorShown());
}

TEST_F(MobileStickyboardSceneTest, MovingBeforeTheHoldEndsScrollsInsteadOfCarrying)
{
    QList<StickyNote> notes;
    for (int i = 0; i < 8; ++i)
        notes.append(stickyNote("n" + QString::number(i), NoteStatus::todo, 300, 410));
    show(notebookWith(notes), QSize(600, 900));
    const QPoint from = centreOf("stickyboard-mobile-card-n3");
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    // Moves 40 px up in 4 steps before the hold ends; the list scrolls instead, which the contentY
    // check confirms.
    carry(from, from - QPoint(0, 40), 4);
    // Waiting past the hold shows that no carry begins once the press has moved.
    QTest::qWait(400);
    window.grabWindow();
    EXPECT_EQ(item("stickyboard-mobile-feedback-n3"), nullptr);
    const auto* list = item("stickyboard-mobile-interaction-layer")->property("list").value<QQuickItem*>();
    EXPECT_GT(list->property("contentY").toDouble(), 0);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 40));
    for (const StickyNote& n : app->snapshot().notes)
        EXPECT_EQ(n.status, NoteStatus::todo);
}

TEST_F(MobileStickyboardSceneTest, ABoardOfThousandsOfNotesHoldsOnlyTheCardsOnScreen)
{
    show(notebookWith(notesOfYears()), QSize(600, 900));
    ASSERT_NE(laidOut("stickyboard-mobile-card-d0"), nullptr);
    // Fewer than 40 card items exist for 5000 notes, because the list makes delegates only around
    // what is in view.
    EXPECT_LT(cardItems(), 40);
    EXPECT_EQ(accessibleName("board-mobile-section-doing"), "Doing");

    // At the end of the list, its last cards are made and the first ones gone.
    QMetaObject::invokeMethod(list(), "positionViewAtEnd");
    const QString last = "stickyboard-mobile-card-n" + QString::number(manyNotes - 1);
    ASSERT_NE(laidOut(last), nullptr);
    EXPECT_EQ(item("stickyboard-mobile-card-a"), nullptr);
    EXPECT_LT(cardItems(), 40);
}

TEST_F(MobileStickyboardSceneTest, ACardCarriedToTheBottomEdgeScrollsDownToTheLastStatus)
{
    show(notebookWith(notesOfYears()), QSize(600, 900));
    QQuickItem* touchState = item("stickyboard-mobile-interaction-layer");
    const QPoint from = centreOf("stickyboard-mobile-card-a");
    // A scene point centred horizontally and 20 px above the list's bottom edge, where holding a
    // carry scrolls the list.
    const QPoint edge = list()->mapToScene(QPointF(list()->width() / 2, list()->height() - 20)).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::qWait(400);
    ASSERT_NE(laidOut("stickyboard-mobile-feedback-a"), nullptr);
    carry(from, edge);

    // Every move near the edge scrolls the list on, until Done comes under the finger.
    for (int i = 0; i < 400 && touchState->property("activeDropSection").toString() != "done"; ++i) {
        QTest::mouseMove(&window, edge + QPoint(i % 2, 0));
        window.grabWindow();
    }
    ASSERT_EQ(touchState->property("activeDropSection").toString(), "done");
    // The carried card's own item scrolled away long ago; the carry goes on without it.
    EXPECT_EQ(item("stickyboard-mobile-card-a"), nullptr);
    ASSERT_NE(item("board-mobile-section-done"), nullptr);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, edge);

    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed("a")->status == NoteStatus::done; }, timeoutMs));
    window.grabWindow();
    EXPECT_EQ(item("stickyboard-mobile-feedback-a"), nullptr);
    // The Doing cards passed over on the way stay Doing.
    EXPECT_EQ(noteNamed("d0")->status, NoteStatus::doing);
    EXPECT_FALSE(editorShown());
}

} // namespace
