#include "scene_test.h"
#include "ui/board/stickyboard_controller.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <map>

using namespace varn;

namespace {

constexpr int timeoutMs = varn::test::sceneTimeoutMs;

using varn::test::notebookWith;
using varn::test::stickyNote;

// `count` notes in the three lanes in turn, never placed by hand: each lane stacks its own.
QList<StickyNote> longBoard(int count)
{
    QList<StickyNote> notes;
    for (int i = 0; i < count; ++i)
        notes.append(stickyNote(QStringLiteral("n%1").arg(i), static_cast<NoteStatus>(i % 3), 0, 0));
    return notes;
}

// The desktop board on a 1280 × 720 window, driven with the mouse.
class StickyboardSceneTest : public varn::test::SceneTest {
protected:
    // The clipboard is the system's: nothing copied by an earlier test may paste here.
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    // Every card item on the board by its key, with where it is drawn.
    std::map<QQuickItem*, QPointF> cards()
    {
        std::map<QQuickItem*, QPointF> found;
        collectCards(window.contentItem(), found);
        return found;
    }

    static void collectCards(QQuickItem* from, std::map<QQuickItem*, QPointF>& found)
    {
        if (from->objectName().startsWith(QLatin1String("sticky-note-")) && from->property("noteId").isValid())
            found.emplace(from, from->position());
        for (QQuickItem* child : from->childItems())
            collectCards(child, found);
    }

    // Presses at `from`, moves to `to` in small steps with a frame drawn between, and
    // leaves the button down.
    void pressAndCarry(QPoint from, QPoint to, int steps = 12)
    {
        QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(&window, from + (to - from) * i / steps);
            window.grabWindow();
        }
    }

    // Types into whatever has the keyboard focus.
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&window, *c);
    }
};

} // namespace

TEST_F(StickyboardSceneTest, DraggingACardFromToDoToDoingSavesItsNewStatus)
{
    show(notebookWith({stickyNote("a", NoteStatus::todo, 100, 120), stickyNote("b", NoteStatus::todo, 100, 420)}),
         QSize(1280, 720));
    const QPoint from = centreOf("sticky-note-a");
    const QPoint doing = centreOf("v3-lane-doing");
    ASSERT_FALSE(from.isNull());
    const std::map<QQuickItem*, QPointF> before = cards();
    ASSERT_EQ(before.size(), 2);

    pressAndCarry(from, QPoint(doing.x(), from.y()));
    // Mid-drag: the same card items, and only the dragged one has moved.
    const std::map<QQuickItem*, QPointF> during = cards();
    ASSERT_EQ(during.size(), before.size());
    int moved = 0;
    for (const auto& [card, position] : before) {
        ASSERT_TRUE(during.count(card)) << "a card was rebuilt";
        if (during.at(card) != position) {
            ++moved;
            EXPECT_EQ(card->objectName(), "sticky-note-a");
            EXPECT_GT(card->scale(), 1.0);
        }
    }
    EXPECT_EQ(moved, 1);
    QQuickItem* dragged = item("sticky-note-a");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dragged->scale() == StickyboardController::draggedScale(); }, timeoutMs));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(doing.x(), from.y()));

    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed("a")->status == NoteStatus::doing; }, timeoutMs));
    EXPECT_EQ(noteNamed("b")->status, NoteStatus::todo);
    EXPECT_EQ(storedNotes(), app->snapshot().notes);
}

TEST_F(StickyboardSceneTest, DroppingACardInTheBasketArchivesIt)
{
    show(notebookWith({stickyNote("a", NoteStatus::done, 900, 60)}), QSize(1280, 720));
    QQuickItem* basket = laidOut("stickyboard-archive-basket");
    ASSERT_NE(basket, nullptr);
    const QPoint from = centreOf("sticky-note-a");
    // The right end of the basket, scrolled into view by dragging down past it.
    const QPoint target = basket->mapToScene(QPointF(basket->width() - 60, basket->height() / 2)).toPoint();
    pressAndCarry(from, target);
    EXPECT_TRUE(basket->property("highlighted").toBool());
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, target);

    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed("a")->archived; }, timeoutMs));
    EXPECT_EQ(controller()->property("snackMessage").toString(), "Moved to the archive basket.");
    EXPECT_FALSE(basket->property("highlighted").toBool());
    EXPECT_EQ(storedNotes(), app->snapshot().notes);
}

TEST_F(StickyboardSceneTest, ABoardOfYearsBuildsOnlyTheCardsOnScreenAndDragsAnyOfThem)
{
    show(notebookWith(longBoard(5000)), QSize(1280, 720));
    ASSERT_NE(laidOut("sticky-note-n0"), nullptr);
    EXPECT_LT(cards().size(), 60);

    // Far down the board: other cards, still only a screenful of items.
    QQuickItem* scroller = item("stickyboard-reference-composition");
    ASSERT_NE(scroller, nullptr);
    scroller->setProperty("contentY", 250'000);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            window.grabWindow();
            return item("sticky-note-n0") == nullptr && !cards().empty();
        },
        timeoutMs));
    const std::map<QQuickItem*, QPointF> before = cards();
    EXPECT_LT(before.size(), 60);

    // A To Do card in the middle of the window, carried into Doing.
    QString id;
    for (const auto& [card, position] : before) {
        const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        const QString noteId = card->property("noteId").toString();
        if (noteNamed(noteId)->status == NoteStatus::todo && centre.y() > 250 && centre.y() < 500)
            id = noteId;
    }
    ASSERT_FALSE(id.isEmpty());
    const QPoint from = centreOf("sticky-note-" + id);
    const QPoint to(centreOf("v3-lane-doing").x(), from.y());
    pressAndCarry(from, to, 20);
    const std::map<QQuickItem*, QPointF> during = cards();
    int moved = 0;
    for (const auto& [card, position] : before) {
        ASSERT_TRUE(during.count(card)) << "a card was rebuilt";
        moved += during.at(card) != position ? 1 : 0;
    }
    EXPECT_EQ(during.size(), before.size());
    EXPECT_EQ(moved, 1);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(QTest::qWaitFor([&] { return noteNamed(id)->status == NoteStatus::doing; }, timeoutMs));
    EXPECT_EQ(storedNotes(), app->snapshot().notes);
}

TEST_F(StickyboardSceneTest, TheKeyboardReachesCardsAnywhereOnABoardOfYears)
{
    show(notebookWith(longBoard(5000)), QSize(1280, 720));
    QQuickItem* focus = laidOut("v3-stickyboard-focus");
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasActiveFocus(); }, timeoutMs));
    QQuickItem* scroller = item("stickyboard-reference-composition");
    const QRectF visible = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));

    // Up from no selection: the last card drawn, at the bottom of Done, then the one above it.
    QTest::keyClick(&window, Qt::Key_Up);
    QTest::keyClick(&window, Qt::Key_Up);
    QObject* board = controller()->property("board").value<QObject*>();
    ASSERT_EQ(board->property("selectedNoteId").toString(), "n4994");
    QQuickItem* card = laidOut("sticky-note-n4994");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(visible.contains(card->mapRectToScene(QRectF(0, 0, card->width(), card->height()))));
    EXPECT_LT(cards().size(), 60);

    QTest::keyClick(&window, Qt::Key_Return);
    QQuickItem* text = laidOut("task-editor-text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), "Note n4994");
}

TEST_F(StickyboardSceneTest, KeyboardAndMenuActOnTheSelectedCard)
{
    show(notebookWith({stickyNote("a", NoteStatus::todo, 100, 120)}), QSize(1280, 720));
    // A secondary click selects the card and opens its menu.
    click("sticky-note-a", Qt::RightButton);
    ASSERT_NE(laidOut("sticky-menu-duplicate"), nullptr);
    EXPECT_FALSE(item("sticky-menu-paste")->isEnabled());
    EXPECT_EQ(item("sticky-menu-status")->property("text").toString(), "Clipboard empty");
    EXPECT_EQ(item("sticky-menu-duplicate")->property("hint").toString(), "Ctrl+D");
    EXPECT_EQ(item("sticky-menu-edit")->property("hint").toString(), "");
    // The entries stand in the menu's order, 48 apart, with the 16-high divider between Paste and Edit.
    const auto top = [&](const char* key) { return item(QStringLiteral("sticky-menu-") + key)->mapToScene({}).y(); };
    const char* order[] = {"duplicate", "copy", "cut", "paste", "edit", "archive", "status"};
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_DOUBLE_EQ(top(order[i]) - top(order[i - 1]), i == 4 ? 64 : 48) << order[i];
    click("sticky-menu-duplicate");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().notes.size() == 2; }, timeoutMs));

    // The copy is selected; Control+C then Control+V make a third note.
    const QString copyId = app->snapshot().notes.at(1).id;
    // The board has the keys again once the menu is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("v3-stickyboard-focus")->hasActiveFocus(); }, timeoutMs));
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().notes.size() == 3; }, timeoutMs));
    EXPECT_EQ(controller()->property("snackMessage").toString(), "Pasted note onto the board.");
    EXPECT_NE(app->snapshot().notes.at(2).id, copyId);
    EXPECT_EQ(storedNotes(), app->snapshot().notes);
}

TEST_F(StickyboardSceneTest, TheKeyboardAloneSelectsAndOpensACard)
{
    show(notebookWith({stickyNote("a", NoteStatus::todo, 100, 120), stickyNote("b", NoteStatus::doing, 500, 120)}),
         QSize(1280, 720));
    QQuickItem* focus = laidOut("v3-stickyboard-focus");
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasActiveFocus(); }, timeoutMs));
    QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Right);
    QObject* board = controller()->property("board").value<QObject*>();
    EXPECT_EQ(board->property("selectedNoteId").toString(), "b");
    QTest::keyClick(&window, Qt::Key_Return);
    QQuickItem* text = laidOut("task-editor-text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->property("text").toString(), "Note b");
}

TEST_F(StickyboardSceneTest, CardsFieldsAndControlsHaveAccessibleNames)
{
    StickyNote blank = stickyNote("blank", NoteStatus::doing, 500, 120);
    blank.text = QStringLiteral("  ");
    StickyNote stepped = stickyNote("a", NoteStatus::todo, 100, 120, {{"s1", "Buy soil", false}});
    stepped.text = QStringLiteral("Plant\ntomatoes");
    show(notebookWith({stepped, blank}), QSize(1280, 720));
    ASSERT_NE(laidOut("sticky-note-blank"), nullptr);
    EXPECT_EQ(accessibleName("sticky-note-a"), "Plant tomatoes");
    EXPECT_EQ(accessibleName("sticky-note-blank"), "Empty note");
    EXPECT_EQ(accessibleName("sticky-note-step-a-s1"), "Buy soil");
    EXPECT_EQ(unnamedControls(), QStringList());

    click("sticky-note-a");
    ASSERT_NE(laidOut("task-editor-step-field-0"), nullptr);
    EXPECT_EQ(accessibleName("task-editor-text"), "What wants a place on the board?");
    EXPECT_EQ(accessibleName("task-editor-step-field-0"), "Step 1");
    EXPECT_EQ(unnamedControls(), QStringList());
}

TEST_F(StickyboardSceneTest, NewNoteFromTheEditorLandsInToDo)
{
    show(notebookWith({}), QSize(1280, 720));
    click("v3-new-note");
    QQuickItem* text = laidOut("task-editor-text");
    ASSERT_NE(text, nullptr);
    // The dialog puts the cursor in the text once it has opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasActiveFocus(); }, timeoutMs));
    EXPECT_FALSE(shown("archive-task-action")); // no "Done" for a new note
    type("Plant tomatoes");
    click("task-editor-emoji-2");
    click("task-editor-add-step");
    // The new row takes the cursor.
    QQuickItem* step = laidOut("task-editor-step-field-0");
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return step->hasActiveFocus(); }, timeoutMs));
    type("Buy seeds");
    click("task-editor-save");

    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().notes.size() == 1; }, timeoutMs));
    const StickyNote saved = app->snapshot().notes.first();
    EXPECT_EQ(saved.text, "Plant tomatoes");
    EXPECT_EQ(saved.emoji, QStringLiteral("💡"));
    ASSERT_EQ(saved.steps.size(), 1);
    EXPECT_EQ(saved.steps.first().text, "Buy seeds");
    EXPECT_EQ(saved.status, NoteStatus::todo);
    ASSERT_NE(laidOut("sticky-note-" + saved.id), nullptr);
    ASSERT_NE(laidOut("sticky-note-step-" + saved.id + "-" + saved.steps.first().id), nullptr);

    // Ticking the step on the card, once the dialog is gone, saves it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("v3-stickyboard-focus")->hasActiveFocus(); }, timeoutMs));
    QQuickItem* card = item("sticky-note-" + saved.id);
    click("sticky-note-step-" + saved.id + "-" + saved.steps.first().id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().notes.first().steps.first().completed; }, timeoutMs));
    // The card shows the tick in place: the same card item, redrawn.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return item("sticky-note-step-" + saved.id + "-" + saved.steps.first().id)->property("completed").toBool();
        },
        timeoutMs));
    EXPECT_EQ(item("sticky-note-" + saved.id), card);
    EXPECT_EQ(storedNotes(), app->snapshot().notes);
}
