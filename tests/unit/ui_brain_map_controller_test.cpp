// The Brain Dump page's controller over a snapshot that each change swaps at
// once, as the root state does: connect mode and ports, node drags, the node
// dialog, node to task, the narrow list's reorder, and changes that meet a
// snapshot sync replaced meanwhile.
#include "memory_page_host.h"
#include "model/clock.h"
#include "model_recorder.h"
#include "test_printers.h"
#include "ui/brain/brain_map_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <memory>

using namespace varn;
using namespace varn::test;

namespace {

// An empty text becomes "Idea <id>", which the dialog and model checks read back.
BrainNode node(const QString& id, double x, double y, const QString& text = {})
{
    BrainNode made;
    made.id = id;
    made.text = text.isEmpty() ? "Idea " + id : text;
    made.x = x;
    made.y = y;
    return made;
}

// Runs a real BrainMapController against the in-memory snapshot of MemoryPageHost. The harness is
// passed as the controller's host and the controller is also stored as the host's page.
struct BrainHarness : MemoryPageHost {
    std::unique_ptr<BrainMapController> brain;

    explicit BrainHarness(QList<BrainNode> nodes = {}, QList<BrainEdge> edges = {})
    {
        data.brainNodes = std::move(nodes);
        data.brainEdges = std::move(edges);
        brain = std::make_unique<BrainMapController>(*this);
        page = brain.get();
        // Set once the controller exists, so every test starts on 1000 × 600: x limit 752 and, for
        // a node 110 high, y limit 482.
        brain->setCanvasSize({1000, 600});
    }

    // Sync replaces the snapshot: no update of the page's own.
    void syncReplaces(AppData next) { replace(std::move(next)); }
    // Looks in the current snapshot, so it gives null once a node is gone; the sync tests use that
    // to check nothing was recreated.
    const BrainNode* stored(const QString& id) const { return brain::findNode(data.brainNodes, id); }
};

class BrainMapControllerTest : public ::testing::Test {
protected:
    // Fixes the clock, so a node added during a test gets the id that the add test expects.
    Clock::Override clock{[] { return Instant::fromMicrosSinceEpoch(1'773'568'800'000'000); }};
};

} // namespace

TEST_F(BrainMapControllerTest, TappingTwoNodesInConnectModeLinksThemOnce)
{
    BrainHarness h({node("a", 0, 0), node("b", 300, 0)});
    h.brain->setConnectMode(true);
    h.brain->selectNode("a");
    EXPECT_EQ(h.brain->connectSourceId(), "a");
    // The second tap in connect mode writes the link, shows one snack and clears the chosen
    // source.
    h.brain->selectNode("b");
    EXPECT_EQ(h.data.brainEdges, (QList<BrainEdge>{{.from = "a", .to = "b"}}));
    EXPECT_EQ(h.snacks, QStringList{"Connection saved."});
    EXPECT_EQ(h.brain->connectSourceId(), "");

    // The other way round: no second link, no message.
    h.brain->selectNode("b");
    h.brain->selectNode("a");
    EXPECT_EQ(h.data.brainEdges.size(), 1);
    EXPECT_EQ(h.snacks.size(), 1);

    // The same node twice undoes the choice.
    h.brain->selectNode("a");
    h.brain->selectNode("a");
    EXPECT_EQ(h.brain->connectSourceId(), "");
    EXPECT_EQ(h.brain->focusedNodeId(), "a");
    // Only the first link wrote; the refused reverse link and the undone choice added no update.
    EXPECT_EQ(h.updates, 1);
}

TEST_F(BrainMapControllerTest, OutsideConnectModeATapFocusesAndOpensTheNode)
{
    BrainHarness h({node("a", 0, 0)});
    QSignalSpy opened(h.brain.get(), &BrainMapController::dialogRequested);
    h.brain->selectNode("a");
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(h.brain->focusedNodeId(), "a");
    // Outside connect mode the dialog opens for editing with the node's current text.
    EXPECT_TRUE(h.brain->dialog()->editing());
    EXPECT_EQ(h.brain->dialog()->text(), "Idea a");
}

TEST_F(BrainMapControllerTest, PortsLinkByTapAndByDropButRefuseItselfAndExistingLinks)
{
    BrainHarness h({node("a", 0, 0), node("b", 300, 0), node("c", 600, 0)}, {{.from = "c", .to = "a"}});
    h.brain->tapInputPort("b"); // nothing chosen: nothing happens
    EXPECT_EQ(h.updates, 0);
    // An output port tap only chooses the source and asks for a target; the input tap that follows
    // links the two and clears the choice.
    h.brain->tapOutputPort("a");
    EXPECT_EQ(h.snacks, QStringList{"Select a target port to connect."});
    h.brain->tapInputPort("b");
    EXPECT_EQ(h.data.brainEdges.last(), (BrainEdge{.from = "a", .to = "b"}));
    EXPECT_EQ(h.brain->connectSourceId(), "");

    // By now the edges are c→a and a→b. So a→a is refused as a self link, a→c and c→a as c→a in
    // either direction, b→a as the reverse of a→b, and only b→c is new.
    const struct {
        QString from;
        QString to;
        bool accepted;
    } drops[] = {{"a", "a", false}, {"a", "c", false}, {"c", "a", false}, {"b", "a", false}, {"b", "c", true}};
    for (const auto& drop : drops)
        EXPECT_EQ(h.brain->acceptsPortDrop(drop.from, drop.to), drop.accepted)
            << drop.from.toStdString() << "->" << drop.to.toStdString();
    h.brain->dropOnPort("b", "c");
    EXPECT_EQ(h.data.brainEdges.last(), (BrainEdge{.from = "b", .to = "c"}));
    // The three edges are c→a from the start, a→b from the taps and b→c from the drop.
    EXPECT_EQ(h.data.brainEdges.size(), 3);
}

TEST_F(BrainMapControllerTest, APortDragLineStartsWhereThePointerWasAndEndsWithTheDrag)
{
    BrainHarness h({node("a", 0, 0)});
    // Beginning records only the source; the line becomes active with a pointer update.
    h.brain->beginPortDrag("a");
    EXPECT_FALSE(h.brain->connectionDragActive());
    EXPECT_EQ(h.brain->portDragSourceId(), "a");
    h.brain->updatePortDrag({20, 20}, {40, 30});
    h.brain->updatePortDrag({40, 30}, {90, 70});
    // The line keeps the start point from the first update and follows the latest end point, so
    // (40,30) from the second update is never used as a start.
    EXPECT_EQ(h.brain->connectionFrom(), QPointF(20, 20));
    EXPECT_EQ(h.brain->connectionTo(), QPointF(90, 70));
    h.brain->endPortDrag();
    EXPECT_FALSE(h.brain->connectionDragActive());
    EXPECT_EQ(h.brain->portDragSourceId(), "");
}

// Sync removed a node after the user chose it: no link to a node that is gone,
// and no "Connection saved." for a link that was not made.
TEST_F(BrainMapControllerTest, NoLinkToANodeSyncRemoved)
{
    BrainHarness h({node("a", 0, 0), node("b", 300, 0)});
    h.brain->tapOutputPort("a");
    AppData synced = h.data;
    // removeFirst drops "a", the chosen source, while the target b remains.
    synced.brainNodes.removeFirst();
    h.syncReplaces(synced);
    h.brain->tapInputPort("b");
    EXPECT_TRUE(h.data.brainEdges.isEmpty());
    EXPECT_EQ(h.snacks, (QStringList{"Select a target port to connect.",
                                     "This idea was removed elsewhere, so no link was made."}));
    // Neither snack counts as an update, since nothing was written.
    EXPECT_EQ(h.updates, 0);
}

TEST_F(BrainMapControllerTest, ANodeDragClampsEachStepAndWritesOnlyAChangedPlace)
{
    BrainHarness h({node("a", 100, 100), node("b", 400, 100)});
    ModelRecorder cards(*h.brain->nodes());
    QSignalSpy moved(h.brain.get(), &BrainMapController::dragMoved);
    // The pointer grabs the node 50 right of and 50 below its corner (100,100), and each step
    // moves the node by the pointer's change: (200,170) is 50 and 20 from the grab, giving
    // (150,120).
    h.brain->beginNodeDrag("a", {150, 150});
    h.brain->dragNodeTo({200, 170});
    EXPECT_EQ(h.brain->dragPosition(), QPointF(150, 120));
    h.brain->dragNodeTo({2200, 170}); // far to the right: held at 1000 - 240 - 8
    EXPECT_EQ(h.brain->dragPosition(), QPointF(752, 120));
    h.brain->dragNodeTo({2100, 170}); // back by 100 from the clamped place
    // The step is taken from the previous pointer onto the clamped place, not from the grab point.
    // Measured from the grab, 100 + (2100 − 150) would be held at 752 again rather than 652.
    EXPECT_EQ(h.brain->dragPosition(), QPointF(652, 120));
    EXPECT_EQ(*h.brain->drawnPosition("a"), QPointF(652, 120));
    // The drag touched no card of the model; the live place is one value.
    EXPECT_TRUE(cards.told.isEmpty());
    // During the drag the moves come out as a signal, not as model rows, and nothing is written to
    // the snapshot.
    EXPECT_GE(moved.size(), 4);
    EXPECT_EQ(h.updates, 0);

    // Finishing writes the last clamped place (652,120) once, and b is untouched.
    h.brain->finishNodeDrag();
    EXPECT_EQ(h.stored("a")->x, 652);
    EXPECT_EQ(h.stored("a")->y, 120);
    EXPECT_EQ(h.stored("b")->x, 400);
    EXPECT_EQ(h.brain->dragNodeId(), "");
    // The end of the drag tells only the moved card's row.
    EXPECT_EQ(cards.told, QStringList{"change 0"});
}

// Sync brings the ideas in another order, with one new and one gone: each card follows its node.
TEST_F(BrainMapControllerTest, ANewSnapshotChangesTheCardsInPlace)
{
    BrainHarness h({node("a", 100, 100), node("b", 400, 100), node("c", 700, 100)});
    // The tester checks every row signal the sync sends against the model rules and stops the test
    // at the first break.
    QAbstractItemModelTester tester(h.brain->nodes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ModelRecorder cards(*h.brain->nodes());
    AppData synced = h.data;
    // The new order is c, d, a: b is gone, d is new and a has new text.
    synced.brainNodes = {synced.brainNodes.at(2), node("d", 100, 400), node("a", 100, 100, "Idea a, reworded")};
    h.syncReplaces(synced);
    // From a, b, c, removing b leaves a, c; moving row 0 to 2 gives c, a; inserting d at row 1
    // gives c, d, a; and a's new text is a change at row 2. Existing cards are moved, not rebuilt.
    EXPECT_EQ(cards.told, QStringList({"remove 1..1", "move 0 to 2", "insert 1..1", "change 2"}));
    QStringList shown;
    for (int row = 0; row < h.brain->nodes()->rowCount(); ++row)
        shown.append(h.brain->nodes()->data(h.brain->nodes()->index(row), BrainNodeModel::TextRole).toString());
    EXPECT_EQ(shown, QStringList({"Idea c", "Idea d", "Idea a, reworded"}));
}

TEST_F(BrainMapControllerTest, TheKeyboardTapsAndMovesAFocusedNodeWithinTheCanvas)
{
    // On the 1000 x 600 canvas a node 110 high stays within x 0…752 and y 0…482.
    BrainHarness h({node("a", 100, 100), node("far", 5000, 100)});
    // An arrow moves the node 10 and Shift with an arrow moves it 40, starting from the drawn
    // place and then held within the limits. "far" is drawn at 752, so Left stores 742, and
    // Shift+Right gives 782, held back to 752.
    const struct {
        const char* id;
        int key;
        Qt::KeyboardModifiers modifiers;
        QPointF stored;
    } presses[] = {
        {"a", Qt::Key_Right, Qt::NoModifier, {110, 100}},
        {"a", Qt::Key_Up, Qt::ShiftModifier, {110, 60}},
        {"far", Qt::Key_Left, Qt::NoModifier, {742, 100}},
        {"far", Qt::Key_Right, Qt::ShiftModifier, {752, 100}},
    };
    for (const auto& press : presses) {
        EXPECT_TRUE(h.brain->handleNodeKey(press.id, press.key, int(press.modifiers)));
        EXPECT_EQ(QPointF(h.stored(press.id)->x, h.stored(press.id)->y), press.stored) << press.id << " " << press.key;
    }
    // Space opens the node as a tap does.
    QSignalSpy opened(h.brain.get(), &BrainMapController::dialogRequested);
    EXPECT_TRUE(h.brain->handleNodeKey("a", Qt::Key_Space, Qt::NoModifier));
    EXPECT_EQ(opened.size(), 1);
    // Tab is not handled, so this returns false.
    EXPECT_FALSE(h.brain->handleNodeKey("a", Qt::Key_Tab, Qt::NoModifier));

    // After sync removes every node, an arrow key is still reported as handled but writes nothing
    // and warns by a snack.
    h.syncReplaces(AppData{});
    const int updates = h.updates;
    EXPECT_TRUE(h.brain->handleNodeKey("a", Qt::Key_Down, Qt::NoModifier));
    EXPECT_EQ(h.updates, updates) << "a node that is gone is not brought back";
    EXPECT_FALSE(h.snacks.isEmpty());
}

TEST_F(BrainMapControllerTest, ADragReleasedWhereItStartedOrCancelledWritesNothing)
{
    BrainHarness h({node("a", 100, 100)});
    h.brain->beginNodeDrag("a", {150, 150});
    h.brain->dragNodeTo({180, 150});
    // The pointer is back on the grab point, so the live place equals the stored one and finishing
    // writes nothing.
    h.brain->dragNodeTo({150, 150});
    h.brain->finishNodeDrag();
    EXPECT_EQ(h.updates, 0);

    h.brain->beginNodeDrag("a", {150, 150});
    h.brain->dragNodeTo({300, 300});
    // Cancel drops the live place even after a real move.
    h.brain->cancelNodeDrag();
    EXPECT_EQ(h.updates, 0);
    EXPECT_EQ(h.brain->dragNodeId(), "");
    // The card is drawn at its stored place again.
    EXPECT_EQ(*h.brain->drawnPosition("a"), QPointF(100, 100));
}

TEST_F(BrainMapControllerTest, LinksFollowTheDraggedNodeAndSkipMissingEnds)
{
    // The link to "gone" has no node, so only a→b is drawn.
    BrainHarness h({node("a", 0, 0), node("b", 200, 100)}, {{.from = "a", .to = "b"}, {.from = "a", .to = "gone"}});
    ASSERT_EQ(h.brain->edgeCurves().size(), 1);
    EXPECT_EQ(h.brain->edgeCurves().at(0), brain::curveBetween({0, 0}, {200, 100}));
    h.brain->beginNodeDrag("b", {0, 0});
    // b follows the pointer's (50,10), so the curve end moves to (250,110) before anything is
    // stored.
    h.brain->dragNodeTo({50, 10});
    EXPECT_EQ(h.brain->edgeCurves().at(0), brain::curveBetween({0, 0}, {250, 110}));
    EXPECT_EQ(h.brain->movingNodeId(), "b");
    // Links are split into those touching the moving node and those that hold still; the only link
    // touches b.
    EXPECT_EQ(h.brain->edgeCurves(BrainMapController::Links::moving).size(), 1);
    EXPECT_TRUE(h.brain->edgeCurves(BrainMapController::Links::still).isEmpty());
}

TEST_F(BrainMapControllerTest, ADraggedNodeThatSyncRemovedIsReportedNotRecreated)
{
    BrainHarness h({node("a", 100, 100), node("b", 400, 100)});
    h.brain->beginNodeDrag("a", {150, 150});
    h.brain->dragNodeTo({200, 200});
    AppData synced = h.data;
    // removeFirst drops "a", the node being dragged.
    synced.brainNodes.removeFirst();
    h.syncReplaces(synced);
    h.brain->finishNodeDrag();
    EXPECT_EQ(h.data.brainNodes.size(), 1);
    // The stored list keeps only b, and there is no update.
    EXPECT_EQ(h.updates, 0);
    EXPECT_EQ(h.snacks, QStringList{"This idea was removed elsewhere, so its new place was not saved."});
}

TEST_F(BrainMapControllerTest, AddingANodePlacesItAtTheSpawnPlaceWithThePinByDefault)
{
    BrainHarness h({node("a", 0, 0)});
    // Adding opens the dialog in add mode with the pin chosen.
    h.brain->addNode();
    EXPECT_EQ(h.brain->dialog()->title(), "New brain node");
    EXPECT_EQ(h.brain->dialog()->chooser()->emojiText(), "📌");
    h.brain->dialog()->setText("   ");
    EXPECT_FALSE(h.brain->saveDialog()); // only spaces: the dialog stays
    EXPECT_EQ(h.updates, 0);
    // Leading and trailing spaces are trimmed before saving.
    h.brain->dialog()->setText("  Plant tomatoes ");
    ASSERT_TRUE(h.brain->saveDialog());
    ASSERT_EQ(h.data.brainNodes.size(), 2);
    const BrainNode& added = h.data.brainNodes.last();
    EXPECT_EQ(added.text, "Plant tomatoes");
    // With one node already there, the new one takes spawn offset 1, which is (316,32).
    EXPECT_EQ(QPointF(added.x, added.y), QPointF(316, 32));
    EXPECT_EQ(added.emoji, QString("📌"));
    EXPECT_EQ(added.paperColor, 0xFFFFE8A8);
    EXPECT_EQ(added.id, "1773568800000000");
    EXPECT_TRUE(h.snacks.isEmpty());

    h.brain->addNode();
    h.brain->dialog()->setText("No badge");
    // Clearing the emoji saves the node with none rather than the pin.
    h.brain->dialog()->chooser()->clearEmoji();
    ASSERT_TRUE(h.brain->saveDialog());
    EXPECT_EQ(h.data.brainNodes.last().emoji, std::nullopt);
}

// Editing a node without an emoji must not give it one.
TEST_F(BrainMapControllerTest, EditingKeepsTheNodesOwnEmojiNoneIncluded)
{
    // bare has no emoji and a task link, and starred has a star, so the dialog's default pin
    // cannot be mistaken for the node's own emoji.
    BrainNode bare = node("a", 40, 50);
    bare.emoji.reset();
    bare.taskId = "task-1";
    BrainNode starred = node("b", 0, 0);
    starred.emoji = "⭐";
    BrainHarness h({bare, starred});
    h.brain->selectNode("a");
    // The chooser shows no emoji, so saving cannot add one.
    EXPECT_FALSE(h.brain->dialog()->chooser()->hasEmoji());
    h.brain->dialog()->setText("Renamed");
    ASSERT_TRUE(h.brain->saveDialog());
    EXPECT_EQ(h.stored("a")->emoji, std::nullopt);
    EXPECT_EQ(h.stored("a")->text, "Renamed");
    // The edit changes only the text; the place and task link stay.
    EXPECT_EQ(QPointF(h.stored("a")->x, h.stored("a")->y), QPointF(40, 50));
    EXPECT_EQ(h.stored("a")->taskId, QString("task-1"));

    h.brain->selectNode("b");
    EXPECT_EQ(h.brain->dialog()->chooser()->emojiText(), "⭐");
    EXPECT_EQ(h.brain->dialog()->title(), "Edit brain node");
}

// Sync changed the node while its dialog was open: the edit lands on the node as it is now.
TEST_F(BrainMapControllerTest, AnEditAppliesToTheNodeAsSyncLeftIt)
{
    BrainHarness h({node("a", 10, 10), node("b", 300, 10)}, {{.from = "a", .to = "b"}});
    h.brain->selectNode("a");
    h.brain->dialog()->setText("Edited here");
    AppData synced = h.data;
    // While the dialog is open, sync moves a, links it to task "t" and adds node c.
    synced.brainNodes[0] = synced.brainNodes[0].copyWith({.x = 500, .y = 220, .taskId = std::optional<QString>("t")});
    synced.brainNodes.append(node("c", 0, 300));
    h.syncReplaces(synced);
    // Saving applies the dialog's text to the node as sync left it, so the new place, the task
    // link, node c and the a→b edge all survive.
    ASSERT_TRUE(h.brain->saveDialog());
    ASSERT_EQ(h.data.brainNodes.size(), 3);
    EXPECT_EQ(h.stored("a")->text, "Edited here");
    EXPECT_EQ(QPointF(h.stored("a")->x, h.stored("a")->y), QPointF(500, 220));
    EXPECT_EQ(h.stored("a")->taskId, QString("t"));
    EXPECT_TRUE(h.stored("c"));
    EXPECT_EQ(h.data.brainEdges.size(), 1);
}

// Sync deleted the node while its dialog was open: the user is told, and the text is kept as a new idea.
TEST_F(BrainMapControllerTest, AnEditOfANodeSyncDeletedIsKeptAsANewIdeaAndSaidSo)
{
    BrainHarness h({node("a", 10, 10), node("b", 300, 10)});
    h.brain->selectNode("a");
    h.brain->dialog()->setText("Still wanted");
    AppData synced = h.data;
    // removeFirst drops "a", the node being edited.
    synced.brainNodes.removeFirst();
    h.syncReplaces(synced);
    ASSERT_TRUE(h.brain->saveDialog());
    // There is b plus one new idea holding the edited text, and a is not recreated under its old
    // id.
    ASSERT_EQ(h.data.brainNodes.size(), 2);
    EXPECT_FALSE(h.stored("a"));
    EXPECT_EQ(h.data.brainNodes.last().text, "Still wanted");
    EXPECT_EQ(h.snacks, QStringList{"This idea was removed elsewhere, so your edit was saved as a new idea."});
}

TEST_F(BrainMapControllerTest, ANodeBecomesOneTaskHoweverOftenItIsAsked)
{
    BrainHarness h({node("a", 10, 10, "Call the plumber")});
    h.brain->nodeToTask("a");
    // The second call finds the task link from the first and makes no second note.
    h.brain->nodeToTask("a");
    ASSERT_EQ(h.data.notes.size(), 1);
    const StickyNote& note = h.data.notes.first();
    EXPECT_EQ(note.text, "Call the plumber");
    EXPECT_EQ(note.status, NoteStatus::todo);
    EXPECT_EQ(QPointF(note.x, note.y), QPointF(24, 24));
    EXPECT_EQ(h.stored("a")->taskId, note.id);
    EXPECT_EQ(h.snacks, QStringList{"Added “Call the plumber” to Stickyboard."});
    // One update: the note and the node's link were written together, by the first call only.
    EXPECT_EQ(h.updates, 1);
}

TEST_F(BrainMapControllerTest, ANodeThatBecameATaskElsewhereMakesNoSecondNote)
{
    BrainHarness h({node("a", 10, 10)});
    AppData synced = h.data;
    // Sync sets the task link as though made elsewhere.
    synced.brainNodes[0] = synced.brainNodes[0].copyWith({.taskId = std::optional<QString>("remote-task")});
    h.syncReplaces(synced);
    // The call reads the current snapshot, sees the link and writes nothing.
    h.brain->nodeToTask("a");
    EXPECT_TRUE(h.data.notes.isEmpty());
    EXPECT_EQ(h.updates, 0);

    // Then sync removes every node, and the call only reports with a snack.
    synced.brainNodes.clear();
    h.syncReplaces(synced);
    h.brain->nodeToTask("a");
    EXPECT_TRUE(h.data.notes.isEmpty());
    EXPECT_EQ(h.snacks, QStringList{"This idea was removed elsewhere, so no task was made."});
}

TEST_F(BrainMapControllerTest, DroppingTheFirstRowOnTheThirdStacksThemAgain)
{
    BrainHarness h({node("a", 10, 0), node("b", 20, 100), node("c", 30, 200)});
    // Dropping a on c's row gives the order b, c, a, stacked 160 apart from 0, with x kept.
    h.brain->reorderByDrop("a", "c");
    EXPECT_EQ(h.stored("b")->y, 0);
    EXPECT_EQ(h.stored("c")->y, 160);
    EXPECT_EQ(h.stored("a")->y, 320);
    EXPECT_EQ(h.stored("a")->x, 10);
    EXPECT_EQ(h.data.brainNodes.first().id, "a"); // the stored list keeps its order
    // Dropping a row on itself writes nothing, so updates stays at the 1 from the first drop.
    h.brain->reorderByDrop("b", "b");
    EXPECT_EQ(h.updates, 1);
}

// Nodes at the same height keep their list order, so the narrow list shows them as stored.
TEST_F(BrainMapControllerTest, TheNarrowListBreaksTiesByListOrder)
{
    // a at 40 is higher and comes first; d, c and b all sit at 80 and keep their stored order.
    BrainHarness h({node("d", 0, 80), node("c", 0, 80), node("b", 0, 80), node("a", 0, 40)});
    BrainNodeModel* list = h.brain->listNodes();
    QStringList shown;
    for (int row = 0; row < list->rowCount(); ++row)
        shown.append(list->data(list->index(row), BrainNodeModel::NodeIdRole).toString());
    EXPECT_EQ(shown, (QStringList{"a", "d", "c", "b"}));
    // Dropping b on a's row puts b in a's place, giving b, a, d, c, and the restack keeps that
    // order.
    h.brain->reorderByDrop("b", "a");
    shown.clear();
    for (int row = 0; row < list->rowCount(); ++row)
        shown.append(list->data(list->index(row), BrainNodeModel::NodeIdRole).toString());
    EXPECT_EQ(shown, (QStringList{"b", "a", "d", "c"}));

    // A map large enough for a sort to split its ties: each height keeps the list's order.
    QList<BrainNode> many;
    QStringList expected;
    // Expected order: ids with i % 3 of 0 first, then 1, then 2, each ascending, matching the
    // heights 0, 50 and 100 given below.
    for (int height = 0; height < 3; ++height) {
        for (int i = 0; i < 40; ++i) {
            if (i % 3 == height)
                expected.append(QString::number(i));
        }
    }
    for (int i = 0; i < 40; ++i)
        many.append(node(QString::number(i), 0, (i % 3) * 50.0));
    BrainHarness large(many);
    shown.clear();
    for (int row = 0; row < large.brain->listNodes()->rowCount(); ++row)
        shown.append(large.brain->listNodes()
                         ->data(large.brain->listNodes()->index(row), BrainNodeModel::NodeIdRole)
                         .toString());
    EXPECT_EQ(shown, expected);
}

TEST_F(BrainMapControllerTest, ARequestFromAnotherPageOpensTheDialogOnceWhenThePageTakesIt)
{
    BrainHarness h;
    QSignalSpy opened(h.brain.get(), &BrainMapController::dialogRequested);
    EXPECT_FALSE(h.brain->takePendingAddNode());
    // The request only marks the add as pending, and no dialog opens until the page takes it.
    h.brain->requestAddNode();
    EXPECT_EQ(opened.size(), 0);
    // Taking it opens the dialog once and clears the mark, so the next take is false.
    EXPECT_TRUE(h.brain->takePendingAddNode());
    EXPECT_FALSE(h.brain->takePendingAddNode());
    EXPECT_EQ(opened.size(), 1);
    EXPECT_FALSE(h.brain->dialog()->editing());
}

TEST_F(BrainMapControllerTest, ASmallerCanvasMovesOnlyTheCardsItPullsIn)
{
    BrainHarness h({node("a", 10, 10), node("b", 900, 10), node("c", 20, 20)});
    ModelRecorder cards(*h.brain->nodes());
    // Only b at 900 is past the new limit 800 − 240 − 8 = 552; a and c are inside, so one change
    // is reported, for row 1.
    h.brain->setCanvasSize({800, 600});
    EXPECT_EQ(cards.told, QStringList{"change 1"});
    EXPECT_EQ(h.brain->nodes()->data(h.brain->nodes()->index(1), BrainNodeModel::DisplayXRole).toDouble(), 552);
    // The pull-in changes only what is drawn; the stored x stays 900.
    EXPECT_EQ(h.stored("b")->x, 900);
}
