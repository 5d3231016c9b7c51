// The Brain Dump page on the real root scene: linking two nodes by dragging
// between their ports, turning a node into a sticky task, dragging a node
// across a restart, the narrow list's long-press reorder, and the node
// dialog that another page asks for.
#include "model_recorder.h"
#include "notebook_on_disk.h"
#include "scene_driver.h"
#include "shown_notebook.h"
#include "test_printers.h"
#include "ui/brain/brain_edges_painter.h"
#include "ui/brain/brain_map_controller.h"
#include "ui/kit/page.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QTemporaryDir>

#include <map>

using namespace varn;
using namespace varn::test;

namespace {

// The narrow size is the one where the page shows the list of rows, as the list test checks.
const QSize wide(1280, 720);
const QSize narrow(600, 900);

BrainNode node(const QString& id, double x, double y)
{
    BrainNode made;
    made.id = id;
    made.text = "Idea " + id;
    made.x = x;
    made.y = y;
    return made;
}

// The Brain Dump page of one run of the program.
struct ShownBrain : ShownNotebook {
    using ShownNotebook::ShownNotebook;

    BrainMapController* brain() const { return workspace()->brain(); }
    // Reads the app's current snapshot, so a check sees a write only once the app has applied it,
    // and gets null once the node is gone.
    const BrainNode* stored(const QString& id) const { return brain::findNode(app->snapshot().brainNodes, id); }
    // Waits until the named item is laid out, so the coordinates read afterwards are real ones.
    void openBrainDump(const QString& firstItem)
    {
        workspace()->selectTab(Page::BrainDump);
        EXPECT_NE(scene::laidOut(*window, firstItem, timeoutMs), nullptr);
    }
    QPoint centreOf(const QString& name) { return scene::centreOf(*window, name, timeoutMs); }
    // Presses at `from` and moves to `to` in small steps, a frame drawn after each; the button stays down.
    void pressAndCarry(QPoint from, QPoint to, int steps = 12)
    {
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from);
        carry(from, to, steps);
    }
    void carry(QPoint from, QPoint to, int steps = 12)
    {
        for (int i = 1; i <= steps; ++i) {
            // Each step is a fraction of the way, rounded to a point, and the last step lands
            // exactly on `to`.
            QTest::mouseMove(window.get(), from + (to - from) * i / steps);
            window->grabWindow();
        }
    }
    // The node cards that exist, with where each is.
    std::map<QQuickItem*, QPointF> cards() const
    {
        // Keyed by item pointer, so comparing two calls tells a card that moved from one that was
        // rebuilt.
        std::map<QQuickItem*, QPointF> found;
        collectCards(window->contentItem(), found);
        return found;
    }
    static void collectCards(QQuickItem* from, std::map<QQuickItem*, QPointF>& found)
    {
        // The name prefix alone would also match items such as brain-node-dialog and
        // brain-node-text; the nodeId property picks out the cards.
        if (from->objectName().startsWith(QLatin1String("brain-node-")) && from->property("nodeId").isValid())
            found.emplace(from, from->position());
        for (QQuickItem* child : from->childItems())
            collectCards(child, found);
    }
};

// An item that takes the pointer from whatever holds it, as a pop-up that
// opens in the middle of a drag does, and keeps it. It takes it while an
// event is being delivered, the only time Qt lets an item grab.
struct GrabThief : QQuickItem {
    explicit GrabThief(QQuickWindow& window)
    {
        setParentItem(window.contentItem());
        setAcceptedMouseButtons(Qt::LeftButton);
        // Keeping the grab stops the item it took from from taking it back.
        setKeepMouseGrab(true);
    }
    // Takes the pointer the next time `signal` of `sender` fires.
    template <typename Sender, typename Signal> void takeOn(Sender* sender, Signal signal)
    {
        // Disconnecting first makes the theft happen once, on the first emission after takeOn.
        connection = connect(sender, signal, this, [this] {
            disconnect(connection);
            grabMouse();
            taken = true;
        });
    }
    QMetaObject::Connection connection;
    bool taken = false;
};

class BrainSceneTest : public ::testing::Test {
protected:
    // Each test gets its own notebook folder, removed when the test ends.
    QTemporaryDir folder;

    // Written before a ShownBrain opens the folder, so the app starts with exactly these nodes and
    // edges.
    void write(QList<BrainNode> nodes, QList<BrainEdge> edges = {})
    {
        AppData data;
        data.brainNodes = std::move(nodes);
        data.brainEdges = std::move(edges);
        writeNotebook(folder.path(), data);
    }
};

} // namespace

TEST_F(BrainSceneTest, DraggingFromAnOutputPortOntoAnInputPortSavesTheLink)
{
    write({node("a", 60, 60), node("b", 520, 260)});
    ShownBrain shown(folder.path(), wide);
    shown.openBrainDump("brain-port-from-a");
    EXPECT_EQ(scene::accessibleName(shown.item("brain-port-from-a")), "Connect from Idea a");
    EXPECT_EQ(scene::accessibleName(shown.item("brain-port-to-b")), "Connect to Idea b");
    // Every control on the page must have an accessible name.
    EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());

    const QPoint from = shown.centreOf("brain-port-from-a");
    const QPoint to = shown.centreOf("brain-port-to-b");
    // Sixteen small steps make the pointer enter the target port during the drag, not jump onto
    // it.
    shown.pressAndCarry(from, to, 16);
    EXPECT_TRUE(shown.brain()->connectionDragActive());
    // The target's card lights up while a drop there would be accepted.
    EXPECT_TRUE(shown.item("brain-port-to-b")->parentItem()->property("dropHighlighted").toBool());
    QTest::mouseRelease(shown.window.get(), Qt::LeftButton, Qt::NoModifier, to);

    ASSERT_TRUE(shown.waitFor([&] { return shown.app->snapshot().brainEdges.size() == 1; }));
    EXPECT_EQ(shown.app->snapshot().brainEdges.first(), (BrainEdge{.from = "a", .to = "b"}));
    EXPECT_EQ(shown.snack(), "Connection saved.");
    EXPECT_FALSE(shown.brain()->connectionDragActive());
    // The port went back to its card.
    EXPECT_EQ(shown.item("brain-port-from-a")->position(), QPointF(0, 0));

    // The way back is refused: the port does not light up and nothing is added.
    const QPoint back = shown.centreOf("brain-port-from-b");
    const QPoint onto = shown.centreOf("brain-port-to-a");
    shown.pressAndCarry(back, onto, 16);
    // a→b exists, so b→a is refused and the port never lights.
    EXPECT_FALSE(shown.item("brain-port-to-a")->parentItem()->property("dropHighlighted").toBool());
    QTest::mouseRelease(shown.window.get(), Qt::LeftButton, Qt::NoModifier, onto);
    // A frame is drawn so the release is handled before the edges are counted.
    shown.window->grabWindow();
    EXPECT_EQ(shown.app->snapshot().brainEdges.size(), 1);
}

TEST_F(BrainSceneTest, ANodeTurnedIntoATaskIsOnTheStickyboard)
{
    write({node("a", 60, 60)});
    ShownBrain shown(folder.path(), wide);
    shown.openBrainDump("brain-make-task-a");
    shown.click("brain-make-task-a");
    ASSERT_TRUE(shown.waitFor([&] { return shown.app->snapshot().notes.size() == 1; }));
    EXPECT_EQ(shown.snack(), "Added “Idea a” to Stickyboard.");
    const QString taskId = shown.app->snapshot().notes.first().id;
    EXPECT_EQ(shown.stored("a")->taskId, taskId);
    // Once the node has a task, its card swaps the make-task button for the done marker.
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("brain-task-done-a") && !shown.shown("brain-make-task-a"); }));

    // The note is looked up on the Stickyboard by the task id the node now holds, and its
    // accessible name is the node's text.
    shown.workspace()->selectTab(Page::Stickyboard);
    ASSERT_NE(scene::laidOut(*shown.window, "sticky-note-" + taskId, ShownNotebook::timeoutMs), nullptr);
    EXPECT_EQ(scene::accessibleName(shown.item("sticky-note-" + taskId)), "Idea a");
}

TEST_F(BrainSceneTest, ADraggedNodeMovesAloneAndKeepsItsPlaceAfterARestart)
{
    write({node("a", 60, 60), node("b", 520, 260), node("c", 300, 400)},
          {{.from = "a", .to = "b"}, {.from = "b", .to = "c"}});
    QPointF dropped;
    {
        // This run ends with the block, before the restart below reads the same folder.
        ShownBrain shown(folder.path(), wide);
        shown.openBrainDump("brain-node-a");
        auto* edges = qobject_cast<BrainEdgesPainter*>(shown.item("brain-edges"));
        ASSERT_NE(edges, nullptr);
        // The three cards are taken before the drag, so the mid-drag check can compare items and
        // places.
        const std::map<QQuickItem*, QPointF> before = shown.cards();
        ASSERT_EQ(before.size(), 3U);
        ModelRecorder model(*shown.brain()->nodes());
        const int paintsBefore = edges->paintCount();
        const int stillLayersBefore = edges->stillLayerCount();

        QQuickItem* card = shown.item("brain-node-a");
        // The card's text, below its ports and buttons.
        const QPoint from = card->mapToScene(QPointF(card->width() / 2, card->height() - 16)).toPoint();
        // Dragging (200,90) from a's corner at (60,60) should leave it near (260,150).
        shown.pressAndCarry(from, from + QPoint(200, 90));
        // Mid-drag: the same card items, only the dragged one moved, the model untouched, the links repainted.
        const std::map<QQuickItem*, QPointF> during = shown.cards();
        ASSERT_EQ(during.size(), before.size());
        int moved = 0;
        for (const auto& [item, position] : before) {
            // The same item pointers must still be there; a missing one means the card was
            // rebuilt.
            ASSERT_TRUE(during.count(item)) << "a card was rebuilt";
            if (during.at(item) != position) {
                ++moved;
                EXPECT_EQ(item->objectName(), "brain-node-a");
            }
        }
        EXPECT_EQ(moved, 1);
        EXPECT_TRUE(model.told.isEmpty()) << model.told.join(", ").toStdString();
        // The links touching a are redrawn as it moves.
        EXPECT_GT(edges->paintCount(), paintsBefore);
        // The links that hold still were drawn once for the whole drag.
        EXPECT_EQ(edges->stillLayerCount(), stillLayersBefore + 1);
        QTest::mouseRelease(shown.window.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(200, 90));

        ASSERT_TRUE(shown.waitFor([&] { return shown.stored("a")->x != 60; }));
        dropped = QPointF(shown.stored("a")->x, shown.stored("a")->y);
        // One pixel is allowed because the grab point was rounded to whole pixels.
        EXPECT_NEAR(dropped.x(), 260, 1);
        EXPECT_NEAR(dropped.y(), 150, 1);
        // Only the release reaches the model, as one change for row 0.
        EXPECT_EQ(model.told, QStringList{"change 0"});
        EXPECT_EQ(shown.stored("b")->x, 520);
        const QList<BrainNode> shownNodes = shown.app->snapshot().brainNodes;
        // storedOnceEqual waits until the file in the folder holds the same nodes as the app's
        // snapshot.
        EXPECT_EQ(storedOnceEqual(folder.path(), &AppData::brainNodes, shownNodes, ShownNotebook::timeoutMs),
                  shownNodes);
    }
    ShownBrain restarted(folder.path(), wide);
    restarted.openBrainDump("brain-node-a");
    // After the restart the card opens at the place the drag saved.
    EXPECT_EQ(restarted.item("brain-node-a")->position(), dropped);
}

TEST_F(BrainSceneTest, TheNarrowListShowsTheNodesTopToBottomAndALongPressReordersThem)
{
    // Written out of height order (c, a, b), so the rows must come from y, not from storage.
    write({node("c", 0, 320), node("a", 0, 0), node("b", 0, 160)});
    ShownBrain shown(folder.path(), narrow);
    shown.openBrainDump("brain-mobile-preview-a");
    ASSERT_TRUE(shown.shown("brain-dump-mobile-list"));
    const auto top = [&](const QString& id) {
        return shown.item("brain-mobile-preview-" + id)->mapToScene({0, 0}).y();
    };
    EXPECT_LT(top("a"), top("b"));
    EXPECT_LT(top("b"), top("c"));
    EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());

    const QPoint from = shown.centreOf("brain-mobile-preview-a");
    const QPoint over = shown.centreOf("brain-mobile-drop-c");
    QTest::mousePress(shown.window.get(), Qt::LeftButton, Qt::NoModifier, from);
    // Holding for 400 ms makes the press a long press, after which a's feedback card appears.
    QTest::qWait(400);
    ASSERT_NE(scene::laidOut(*shown.window, "brain-mobile-feedback-a", ShownNotebook::timeoutMs), nullptr);
    shown.carry(from, over);
    QTest::mouseRelease(shown.window.get(), Qt::LeftButton, Qt::NoModifier, over);

    // a moves to the last place at 320, with b at 0 and c at 160.
    ASSERT_TRUE(shown.waitFor([&] { return shown.stored("a")->y == 320; }));
    EXPECT_EQ(shown.stored("b")->y, 0);
    EXPECT_EQ(shown.stored("c")->y, 160);
    // The feedback card goes away with the drop.
    EXPECT_EQ(shown.item("brain-mobile-feedback-a"), nullptr);
    ASSERT_TRUE(shown.waitFor([&] { return top("c") < top("a"); }));
    // The long press did not also count as a tap that opens the node.
    EXPECT_FALSE(shown.shown("brain-node-dialog"));
}

TEST_F(BrainSceneTest, ANodeAskedForBeforeThePageExistsOpensTheDialogOnce)
{
    write({});
    ShownBrain shown(folder.path(), wide);
    // The request comes straight after the page is opened, with no wait for it to lay out, so it
    // has to stay pending until the page takes it.
    shown.workspace()->openPage(Page::BrainDump);
    shown.brain()->requestAddNode();
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("brain-node-text"); }));
    shown.type("brain-node-text", "Call grandma");
    // Clearing the emoji saves the node without the default pin.
    shown.click("brain-node-clear-emoji");
    shown.click("brain-node-save");
    ASSERT_TRUE(shown.waitFor([&] { return shown.app->snapshot().brainNodes.size() == 1; }));
    const BrainNode added = shown.app->snapshot().brainNodes.first();
    EXPECT_EQ(added.text, "Call grandma");
    EXPECT_EQ(added.emoji, std::nullopt);
    // With no nodes the new one takes spawn offset 0, which is (32,32).
    EXPECT_EQ(QPointF(added.x, added.y), QPointF(32, 32));
    ASSERT_TRUE(shown.waitFor([&] { return !shown.shown("brain-node-dialog"); }));
    // The request was used once and is not left to open the dialog again.
    EXPECT_FALSE(shown.brain()->takePendingAddNode());
}

// A node drag whose pointer is taken midway (a pop-up, another item) saves
// nothing: the node stays where it was.
TEST_F(BrainSceneTest, ANodeDragWhosePointerIsTakenMidwaySavesNothing)
{
    write({node("a", 60, 60), node("b", 520, 260)});
    ShownBrain shown(folder.path(), wide);
    shown.openBrainDump("brain-node-a");
    const AppData before = shown.app->snapshot();
    QQuickItem* card = shown.item("brain-node-a");
    // Same grab point as the other node drag: the card's text, below its ports and buttons.
    const QPoint from = card->mapToScene(QPointF(card->width() / 2, card->height() - 16)).toPoint();

    shown.pressAndCarry(from, from + QPoint(100, 40), 6);
    ASSERT_EQ(shown.brain()->dragNodeId(), "a");
    GrabThief thief(*shown.window);
    // The thief takes the pointer while the next dragMoved is being delivered, in the middle of
    // the drag.
    thief.takeOn(shown.brain(), &BrainMapController::dragMoved);
    shown.carry(from + QPoint(100, 40), from + QPoint(200, 90), 6);
    ASSERT_TRUE(thief.taken);
    // Losing the grab ends the drag at once without saving.
    EXPECT_EQ(shown.brain()->dragNodeId(), "");
    QTest::mouseRelease(shown.window.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(200, 90));
    shown.window->grabWindow();

    // The whole snapshot is unchanged, not only a's place.
    EXPECT_EQ(shown.app->snapshot(), before);
    // The card is drawn back at its stored place.
    EXPECT_EQ(shown.item("brain-node-a")->position(), QPointF(60, 60));
}

// A port drag whose grab is taken over an input port that would take it links nothing.
TEST_F(BrainSceneTest, APortDragWhosePointerIsTakenOverAPortLinksNothing)
{
    write({node("a", 60, 0), node("b", 520, 260)});
    ShownBrain shown(folder.path(), wide);
    shown.openBrainDump("brain-port-from-a");
    const QPoint from = shown.centreOf("brain-port-from-a");
    const QPoint to = shown.centreOf("brain-port-to-b");
    shown.pressAndCarry(from, to, 16);
    // The pointer rests on b's port, which would accept a→b.
    ASSERT_TRUE(shown.item("brain-port-to-b")->parentItem()->property("dropHighlighted").toBool());

    GrabThief thief(*shown.window);
    // A one-pixel move fires connectionDragChanged, and the thief takes the pointer then.
    thief.takeOn(shown.brain(), &BrainMapController::connectionDragChanged);
    QTest::mouseMove(shown.window.get(), to + QPoint(1, 1));
    ASSERT_TRUE(thief.taken);
    QTest::mouseRelease(shown.window.get(), Qt::LeftButton, Qt::NoModifier, to + QPoint(1, 1));
    shown.window->grabWindow();

    // The release after the theft links nothing.
    EXPECT_TRUE(shown.app->snapshot().brainEdges.isEmpty());
    EXPECT_FALSE(shown.brain()->connectionDragActive());
    EXPECT_EQ(shown.item("brain-port-from-a")->position(), QPointF(0, 0));
}

// Runs the connect-mode test once per window size.
class BrainWidthSceneTest : public BrainSceneTest, public ::testing::WithParamInterface<QSize> {};

// Connect mode, once on, is left with the chip at every width: on a narrow
// window too, a row's tap then opens the node again instead of linking it.
TEST_P(BrainWidthSceneTest, ConnectModeIsLeftWithTheChip)
{
    write({node("a", 60, 0)});
    ShownBrain shown(folder.path(), GetParam());
    // Connect mode is on before the page opens, so the chip must show it from the start.
    shown.brain()->setConnectMode(true);
    shown.openBrainDump("v3-connect-nodes");
    EXPECT_EQ(shown.text("v3-connect-nodes"), "Tap two nodes to connect");
    shown.click("v3-connect-nodes");
    ASSERT_TRUE(shown.waitFor([&] { return !shown.brain()->connectMode(); }));
    EXPECT_EQ(shown.text("v3-connect-nodes"), "Connect nodes");
    // Taps the node card on the wide window or the node's row in the narrow list.
    shown.click(GetParam() == wide ? "brain-node-a" : "brain-mobile-preview-a");
    // The dialog's text field shows the tap opened the node instead of choosing a link source.
    EXPECT_TRUE(shown.waitFor([&] { return shown.shown("brain-node-text"); }));
}

INSTANTIATE_TEST_SUITE_P(Windows, BrainWidthSceneTest, ::testing::Values(wide, narrow),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // Gives each size a readable test name.
                             return info.param == wide ? "Wide1280x720" : "Narrow600x900";
                         });
