/*
 * Tests a long-press drag controller, a mobile board state built on it, and a mobile list drag
 * controller, together with the pure helpers they expose. Each fixture hands its controller a
 * FakeHoldTimer that shares a Record with the test. The test can then read the hold delay that was
 * asked for and end the hold by calling the stored callback itself. The controller tests cover
 * arming, lifting, moving, finishing and filtering by pointer. The state tests place a real QML
 * ListView and card items in a QQuickWindow, then check hit tests, carries, taps and auto-scroll
 * against coordinates worked out from those items.
 */
#include "ui/board/mobile_stickyboard_model.h"
#include "ui/board/mobile_stickyboard_state.h"
#include "ui/kit/long_press_drag_controller.h"
#include "ui/kit/mobile_list_drag_controller.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <memory>

using namespace varn;
using namespace std::chrono_literals;

namespace varn {
// Lets gtest print a LongPressDragResult as {itemId, target} in failure messages; it must sit in
// namespace varn so argument-dependent lookup finds it.
void PrintTo(const LongPressDragResult& result, std::ostream* out)
{
    *out << "{" << result.itemId.toStdString() << ", " << result.target.toStdString() << "}";
}
} // namespace varn

namespace {

// A hold timer the test fires by hand. It keeps the last callback it was
// given even after a cancel, so a test can play a late timer.
class FakeHoldTimer final : public HoldTimer {
public:
    // Shared by the fake and the fixture, so the test can still see it after the controller takes
    // ownership of the fake through a unique_ptr.
    struct Record {
        std::function<void()> pending;
        std::function<void()> lastStarted;
        std::chrono::milliseconds delay{0};
    };

    explicit FakeHoldTimer(std::shared_ptr<Record> record) : record_(std::move(record)) {}
    void start(std::chrono::milliseconds delay, std::function<void()> fired) override
    {
        // Copied before the move on the next line, so pending and lastStarted both hold the
        // callback.
        record_->pending = fired;
        record_->lastStarted = std::move(fired);
        record_->delay = delay;
    }
    // Only pending is dropped; lastStarted survives so ALateTimerDoesNothing can still call it.
    void cancel() override { record_->pending = nullptr; }

private:
    std::shared_ptr<Record> record_;
};

// Counts the lift callbacks passed to arm and the haptic pulses set in SetUp.
struct Fired {
    int lifts = 0;
    int pulses = 0;
};

class DragControllerTest : public ::testing::Test {
public:
    std::shared_ptr<FakeHoldTimer::Record> timer = std::make_shared<FakeHoldTimer::Record>();
    // Declared after timer so the shared record exists when the fake is built; member order
    // matters here.
    LongPressDragController drag{std::make_unique<FakeHoldTimer>(timer)};
    Fired fired;
    // Targets by height: above 100 "todo", above 200 "doing", else none.
    QString sectionFor(QPointF point) const
    {
        if (point.y() < 100)
            return QStringLiteral("todo");
        if (point.y() < 200)
            return QStringLiteral("doing");
        return {};
    }

    void SetUp() override
    {
        // Both hooks are installed before any arm, so every lift can pulse and every move can look
        // up a section.
        drag.setTargetLocator([this](QPointF point) { return sectionFor(point); });
        drag.setHapticPulse([this] { ++fired.pulses; });
    }

    void arm(int pointer, const QString& noteId, QPointF start = {50, 50})
    {
        // Passes start, grab offset {10, 12}, the lift callback, the pointer, the note and card
        // size {300, 120}; the first test reads these back from the getters.
        drag.arm(start, {10, 12}, [this] { ++fired.lifts; }, pointer, noteId, {300, 120});
    }

    void fireTimer()
    {
        ASSERT_TRUE(timer->pending) << "no hold timer is running";
        // Clears pending before the call, so a timer the callback starts again is not wiped out
        // afterwards.
        auto pending = std::exchange(timer->pending, nullptr);
        pending();
    }
};

// Arming asks for a 320 ms hold and emits changed once; the lift emits it a second time; finish
// returns the note and the hovered section, then resets every field.
TEST_F(DragControllerTest, TheHoldLiftsTheSamePointerOnTheSameNote)
{
    QSignalSpy changed(&drag, &LongPressDragController::changed);
    arm(7, "n1");
    EXPECT_EQ(timer->delay, 320ms);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(drag.armed());
    EXPECT_FALSE(drag.lifted());
    EXPECT_EQ(drag.pressedItemId(), "n1");
    EXPECT_EQ(drag.startPosition(), QPointF(50, 50));
    EXPECT_EQ(drag.currentPosition(), QPointF(50, 50));
    EXPECT_EQ(drag.grabOffset(), QPointF(10, 12));
    EXPECT_EQ(drag.cardSize(), QSizeF(300, 120));

    fireTimer();
    EXPECT_TRUE(drag.lifted());
    EXPECT_EQ(fired.lifts, 1);
    EXPECT_EQ(fired.pulses, 1);
    EXPECT_EQ(changed.count(), 2);

    // y 150 lies in "doing", so that becomes the result's target.
    drag.move({60, 150}, 7);
    const auto result = drag.finish(7);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (LongPressDragResult{"n1", "doing"}));
    EXPECT_FALSE(drag.armed());
    EXPECT_FALSE(drag.lifted());
    EXPECT_EQ(drag.pressedItemId(), "");
    EXPECT_EQ(drag.cardSize(), QSizeF(0, 0));
    EXPECT_EQ(drag.hoveredTarget(), "");
    EXPECT_FALSE(timer->pending);
}

// finish before the timer fires gives nullopt and cancels the pending hold.
TEST_F(DragControllerTest, AReleaseBeforeTheHoldEndsGivesNoResult)
{
    arm(1, "n1");
    // 300 ms: the timer has not fired yet.
    EXPECT_EQ(drag.finish(1), std::nullopt);
    EXPECT_FALSE(drag.armed());
    EXPECT_FALSE(timer->pending) << "the release cancels the hold";
    EXPECT_EQ(fired.lifts, 0);
    EXPECT_EQ(fired.pulses, 0);
}

// y 250 finds no section, yet a lifted carry still yields a result with an empty target.
TEST_F(DragControllerTest, AReleaseOverNoSectionGivesTheNoteWithoutASection)
{
    arm(1, "n1");
    fireTimer();
    drag.move({60, 250}, 1);
    EXPECT_EQ(drag.finish(1), (LongPressDragResult{"n1", ""}));
}

// Moves and finishes from pointer 2 change no position, count or signal while pointer 1 holds the
// note.
TEST_F(DragControllerTest, AnotherPointerIsIgnoredByMoveAndFinish)
{
    arm(1, "n1");
    fireTimer();
    QSignalSpy moves(&drag, &LongPressDragController::moveCountChanged);
    QSignalSpy changed(&drag, &LongPressDragController::changed);

    drag.move({60, 150}, 2);
    EXPECT_EQ(drag.currentPosition(), QPointF(50, 50));
    EXPECT_EQ(drag.moveCount(), 0);
    EXPECT_EQ(drag.finish(2), std::nullopt);
    EXPECT_TRUE(drag.armed()) << "another pointer's release clears nothing";
    EXPECT_TRUE(drag.lifted());
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(changed.count(), 0);

    // The other pointer's move looked for no section.
    EXPECT_EQ(drag.finish(1), (LongPressDragResult{"n1", ""}));
}

// Each case captures the hold callback, changes the controller, and then calls the stale callback,
// which must neither lift nor notify.
TEST_F(DragControllerTest, ALateTimerDoesNothing)
{
    struct Case {
        const char* name;
        std::function<void(DragControllerTest&)> after;
        bool stillArmed;
    };
    const Case cases[] = {
        {"cleared", [](DragControllerTest& t) { t.drag.clear(); }, false},
        {"finished", [](DragControllerTest& t) { t.drag.finish(1); }, false},
        {"re-armed by another pointer", [](DragControllerTest& t) { t.arm(2, "n1"); }, true},
        {"re-armed on another note", [](DragControllerTest& t) { t.arm(1, "n2"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared across the loop, so the controller and the counters are reset for
        // every case.
        drag.clear();
        fired = {};
        arm(1, "n1");
        const auto late = timer->lastStarted;
        c.after(*this);
        // The spy is made after c.after, so it counts only what the late callback emits.
        QSignalSpy changed(&drag, &LongPressDragController::changed);
        late();
        EXPECT_FALSE(drag.lifted());
        EXPECT_EQ(drag.armed(), c.stillArmed);
        EXPECT_EQ(fired.lifts, 0);
        EXPECT_EQ(fired.pulses, 0);
        EXPECT_EQ(changed.count(), 0);
    }
}

// moveCount rises on every move by the active pointer, but changed fires only when the hovered
// section differs from the last one.
TEST_F(DragControllerTest, MovesCountSeparatelyAndOnlyAChangedSectionNotifies)
{
    arm(1, "n1");
    QSignalSpy moves(&drag, &LongPressDragController::moveCountChanged);
    QSignalSpy changed(&drag, &LongPressDragController::changed);

    // Before the lift no section is looked at.
    drag.move({52, 150}, 1);
    EXPECT_EQ(drag.hoveredTarget(), "");
    EXPECT_EQ(changed.count(), 0);
    fireTimer();
    // Drops the change emitted by the lift so the steps below count from zero.
    changed.clear();

    const struct {
        QPointF position;
        QString hovered;
        int changes;
    } steps[] = {
        {{52, 150}, "doing", 1}, {{52, 160}, "doing", 1}, {{52, 40}, "todo", 2},
        {{52, 30}, "todo", 2},   {{52, 260}, "", 3},
    };
    for (const auto& step : steps) {
        drag.move(step.position, 1);
        EXPECT_EQ(drag.currentPosition(), step.position);
        EXPECT_EQ(drag.hoveredTarget(), step.hovered);
        EXPECT_EQ(changed.count(), step.changes);
    }
    // Six moves: the one before the lift plus the five steps.
    EXPECT_EQ(moves.count(), 6);
    EXPECT_EQ(drag.moveCount(), 6);
}

// The page's rules over real items in a scene: a list of rows as the board
// draws them, and card items standing where their rows would show them.
class MobileStateTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeHoldTimer::Record> timer = std::make_shared<FakeHoldTimer::Record>();
    // Declared before window and list so the QML engine outlives the list it created.
    QQmlEngine engine;
    QQuickWindow window;
    MobileStickyboardModel model;
    MobileStickyboardState* state = nullptr;
    std::unique_ptr<QObject> listObject;
    QQuickItem* list = nullptr;
    QHash<QString, QQuickItem*> cards;

    void SetUp() override
    {
        // Gets window.contentItem() as its parent; the fixture keeps only a raw pointer.
        state = new MobileStickyboardState(std::make_unique<FakeHoldTimer>(timer), window.contentItem());
        // With the state at scene y 100, a card at local y 40 lies at scene y 140, as liftA
        // assumes.
        state->setPosition({0, 100});
        state->setSize({400, 600});
        // Section boxes from the top of the state: 0–200, 212–412, 424–624; the
        // closing rows hold the gaps. The content is 630 high.
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
ListView {
    width: 400
    height: 600
    model: [["todo", 40, 40], ["todo", 68, 68], ["todo", 68, 68], ["todo", 36, 24],
            ["doing", 40, 40], ["doing", 68, 68], ["doing", 104, 92],
            ["done", 40, 40], ["done", 88, 88], ["done", 78, 72]]
    delegate: Item {
        required property var modelData
        readonly property string status: modelData[0]
        readonly property real boxHeight: modelData[2]
        width: 400
        height: modelData[1]
    }
})",
                          QUrl());
        // Created without a parent; listObject owns the list.
        listObject.reset(component.create());
        // An ASSERT here ends SetUp and prints the QML error.
        ASSERT_NE(listObject, nullptr) << component.errorString().toStdString();
        list = qobject_cast<QQuickItem*>(listObject.get());
        // Parented under the state, so list rows map to the scene through the state's y of 100.
        list->setParentItem(state);
        state->setList(list);
        state->setModel(&model);
        setNotes({{"a", "todo"}, {"b", "todo"}, {"c", "doing"}});
        // Local rects: a ends at scene 10,140, b at 10,208, c at 10,352.
        cards["a"] = item(state, {10, 40, 380, 60});
        cards["b"] = item(state, {10, 108, 380, 60});
        cards["c"] = item(state, {10, 252, 380, 60});
        for (auto it = cards.cbegin(); it != cards.cend(); ++it)
            state->registerCard(it.key(), it.value());
    }

    // Places a new item under parent using a rect given in the parent's coordinates.
    static QQuickItem* item(QQuickItem* parent, QRectF rect)
    {
        auto* created = new QQuickItem(parent);
        created->setPosition(rect.topLeft());
        created->setSize(rect.size());
        return created;
    }

    void setNotes(const QList<std::pair<QString, QString>>& notes)
    {
        QList<StickyNote> list;
        for (const auto& [id, status] : notes) {
            StickyNote note;
            note.id = id;
            note.text = "Note " + id;
            // value() needs the status text to match a NoteStatus name.
            note.status = enumNamed<NoteStatus>(status).value();
            list.append(note);
        }
        model.setNotes(list);
    }

    void scrollTo(double contentY)
    {
        list->setProperty("contentY", contentY);
        // forceLayout makes the rows take their new positions before the next sectionAt hit test.
        QMetaObject::invokeMethod(list, "forceLayout");
    }

    void fireTimer()
    {
        ASSERT_TRUE(timer->pending) << "no hold timer is running";
        auto pending = std::exchange(timer->pending, nullptr);
        pending();
    }

    // Holds card `a` (scene 10,140 … 390,200) with pointer 1 until it lifts.
    void liftA()
    {
        // Scene 30,150 lies inside card a, 20 right of and 10 below its top-left corner.
        state->pointerPressed({30, 150}, 1);
        fireTimer();
        ASSERT_TRUE(state->lifted());
    }
};

// The left and top edges are inside and the right and bottom edges are outside: 390 = 10+380 and
// 200 = 140+60 both miss a.
TEST_F(MobileStateTest, CardAtIncludesTheLeftAndTopEdgesOnly)
{
    // Card a lies at scene (10, 140) with size 380 × 60.
    const struct {
        QPointF point;
        std::optional<QString> card;
    } cases[] = {
        {{10, 140}, "a"},           {{389.9, 199.9}, "a"},      {{390, 150}, std::nullopt},
        {{100, 200}, std::nullopt}, {{9.9, 150}, std::nullopt}, {{100, 139.9}, std::nullopt},
        {{100, 208}, "b"},          {{100, 352}, "c"},          {{5, 5}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(state->cardAt(c.point), c.card) << c.point.x() << "," << c.point.y();
}

// Overlaps are settled by note order in the model rather than by registration; hidden or deleted
// cards and cards whose note is gone are skipped.
TEST_F(MobileStateTest, CardAtTakesTheFirstNoteInOrderAndSkipsCardsNotLaidOut)
{
    // Card b moved over card a: a comes first in the notes.
    cards["b"]->setPosition({10, 40});
    EXPECT_EQ(state->cardAt({50, 150}), "a");
    setNotes({{"b", "todo"}, {"a", "todo"}, {"c", "doing"}});
    EXPECT_EQ(state->cardAt({50, 150}), "b");

    cards["b"]->setVisible(false);
    EXPECT_EQ(state->cardAt({50, 150}), "a");
    delete cards.take("a");
    EXPECT_EQ(state->cardAt({50, 150}), std::nullopt);
    // A card whose note is no longer on the board is not found.
    setNotes({{"a", "todo"}, {"b", "todo"}});
    EXPECT_EQ(state->cardAt({50, 352}), std::nullopt);
}

// At contentY 0 the boxes lie at scene 100–300, 312–512 and 524–724; bottom and right edges are
// outside, so 724 and x 400 miss.
TEST_F(MobileStateTest, SectionAtTakesTheRowUnderThePointAndTheSameEdgeRule)
{
    const struct {
        double contentY;
        QPointF point;
        std::optional<NoteStatus> section;
    } cases[] = {
        {0, {0, 100}, NoteStatus::todo},
        {0, {399.9, 299.9}, NoteStatus::todo},
        {0, {400, 150}, std::nullopt},
        {0, {50, 300}, std::nullopt}, // the gap between two boxes
        {0, {50, 312}, NoteStatus::doing},
        {0, {50, 511.9}, NoteStatus::doing},
        {0, {50, 524}, NoteStatus::done},
        {0, {50, 724}, std::nullopt},
        {0, {-0.1, 150}, std::nullopt},
        // Scrolled by 30, every box is 30 higher on screen.
        {30, {50, 282}, NoteStatus::doing},
        {30, {50, 281.9}, std::nullopt},
        {30, {50, 100}, NoteStatus::todo},
    };
    for (const auto& c : cases) {
        scrollTo(c.contentY);
        EXPECT_EQ(state->sectionAt(c.point), c.section) << c.contentY << ": " << c.point.x() << "," << c.point.y();
    }
    // globalRect gives the item's scene rect: card c at local 252 plus the state's 100 gives 352.
    EXPECT_EQ(MobileStickyboardState::globalRect(cards["c"]), QRectF(10, 352, 380, 60));
    EXPECT_EQ(MobileStickyboardState::globalRect(nullptr), std::nullopt);
}

// Registering an item under a new id moves it to that id, and unregistering an old item leaves a
// newer registration for the same note alone.
TEST_F(MobileStateTest, ACardItemStandsOnlyForTheNoteItWasLastRegisteredFor)
{
    setNotes({{"a", "todo"}, {"b", "todo"}, {"c", "doing"}, {"d", "doing"}});
    // The list gives a's item to note d.
    state->registerCard("d", cards["a"]);
    EXPECT_EQ(state->cardAt({30, 150}), "d");

    // A new item for a; the old one going away later does not take a's entry with it.
    QQuickItem* again = item(state, {10, 500, 380, 60});
    state->registerCard("a", again);
    state->unregisterCard(cards["a"]);
    EXPECT_EQ(state->cardAt({30, 150}), std::nullopt);
    EXPECT_EQ(state->cardAt({30, 610}), "a");
    state->unregisterCard(again);
    EXPECT_EQ(state->cardAt({30, 610}), std::nullopt);
}

TEST_F(MobileStateTest, APressArmsWithTheGrabOffsetAndCardSize)
{
    state->pointerPressed({30, 150}, 4);
    auto* drag = state->drag();
    EXPECT_EQ(drag->activePointer(), 4);
    EXPECT_EQ(drag->pressedItemId(), "a");
    // The grab offset is the press minus the card's scene corner: (30-10, 150-140) = (20, 10).
    EXPECT_EQ(drag->grabOffset(), QPointF(20, 10));
    EXPECT_EQ(drag->cardSize(), QSizeF(380, 60));
    EXPECT_EQ(state->pressedItemId(), "a");

    // A press beside every card leaves the controller idle.
    state->pointerPressed({5, 150}, 5);
    EXPECT_TRUE(drag->armed()) << "a press on no card changes nothing";
    EXPECT_EQ(drag->activePointer(), 4);
}

// Moves by the pressing pointer measure straight-line distance from the press: (9, 9) is about
// 12.73, over 12, so it cancels, while exactly 12 keeps the arm.
TEST_F(MobileStateTest, MovingMoreThanTwelveBeforeTheLiftCancelsTheCarry)
{
    const struct {
        QPointF to;
        int pointer;
        bool stillArmed;
    } cases[] = {
        {{30, 162}, 1, true},  // exactly 12
        {{42, 150}, 1, true},  // exactly 12 sideways
        {{30, 163}, 1, false}, // 13
        {{39, 159}, 1, false}, // 12.7 diagonally
        {{300, 400}, 2, true}, // another finger far away
    };
    for (const auto& c : cases) {
        state->pointerPressed({30, 150}, 1);
        const auto hold = timer->lastStarted;
        state->pointerMoved(c.to, c.pointer);
        EXPECT_EQ(state->drag()->armed(), c.stillArmed) << c.to.x() << "," << c.to.y();
        // Calling the captured hold after a cancel must not lift, so lifted matches stillArmed.
        hold();
        EXPECT_EQ(state->lifted(), c.stillArmed);
        // Resets the controller between cases.
        state->pointerCancelled();
    }
}

TEST_F(MobileStateTest, CarryingACardOntoAnotherSectionMovesItAndSwallowsTheTap)
{
    QSignalSpy moved(state, &MobileStickyboardState::moveNoteRequested);
    QSignalSpy opened(state, &MobileStickyboardState::openNoteRequested);
    liftA();
    ASSERT_TRUE(state->floating());
    EXPECT_EQ(state->floatingNote().id, "a");
    EXPECT_EQ(state->floatingWidth(), 380);

    state->pointerMoved({60, 400}, 1);
    EXPECT_EQ(state->hoveredTarget(), "doing");
    // The floating card sits at the pointer minus the grab offset: (60-20, 400-10) = (40, 390); y
    // 400 lies in the doing box 312–512.
    EXPECT_EQ(state->floatingPosition(), QPointF(40, 390));
    state->pointerReleased(1);

    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toString(), "a");
    EXPECT_EQ(moved.at(0).at(1).toString(), "doing");
    EXPECT_FALSE(state->floating());
    EXPECT_EQ(state->hoveredTarget(), "");

    // The tap the release produces is not an open; the next one is.
    state->tapCard("a");
    EXPECT_EQ(opened.count(), 0);
    state->tapCard("a");
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(MobileStateTest, ReleasesThatChangeNothing)
{
    const struct {
        const char* name;
        QPointF over;
        bool noteVanishes;
    } cases[] = {
        {"own section", {60, 250}, false},
        {"no section", {60, 305}, false},
        {"note gone from the board", {60, 400}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores all three notes, since the vanishing case removes a.
        setNotes({{"a", "todo"}, {"b", "todo"}, {"c", "doing"}});
        QSignalSpy moved(state, &MobileStickyboardState::moveNoteRequested);
        liftA();
        state->pointerMoved(c.over, 1);
        if (c.noteVanishes)
            setNotes({{"b", "todo"}, {"c", "doing"}});
        state->pointerReleased(1);
        EXPECT_EQ(moved.count(), 0);
        EXPECT_FALSE(state->drag()->armed());
        EXPECT_TRUE(state->ignoreNextTap()) << "a carry ended: its tap is swallowed";
    }
}

// A press and release before the hold is not a carry, so the tap opens the note; tapStep emits its
// toggle.
TEST_F(MobileStateTest, AnOrdinaryTapOpensTheNote)
{
    QSignalSpy opened(state, &MobileStickyboardState::openNoteRequested);
    QSignalSpy toggled(state, &MobileStickyboardState::toggleStepRequested);
    state->pointerPressed({30, 150}, 1);
    state->pointerReleased(1);
    EXPECT_FALSE(state->ignoreNextTap());
    state->tapCard("a");
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), "a");
    state->tapStep("a", "s1");
    EXPECT_EQ(toggled.count(), 1);
}

TEST_F(MobileStateTest, ASecondFingerLeavesTheCarryAndTheFloatingCard)
{
    liftA();
    // x 5 misses every card, so pointer 2 cannot take over the carry and its events are ignored.
    state->pointerPressed({5, 400}, 2);
    state->pointerMoved({6, 401}, 2);
    state->pointerReleased(2);
    EXPECT_TRUE(state->lifted());
    EXPECT_TRUE(state->floating());
    EXPECT_FALSE(state->ignoreNextTap());

    state->pointerCancelled();
    EXPECT_FALSE(state->drag()->armed());
    EXPECT_FALSE(state->floating());
}

// A second pointer pressed on card c re-arms on c, which removes a's floating card until the new
// hold lifts c.
TEST_F(MobileStateTest, APressThatTakesOverTheGestureTakesTheFloatingCardAway)
{
    liftA();
    state->pointerPressed({50, 352}, 2);
    EXPECT_EQ(state->pressedItemId(), "c");
    EXPECT_FALSE(state->floating());
    fireTimer();
    EXPECT_EQ(state->floatingNote().id, "c");
}

TEST_F(MobileStateTest, NoFloatingCardForAVanishedNoteOrAHiddenPage)
{
    // Note a leaves the model before the hold ends: the carry still lifts but shows no floating
    // card.
    state->pointerPressed({30, 150}, 1);
    setNotes({{"b", "todo"}});
    fireTimer();
    EXPECT_TRUE(state->lifted());
    EXPECT_FALSE(state->floating());
    state->pointerCancelled();

    setNotes({{"a", "todo"}});
    state->pointerPressed({30, 150}, 1);
    // A hidden state also shows no floating card after the lift.
    state->setVisible(false);
    fireTimer();
    EXPECT_FALSE(state->floating());
}

// The second and third arguments are the viewport's top and bottom edges: y below 100+72 = 172
// steps -12, y above 500-72 = 428 steps +12, both strict, and points outside the viewport still
// step.
TEST(MobileAutoScroll, StepsWithinSeventyTwoOfTheViewportEdges)
{
    const struct {
        double y;
        double step;
    } cases[] = {{99, -12}, {171.9, -12}, {172, 0}, {300, 0}, {428, 0}, {428.1, 12}, {520, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(MobileStickyboardState::autoScrollStep(c.y, 100, 500), c.step) << c.y;
}

// The offset moves by step and is clamped to 0…max; nullopt means the clamped value equals the
// current one, as with 100+12 clamped back to 100, or any step against a negative max.
TEST(MobileAutoScroll, OffsetsStayWithinZeroAndTheMaximum)
{
    const struct {
        double offset;
        double step;
        double max;
        std::optional<double> next;
    } cases[] = {
        {50, 12, 100, 62},           {95, 12, 100, 100},         {100, 12, 100, std::nullopt}, {5, -12, 100, 0},
        {0, -12, 100, std::nullopt}, {0, 12, -40, std::nullopt}, {50, 0, 100, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MobileStickyboardState::autoScrolledOffset(c.offset, c.step, c.max), c.next)
            << c.offset << " " << c.step << " " << c.max;
}

// The content is 630 high in a 600-high list, so contentY tops out at 30. y 690 lies past 700-72 =
// 628 and steps +12: 12, 24, then 30 clamped, then no change. y 120 steps back by 12.
TEST_F(MobileStateTest, AFingerNearTheBottomScrollsTheListToItsEnd)
{
    QQuickItem* flickable = list;
    // Not lifted: no scrolling.
    state->pointerMoved({30, 690}, 1);
    EXPECT_EQ(flickable->property("contentY").toDouble(), 0);

    liftA();
    // The viewport spans 100 … 700 in the scene.
    const double expected[] = {12, 24, 30, 30};
    for (const double contentY : expected) {
        state->pointerMoved({30, 690}, 1);
        EXPECT_EQ(flickable->property("contentY").toDouble(), contentY);
    }
    for (const double contentY : {18.0, 6.0, 0.0, 0.0}) {
        state->pointerMoved({30, 120}, 1);
        EXPECT_EQ(flickable->property("contentY").toDouble(), contentY);
    }
    state->pointerMoved({30, 400}, 1);
    EXPECT_EQ(flickable->property("contentY").toDouble(), 0);
}

// Unknown section names give an empty display name.
TEST(MobileSections, OrderNamesAndColours)
{
    EXPECT_EQ(MobileStickyboardState::sections(), (QStringList{"todo", "doing", "done"}));
    EXPECT_EQ(MobileStickyboardState::hint(),
              "Hold a card for 320 ms, then carry it to a status. Tap steps to check them off.");
    EXPECT_EQ(MobileStickyboardState::sectionName("todo"), "To do");
    EXPECT_EQ(MobileStickyboardState::sectionName("doing"), "Doing");
    EXPECT_EQ(MobileStickyboardState::sectionName("done"), "Done");
    EXPECT_EQ(MobileStickyboardState::sectionName("later"), "");
    EXPECT_EQ(MobileStickyboardState::sectionColor("todo").rgba(), 0xFFF2C978u);
    EXPECT_EQ(MobileStickyboardState::sectionColor("doing").rgba(), 0xFF9CC8C2u);
    EXPECT_EQ(MobileStickyboardState::sectionColor("done").rgba(), 0xFFD5A4BDu);
}

// The dragged id takes the target's index in the list without it: a onto c removes a to give [b,
// c] and inserts it at 2, giving [b, c, a]; a drop on itself or with an unknown id gives nullopt.
TEST(ReorderedByDrop, TakesTheTargetsPlace)
{
    const QStringList shown{"a", "b", "c"};
    const struct {
        QString dragged;
        QString target;
        std::optional<QStringList> order;
    } cases[] = {
        {"a", "c", QStringList{"b", "c", "a"}},
        {"c", "a", QStringList{"c", "a", "b"}},
        {"b", "c", QStringList{"a", "c", "b"}},
        {"a", "a", std::nullopt},
        {"x", "a", std::nullopt},
        {"a", "x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reorderedByDrop(shown, c.dragged, c.target), c.order)
            << c.dragged.toStdString() << " on " << c.target.toStdString();
}

// Three cards 60 high and 10 apart, registered as a page's rows register them.
class MobileListDragTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeHoldTimer::Record> timer = std::make_shared<FakeHoldTimer::Record>();
    QQuickWindow window;
    MobileListDragController* layer = nullptr;

    void SetUp() override
    {
        // The layer sits at the scene origin, so its local points equal scene points; cards span y
        // 0–60, 70–130 and 140–200.
        layer = new MobileListDragController(std::make_unique<FakeHoldTimer>(timer), window.contentItem());
        layer->setSize({400, 600});
        const QStringList ids{"a", "b", "c"};
        for (int i = 0; i < ids.size(); ++i) {
            auto* card = new QQuickItem(layer);
            card->setPosition({0, 70.0 * i});
            card->setSize({400, 60});
            layer->registerCard(ids[i], card);
        }
    }

    void lift(QPointF at)
    {
        layer->pointerPressed(at, 1);
        ASSERT_TRUE(timer->pending) << "no hold timer is running";
        // Takes the pending hold and calls it at once, just as fireTimer does.
        std::exchange(timer->pending, nullptr)();
        ASSERT_TRUE(layer->lifted());
    }
};

TEST_F(MobileListDragTest, ACardCarriedOntoAnotherAsksForTheDropAndSwallowsTheTap)
{
    QSignalSpy dropped(layer, &MobileListDragController::dropRequested);
    QSignalSpy opened(layer, &MobileListDragController::openRequested);
    lift({20, 10});
    EXPECT_EQ(timer->delay, 320ms);
    EXPECT_EQ(layer->floatingId(), "a");

    const struct {
        QPointF at;
        QString target;
    } steps[] = {{{20, 30}, ""}, {{20, 80}, "b"}, {{20, 65}, ""}, {{20, 150}, "c"}};
    for (const auto& step : steps) {
        layer->pointerMoved(step.at, 1);
        EXPECT_EQ(layer->hoveredTarget(), step.target) << step.at.y();
    }
    layer->pointerReleased(1);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0), (QVariantList{"a", "c"}));
    EXPECT_FALSE(layer->floating());

    layer->tapCard("a");
    EXPECT_EQ(opened.count(), 0);
    layer->tapCard("b");
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0), "b");
}

TEST_F(MobileListDragTest, ReleasedOverItselfOrNothingOrBeforeTheHoldNothingMoves)
{
    QSignalSpy dropped(layer, &MobileListDragController::dropRequested);
    QSignalSpy opened(layer, &MobileListDragController::openRequested);
    lift({20, 10});
    // y 40 is still over a, so this release is over itself and requests no drop.
    layer->pointerMoved({20, 40}, 1);
    layer->pointerReleased(1);
    lift({20, 80});
    // y 300 lies below every card, so this carry ends over nothing.
    layer->pointerMoved({20, 300}, 1);
    layer->pointerReleased(1);
    // Both carries ended, yet only this one tap is swallowed; the tap on c below opens.
    layer->tapCard("b");
    EXPECT_EQ(opened.count(), 0) << "the tap that ends a carry is swallowed";
    // Released before the hold: a tap, not a carry.
    layer->pointerPressed({20, 150}, 1);
    layer->pointerReleased(1);
    layer->tapCard("c");
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(dropped.count(), 0);
}

} // namespace
