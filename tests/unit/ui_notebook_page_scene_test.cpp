// The Notes page on the real root scene: dragging a card across a restart,
// a new page with a doodle drawn by the mouse, the dialog that a stray click
// does not close, and the narrow list with its long-press reorder.
#include "data/repositories/sqlite_kelp_store.h"
#include "host_window.h"
#include "notebook_on_disk.h"
#include "notebook_page_fixture.h"
#include "scene_driver.h"
#include "shown_notebook.h"
#include "test_printers.h"
#include "ui/kelp_app_state.h"
#include "ui/kit/page.h"
#include "ui/notebook/notebook_controller.h"
#include "ui/scene.h"
#include "ui/workspace/workspace_controller.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

// Every wait in this file uses the notebook fixture's own time limit, so the scene tests and the
// fixture give up after the same delay.
constexpr int timeoutMs = ShownNotebook::timeoutMs;
const QSize wide = wideWindow;
const QSize narrow = narrowWindow;

// One run of the program over the notebook in `folder`, shown on the Notes page.
struct ShownNotes : ShownNotebook {
    // Each run opens on the Notes page, so every test starts from the same page whatever page the
    // run would otherwise show first.
    ShownNotes(const QString& folder, QSize size) : ShownNotebook(folder, size) { workspace()->selectTab(Page::Notes); }

    // Waits up to the shared limit for the named item to be laid out; the tests treat a null
    // result as an item that never appeared.
    QQuickItem* laidOut(const QString& name) const { return scene::laidOut(*window, name, timeoutMs); }
    NotebookController* notebook() const { return workspace()->notebook(); }
    // Scans the program's current snapshot for the page with this id and returns null when there
    // is none, which the deletion test waits for.
    const NotebookNote* stored(const QString& id) const
    {
        for (const NotebookNote& note : app->snapshot().notebookNotes) {
            if (note.id == id)
                return &note;
        }
        return nullptr;
    }
    // Rounds the scene position to whole pixels because the QTest mouse calls take a QPoint; later
    // code maps these rounded points back when it needs exact local values.
    QPoint scenePoint(QQuickItem* item, QPointF local) const { return item->mapToScene(local).toPoint(); }
    // Sends one key click per character to the window, which delivers it to whatever has focus;
    // the loop stops at the string's terminating zero.
    void typeKeys(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window.get(), *c);
    }
    // The title field stands for the whole dialog: the dialog counts as shown only while that
    // field exists, is visible and still belongs to a window, so a hidden or detached dialog
    // counts as closed.
    bool dialogShown() const
    {
        QQuickItem* field = item("notebook-page-title");
        return field != nullptr && field->isVisible() && field->window() != nullptr;
    }
};

// Each test gets its own empty temporary folder for the notebook and a clock pinned to one moment,
// so times written during the test are predictable.
class NotebookPageSceneTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    Clock::Override clock{[] { return Instant::local(2026, 3, 15, 10); }};
};

TEST_F(NotebookPageSceneTest, ADraggedCardStaysWhereItWasDroppedAfterARestart)
{
    AppData data;
    // The wait below relies on page "a" starting at x 40, and the expected drop point on it
    // starting at y 40.
    data.notebookNotes = {page("a", 40, 40, 1), page("b", 500, 200, 2)};
    writeNotebook(folder.path(), data);
    QPointF dropped;
    {
        ShownNotes shown(folder.path(), wide);
        QQuickItem* card = shown.laidOut("notebook-note-a");
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(shown.item("notes-notebook-page")->isVisible());
        EXPECT_EQ(scene::accessibleName(card), "Page a");
        // An empty list means every control in the scene has an accessible name.
        EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());

        const QPoint from = shown.scenePoint(card, {170, 200});
        QTest::mousePress(shown.window.get(), Qt::LeftButton, Qt::NoModifier, from);
        // Ten steps of (15, 8) add up to (150, 80); the first step alone already passes the
        // seven-pixel drag threshold, and grabbing the window renders a frame so each move is
        // handled before the next.
        for (int i = 1; i <= 10; ++i) {
            QTest::mouseMove(shown.window.get(), from + QPoint(15 * i, 8 * i));
            shown.window->grabWindow();
        }
        // While the button is still held, the controller already reports "a" as the page being
        // dragged.
        EXPECT_EQ(shown.notebook()->draggingId(), "a");
        QTest::mouseRelease(shown.window.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(150, 80));
        // The position is saved after the release, so the test waits for the stored x to leave its
        // starting 40.
        ASSERT_TRUE(shown.waitFor([&] { return shown.stored("a")->x != 40; }));
        dropped = QPointF(shown.stored("a")->x, shown.stored("a")->y);
        // The drop point is the start plus the whole move: (40 + 150, 40 + 80) = (190, 120).
        EXPECT_EQ(dropped, QPointF(190, 120));
        EXPECT_FALSE(shown.dialogShown()); // a drag's release opens nothing
        // Moving a card is not an edit: the stored time stays as written before the run rather
        // than taking the pinned clock's time.
        EXPECT_EQ(shown.stored("a")->updatedAt, Instant::local(2026, 3, 1));
    }
    // A second run over the same folder, reading the notebook back from disk.
    ShownNotes restarted(folder.path(), wide);
    QQuickItem* card = restarted.laidOut("notebook-note-a");
    ASSERT_NE(card, nullptr);
    // (190, 120) lies inside the wide canvas, so the drawn position is the stored one with no
    // clamping.
    EXPECT_EQ(card->position(), dropped);
}

TEST_F(NotebookPageSceneTest, ANewPageKeepsTheDoodleExactlyAsTheMouseDrewIt)
{
    // The folder is empty, so the notebook starts with no pages and the saved page below is the
    // only one.
    ShownNotes shown(folder.path(), wide);
    ASSERT_NE(shown.laidOut("notes-write-page"), nullptr);
    shown.click("notes-new-page");
    ASSERT_TRUE(shown.waitFor([&] { return shown.dialogShown(); }));
    shown.click("notebook-page-title");
    shown.typeKeys("Margins");

    // A click outside the dialog leaves it and what was written.
    QQuickItem* dialogSurface = shown.laidOut("notebook-page-dialog");
    ASSERT_NE(dialogSurface, nullptr);
    // Eight pixels left of the dialog's surface, which puts the click just outside it.
    const QPoint outside = shown.scenePoint(dialogSurface, {-8, 40});
    QTest::mouseClick(shown.window.get(), Qt::LeftButton, Qt::NoModifier, outside);
    // Longer than the dialog's closing fade: a dialog that was closing would be gone by then.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !shown.dialogShown(); }, 600));

    QQuickItem* canvas = shown.laidOut("notebook-doodle-canvas");
    ASSERT_NE(canvas, nullptr);
    // Called before any scene points are taken, so the points below are computed where the canvas
    // sits after it has been revealed.
    scene::reveal(*shown.window, canvas);
    const QList<QPoint> path = {shown.scenePoint(canvas, {20, 30}), shown.scenePoint(canvas, {60, 45}),
                                shown.scenePoint(canvas, {110, 90}), shown.scenePoint(canvas, {140, 100})};
    // The expected stroke is built from the rounded scene points mapped back into the canvas,
    // because that is what the canvas actually receives, not the literal local points above.
    QList<DoodlePoint> delivered;
    for (const QPoint& p : path) {
        const QPointF local = canvas->mapFromScene(QPointF(p));
        delivered.append({local.x(), local.y()});
    }
    // Press, three moves and release make one stroke of four points.
    QTest::mousePress(shown.window.get(), Qt::LeftButton, Qt::NoModifier, path[0]);
    for (qsizetype i = 1; i < path.size(); ++i)
        QTest::mouseMove(shown.window.get(), path[i]);
    QTest::mouseRelease(shown.window.get(), Qt::LeftButton, Qt::NoModifier, path.back());
    // A click without movement adds no stroke.
    QTest::mouseClick(shown.window.get(), Qt::LeftButton, Qt::NoModifier, path[1]);
    EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());

    shown.click("notebook-keep-page");
    ASSERT_TRUE(shown.waitFor([&] { return shown.app->snapshot().notebookNotes.size() == 1; }));
    const NotebookNote saved = shown.app->snapshot().notebookNotes.front();
    EXPECT_EQ(saved.title, "Margins");
    // Exactly one stroke: the single-point click above added none.
    ASSERT_EQ(saved.doodles.size(), 1);
    EXPECT_EQ(saved.doodles[0].points, delivered);
    // With no colour or width chosen, the stroke keeps the dialog's default pen colour and a width
    // of 2.5.
    EXPECT_EQ(saved.doodles[0].color, 0xFF3B2A20u);
    EXPECT_EQ(saved.doodles[0].width, 2.5);
    EXPECT_TRUE(shown.waitFor([&] { return !shown.dialogShown(); }));
    // Keeping the page puts a card on the canvas under its newly made id.
    EXPECT_NE(shown.laidOut("notebook-note-" + saved.id), nullptr);
}

TEST_F(NotebookPageSceneTest, EscapeDiscardsTheDialogAndDeletingAsksFirst)
{
    AppData data;
    data.notebookNotes = {page("a", 40, 40, 1)};
    writeNotebook(folder.path(), data);
    ShownNotes shown(folder.path(), wide);
    ASSERT_NE(shown.laidOut("notebook-note-a"), nullptr);
    // Clicking a card, rather than dragging it, opens that page in the dialog for editing.
    shown.click("notebook-note-a");
    ASSERT_TRUE(shown.waitFor([&] { return shown.dialogShown(); }));
    // The typed key goes into the open dialog, and Escape must throw it away with the dialog.
    shown.typeKeys("X");
    QTest::keyClick(shown.window.get(), Qt::Key_Escape);
    ASSERT_TRUE(shown.waitFor([&] { return !shown.dialogShown(); }));
    EXPECT_EQ(shown.stored("a")->title, "Page a");

    // Deleting first shows a confirmation instead of removing the page.
    shown.click("notebook-delete-a");
    ASSERT_NE(shown.laidOut("notebook-delete-keep"), nullptr);
    EXPECT_EQ(shown.item("notebook-delete-text")->property("text").toString(), "“Page a” will be removed from Notes.");
    shown.click("notebook-delete-keep");
    // The confirmation counts as gone once its keep button is missing, hidden or out of the
    // window.
    ASSERT_TRUE(shown.waitFor([&] {
        QQuickItem* keep = shown.item("notebook-delete-keep");
        return keep == nullptr || !keep->isVisible() || keep->window() == nullptr;
    }));
    ASSERT_NE(shown.stored("a"), nullptr);
    // The second attempt confirms, and only then is the page removed from the store.
    shown.click("notebook-delete-a");
    shown.click("notebook-delete-confirm");
    ASSERT_TRUE(shown.waitFor([&] { return shown.stored("a") == nullptr; }));
}

TEST_F(NotebookPageSceneTest, OnANarrowWindowALongPressCarriesAPageOntoAnother)
{
    AppData data;
    // The y values 0, 1 and 2 give the narrow list's order, which the carry below rewrites.
    data.notebookNotes = {page("first", 0, 0, 1), page("second", 0, 1, 1), page("third", 0, 2, 1)};
    // A blank body with a doodle still previews as an empty page: the snippet depends only on the
    // body text.
    data.notebookNotes[1].body = "   ";
    data.notebookNotes[1].doodles = {DoodleStroke{.points = {{1, 1}, {2, 2}}}};
    writeNotebook(folder.path(), data);
    ShownNotes shown(folder.path(), narrow);
    ASSERT_NE(shown.laidOut("notes-mobile-list"), nullptr);
    QQuickItem* second = shown.laidOut("notes-mobile-drop-second");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(shown.laidOut("notes-mobile-drag-hint-second"), nullptr);
    QQuickItem* snippet = scene::find(second, "notes-mobile-snippet");
    ASSERT_NE(snippet, nullptr);
    EXPECT_EQ(snippet->property("text").toString(), "Empty page");
    EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());

    // The press starts on the first page's drag handle and the release lands on the third page's
    // drop area.
    const QPoint from = scene::centreOf(*shown.window, "notes-mobile-drag-first", timeoutMs);
    const QPoint over = scene::centreOf(*shown.window, "notes-mobile-drop-third", timeoutMs);
    QTest::mousePress(shown.window.get(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::qWait(400); // the hold that lifts the page
    // The feedback item shows that the hold has lifted the first page before any move.
    ASSERT_NE(shown.laidOut("notes-mobile-feedback-first"), nullptr);
    for (int i = 1; i <= 10; ++i) {
        // Ten even steps, each a tenth of the way from the handle to the target, with a frame
        // rendered after each.
        QTest::mouseMove(shown.window.get(), from + (over - from) * i / 10);
        shown.window->grabWindow();
    }
    QTest::mouseRelease(shown.window.get(), Qt::LeftButton, Qt::NoModifier, over);
    // Dropping the first page on the third rewrites y in the new order: second 0, third 1, first
    // 2.
    ASSERT_TRUE(shown.waitFor([&] { return shown.stored("first")->y == 2; }));
    EXPECT_EQ(shown.stored("second")->y, 0);
    EXPECT_EQ(shown.stored("third")->y, 1);
    EXPECT_EQ(shown.notebook()->mobilePages()->ids(), QStringList({"second", "third", "first"}));
    // The release after a carry opens nothing.
    shown.window->grabWindow();
    EXPECT_FALSE(shown.dialogShown());

    // After a carry, a plain click on a preview still opens that page.
    shown.click("notebook-mobile-preview-third");
    ASSERT_TRUE(shown.waitFor([&] { return shown.dialogShown(); }));
    QQuickItem* detail = shown.laidOut("notebook-mobile-detail");
    ASSERT_NE(detail, nullptr);
    // On the narrow window the page detail fills the whole window from its top-left corner.
    EXPECT_EQ(detail->mapToScene(QPointF(0, 0)), QPointF(0, 0));
    EXPECT_EQ(detail->size(), QSizeF(narrow));
}

// Runs the same test on each window size given at the instantiation below.
class NotebookNewPagesSceneTest : public ::testing::TestWithParam<QSize> {
protected:
    QTemporaryDir folder;
    Clock::Override clock{[] { return Instant::local(2026, 3, 15, 10); }};
};

// "New page" and "Keep page" twice on an empty notebook: two cards, both in
// sight, neither lying wholly over the other.
TEST_P(NotebookNewPagesSceneTest, TwoNewPagesAreBothInSight)
{
    // The wide window shows pages as cards on a canvas; the narrow one shows them as previews in a
    // list.
    const bool onCanvas = GetParam() == wide;
    ShownNotes shown(folder.path(), GetParam());
    for (int made = 1; made <= 2; ++made) {
        // A minute apart, as a person makes them.
        const Clock::Override clock{[made] { return Instant::local(2026, 3, 15, 10, made); }};
        shown.click("notes-new-page");
        ASSERT_TRUE(shown.waitFor([&] { return shown.dialogShown(); }));
        shown.click("notebook-keep-page");
        // Both conditions are needed: the next click must not land while the dialog is still
        // closing.
        ASSERT_TRUE(shown.waitFor([&] { return shown.notebook()->count() == made && !shown.dialogShown(); }));
    }

    QQuickItem* area = shown.laidOut(onCanvas ? "notes-canvas" : "notes-mobile-list");
    ASSERT_NE(area, nullptr);
    // The area and every card are compared in scene coordinates, so nesting inside the scene does
    // not matter.
    const QRectF areaRect = area->mapRectToScene(area->boundingRect());
    QList<QRectF> drawn;
    for (const NotebookNote& made : shown.app->snapshot().notebookNotes) {
        QQuickItem* card = shown.laidOut((onCanvas ? "notebook-note-" : "notebook-mobile-preview-") + made.id);
        ASSERT_NE(card, nullptr) << made.id.toStdString();
        drawn.append(card->mapRectToScene(card->boundingRect()));
        EXPECT_TRUE(areaRect.contains(drawn.back())) << made.id.toStdString();
    }
    ASSERT_EQ(drawn.size(), 2);
    // Partial overlap is allowed; the test only forbids one card lying wholly over the other.
    EXPECT_FALSE(drawn[0].contains(drawn[1]) || drawn[1].contains(drawn[0]));
}

// Gives each window size a readable name in the test output.
INSTANTIATE_TEST_SUITE_P(Windows, NotebookNewPagesSceneTest, ::testing::Values(wide, narrow),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return info.param == wide ? "Wide1280x720" : "Narrow600x900";
                         });

} // namespace
