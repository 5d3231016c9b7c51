// The brain map's rules: node heights, where a node is drawn on a canvas,
// how links bow, which links may be made, and the narrow list's order.
#include "model/model_operations.h"
#include "test_printers.h"
#include "ui/brain/brain_geometry.h"

#include <gtest/gtest.h>

using namespace varn;
using namespace varn::brain;

namespace {

// Sets only id, text and place; the default text "Idea" is short enough to give the smallest node
// height.
BrainNode node(const QString& id, double x, double y, const QString& text = QStringLiteral("Idea"))
{
    BrainNode made;
    made.id = id;
    made.text = text;
    made.x = x;
    made.y = y;
    return made;
}

// Names the nodes a, b, c and so on by index and spaces them 10 apart in x, so each case sets only
// heights and the ids come out in list order.
QList<BrainNode> nodesAtHeights(const QList<double>& heights)
{
    QList<BrainNode> nodes;
    for (qsizetype i = 0; i < heights.size(); ++i)
        nodes.append(node(QString(QChar(char16_t(u'a' + i))), 10.0 * double(i), heights.at(i)));
    return nodes;
}

} // namespace

TEST(BrainGeometryTest, NodeHeightGrowsByOneStepPerStartedGroupBeyondTheFirstFive)
{
    // The cases count text in groups of 22 characters. Up to 110 characters (five groups) the
    // height is 110, and each group started after that adds 16. So 111 and 132 give 126, 133 gives
    // 142, and 220, five groups over, gives 110 + 5 × 16 = 190.
    const struct {
        qsizetype characters;
        double height;
    } cases[] = {{0, 110}, {1, 110}, {110, 110}, {111, 126}, {132, 126}, {133, 142}, {220, 190}};
    for (const auto& c : cases)
        EXPECT_EQ(nodeHeight(QString(c.characters, QChar('x'))), c.height) << c.characters;
}

TEST(BrainGeometryTest, DisplayPositionsStayInsideTheCanvasWithoutChangingTheNode)
{
    // On a 1000 × 600 canvas the x limit is 1000 − 240 − 8 = 752 and the y limit is canvas height
    // minus node height minus 8. The lower bound of zero wins whenever a node does not fit,
    // including the empty size before layout.
    const struct {
        QPointF stored;
        QString text;
        QSizeF canvas;
        QPointF shown;
    } cases[] = {
        {{5000, 40}, "Idea", {1000, 600}, {752, 40}},             // pulled in from the right
        {{-30, -5}, "Idea", {1000, 600}, {0, 0}},                 // never above or left of the corner
        {{100, 900}, "Idea", {1000, 600}, {100, 482}},            // 600 - 110 - 8
        {{100, 900}, QString(111, 'x'), {1000, 600}, {100, 466}}, // a taller node stops higher
        {{300, 300}, "Idea", {200, 100}, {0, 0}},                 // a canvas smaller than a node
        {{300, 300}, "Idea", {0, 0}, {0, 0}},                     // before the first layout
        {{752, 482}, "Idea", {1000, 600}, {752, 482}},            // exactly at the limit
    };
    for (const auto& c : cases) {
        const BrainNode stored = node("n", c.stored.x(), c.stored.y(), c.text);
        EXPECT_EQ(displayPosition(stored, c.canvas), c.shown) << c.stored.x() << "," << c.stored.y();
        EXPECT_EQ(stored.x, c.stored.x());
    }
}

TEST(BrainGeometryTest, ALinkBowsUpwardsAboveTheHigherOfItsEnds)
{
    // Each end's anchor is its point plus (120, 55), as the anchorOf check shows. The middle
    // control point sits halfway across in x and 38 above the higher anchor. So (0,0) to (200,100)
    // gives anchors (120,55) and (320,155) and control (220, 55 − 38 = 17). Swapping the ends
    // swaps only the outer points, and a link from a point to itself still bows up by 38.
    const struct {
        QPointF from;
        QPointF to;
        Curve curve;
    } cases[] = {
        {{0, 0}, {200, 100}, {{120, 55}, {220, 17}, {320, 155}}},
        {{200, 100}, {0, 0}, {{320, 155}, {220, 17}, {120, 55}}},
        {{40, 300}, {40, 300}, {{160, 355}, {160, 317}, {160, 355}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(curveBetween(c.from, c.to), c.curve);
    EXPECT_EQ(anchorOf({10, 20}), QPointF(130, 75));
}

TEST(BrainGeometryTest, NoSecondLinkEitherWayAndNoLinkToItself)
{
    // With edges a→b and c→a, edgeExists matches either direction, so b→a and a→c count as
    // existing. canLink also refuses a node linked to itself, and it does not ask whether d or e
    // are nodes at all.
    const QList<BrainEdge> edges = {{.from = "a", .to = "b"}, {.from = "c", .to = "a"}};
    const struct {
        QString from;
        QString to;
        bool exists;
        bool allowed;
    } cases[] = {
        {"a", "b", true, false}, {"b", "a", true, false},  {"a", "c", true, false},
        {"b", "c", false, true}, {"a", "a", false, false}, {"d", "e", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(edgeExists(edges, c.from, c.to), c.exists) << c.from.toStdString() << c.to.toStdString();
        EXPECT_EQ(canLink(edges, c.from, c.to), c.allowed) << c.from.toStdString() << c.to.toStdString();
    }
}

TEST(BrainGeometryTest, LinksToMissingNodesAreLeftOut)
{
    const QList<BrainNode> nodes = {node("a", 0, 0), node("b", 0, 0), node("c", 0, 0)};
    // Each result pair holds indices into the node list, not ids. Both edges touching "gone" are
    // dropped, and c→a becomes {2, 0}.
    const QList<BrainEdge> edges = {
        {.from = "a", .to = "b"}, {.from = "a", .to = "gone"}, {.from = "gone", .to = "c"}, {.from = "c", .to = "a"}};
    EXPECT_EQ(indexedEdges(nodes, edges), (QList<IndexedEdge>{{0, 1}, {2, 0}}));
}

TEST(BrainGeometryTest, NewNodesSpawnInThreeColumnsInsideABand)
{
    // Columns sit 284 apart (32, 316, 600) and the second row is 254 below the first. After six
    // nodes the next band starts again at the top row, 50 lower, so 6 gives (32, 82) and 7 gives
    // (316, 82).
    const struct {
        qsizetype existing;
        QPointF spawn;
    } cases[] = {{0, {32, 32}}, {1, {316, 32}}, {2, {600, 32}}, {3, {32, 286}}, {6, {32, 82}}, {7, {316, 82}}};
    for (const auto& c : cases)
        EXPECT_EQ(brainNodeSpawnOffset(c.existing), c.spawn) << c.existing;
}

TEST(BrainGeometryTest, TheListOrderFollowsHeightAndKeepsListOrderForTies)
{
    // The order is by y alone and stable. In {160, 0, 160, 0} the two 0s come first as b then d,
    // and the two 160s follow as a then c.
    const struct {
        QList<double> heights;
        QStringList order;
    } cases[] = {
        {{300, 100, 200}, {"b", "c", "a"}},
        {{80, 80, 80, 80}, {"a", "b", "c", "d"}},
        {{160, 0, 160, 0}, {"b", "d", "a", "c"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listOrder(nodesAtHeights(c.heights)), c.order);
}

TEST(BrainGeometryTest, StackingGivesEachNodeItsPlaceTimesTheRowStepAndKeepsX)
{
    const QList<BrainNode> nodes = nodesAtHeights({300, 100, 200});
    // The order b, c, a puts b on row 0, c on row 1 and a on row 2, 160 apart. The result keeps
    // the input's list order, so index 0 is still a, now at y 320.
    const QList<BrainNode> stacked = stackedInOrder(nodes, {"b", "c", "a"});
    ASSERT_EQ(stacked.size(), 3);
    EXPECT_EQ(stacked.at(0).id, "a");
    EXPECT_EQ(stacked.at(0).y, 320);
    EXPECT_EQ(stacked.at(1).y, 0);
    EXPECT_EQ(stacked.at(2).y, 160);
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_EQ(stacked.at(i).x, nodes.at(i).x);
}
