#include "ui/board/stickyboard_layout.h"
#include "ui/board/stickyboard_placement.h"

#include "test_printers.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>
#include <random>

using namespace varn;

namespace {

struct BoundsCase {
    const char* name;
    int lane;
    double width, gap, laneHeight, cardHeight, cardWidth;
    StickyboardLaneBounds expected;
};

StickyNote note(const QString& id, NoteStatus status, double x, double y, QList<TaskStep> steps = {})
{
    StickyNote n;
    n.id = id;
    n.status = status;
    n.x = x;
    n.y = y;
    n.steps = std::move(steps);
    return n;
}

// The overlap rule written out pass by pass, to check the sorted sweep against.
QPointF overlapPassByPass(QPointF position, const QList<QRectF>& occupied, double h, double w)
{
    const double x = position.x();
    double y = position.y();
    for (qsizetype pass = 0; pass < occupied.size() + 1; ++pass) {
        double next = y;
        bool overlapped = false;
        for (const QRectF& r : occupied) {
            if (x + w > r.left() && x < r.right() && y + h > r.top() && y < r.bottom()) {
                next = std::max(next, r.bottom() + 16);
                overlapped = true;
            }
        }
        y = next;
        if (!overlapped)
            break;
    }
    return {x, y};
}

} // namespace

TEST(StickyboardPlacement, LaneBounds)
{
    const BoundsCase cases[] = {
        // L = 350: lane 1 starts at 375.
        {"wide board, middle lane", 1, 1100, 25, 600, 260, 280, {389, 431, 54, 292}},
        // A card wider than L - 28 = 322 counts as 322 wide.
        {"card wider than the lane", 0, 1100, 25, 600, 260, 400, {14, 14, 54, 292}},
        {"narrow lane keeps maxLeft at minLeft",
         2,
         60,
         16,
         600,
         260,
         280,
         {2 * (28.0 / 3 + 16) + 14, 2 * (28.0 / 3 + 16) + 14, 54, 292}},
        // Taller than LH - 102: the top range collapses to 54.
        {"card taller than the lane", 0, 1100, 25, 300, 260, 280, {14, 56, 54, 54}},
        {"lane 5 counts as Done", 5, 1100, 25, 600, 260, 280, {764, 806, 54, 292}},
        {"lane -1 counts as To do", -1, 1100, 25, 600, 260, 280, {14, 56, 54, 292}},
    };
    for (const BoundsCase& c : cases) {
        const StickyboardLaneBounds bounds =
            stickyboardLaneBounds(c.lane, c.width, c.gap, c.laneHeight, c.cardHeight, c.cardWidth);
        EXPECT_DOUBLE_EQ(bounds.minLeft, c.expected.minLeft) << c.name;
        EXPECT_DOUBLE_EQ(bounds.maxLeft, c.expected.maxLeft) << c.name;
        EXPECT_DOUBLE_EQ(bounds.minTop, c.expected.minTop) << c.name;
        EXPECT_DOUBLE_EQ(bounds.maxTop, c.expected.maxTop) << c.name;
    }
}

TEST(StickyboardPlacement, ClampAndSoftSnap)
{
    // Lane 1 of a 1100 board: x 389…431, y 54…292.
    EXPECT_EQ(clampStickyboardPosition({0, 1000}, 1, 1100, 25, 600, 260, 280), QPointF(389, 292));
    EXPECT_EQ(clampStickyboardPosition({400, 100}, 1, 1100, 25, 600, 260, 280), QPointF(400, 100));

    const StickyboardLaneBounds bounds = stickyboardLaneBounds(1, 1100, 25, 600, 260, 280);
    const struct {
        QPointF given;
        QPointF expected;
    } snaps[] = {
        {{389 + 10, 64}, {389, 54}},         // within 10 of both edges: pulled to them
        {{389 + 10.5, 64.5}, {399.5, 64.5}}, // just outside: kept
        {{431 + 5, 300}, {431, 292}},        // right and bottom only clamp, never attract
        {{420, 285}, {420, 285}},
    };
    for (const auto& snap : snaps)
        EXPECT_EQ(softSnapStickyboardPosition(snap.given, bounds), snap.expected) << snap.given.x();
}

TEST(StickyboardPlacement, OverlapPushesDownOnly)
{
    EXPECT_EQ(resolveStickyboardOverlap({20, 54}, {}, 260, 280), QPointF(20, 54));

    // Touching the bottom edge is no overlap.
    const QList<QRectF> one{QRectF(14, 54, 280, 260)};
    EXPECT_EQ(resolveStickyboardOverlap({14, 314}, one, 260, 280), QPointF(14, 314));
    // Beside it (x past the right edge) is no overlap either.
    EXPECT_EQ(resolveStickyboardOverlap({294, 54}, one, 260, 280), QPointF(294, 54));
    EXPECT_EQ(resolveStickyboardOverlap({30, 100}, one, 260, 280), QPointF(30, 330));

    // Each pass moves the card below what it overlaps at its current y.
    const QList<QRectF> stack{QRectF(14, 54, 280, 260), QRectF(14, 330, 280, 260), QRectF(14, 606, 280, 260)};
    EXPECT_EQ(resolveStickyboardOverlap({14, 54}, stack, 260, 280), QPointF(14, 882));
}

TEST(StickyboardPlacement, SortedSweepAgreesWithThePassByPassRule)
{
    // Cards of a few widths and heights on a coarse grid, so that edges touch,
    // cards sit side by side, and long chains run out of passes.
    std::mt19937 random(20261215);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int trial = 0; trial < 3000; ++trial) {
        QList<QRectF> occupied;
        const int count = pick(12);
        for (int i = 0; i < count; ++i)
            occupied.append(QRectF(pick(4) * 70, pick(10) * 60, 140 + pick(3) * 70, 60 + pick(4) * 60));
        const QPointF asked(pick(5) * 70, pick(12) * 60 - 60);
        const double h = 60 + pick(4) * 60;
        const double w = 70 + pick(3) * 70;
        ASSERT_EQ(resolveStickyboardOverlap(asked, occupied, h, w), overlapPassByPass(asked, occupied, h, w))
            << "trial " << trial;
    }
}

TEST(StickyboardLayout, GeometryFollowsTheOfferedWidth)
{
    const StickyboardLayout narrow = layoutStickyboard({}, 800);
    EXPECT_DOUBLE_EQ(narrow.gap, 16);
    EXPECT_DOUBLE_EQ(narrow.width, 842); // wider than offered: the board scrolls sideways

    const StickyboardLayout wide = layoutStickyboard({}, 1100);
    EXPECT_DOUBLE_EQ(wide.gap, 25);
    EXPECT_DOUBLE_EQ(wide.width, 1100);
    EXPECT_DOUBLE_EQ(wide.laneWidth, 350);
    EXPECT_DOUBLE_EQ(wide.cardWidth, 280);
    // An empty board: 440-high lanes, 22 gap, 78 basket.
    EXPECT_DOUBLE_EQ(wide.laneHeight, 440);
    EXPECT_DOUBLE_EQ(wide.height, 540);
    EXPECT_DOUBLE_EQ(wide.basketTop(), 462);
}

TEST(StickyboardLayout, NoteHeightsGrowWithStepText)
{
    const auto steps = [](QList<int> lengths) {
        QList<TaskStep> list;
        for (int length : lengths)
            list.append({QString::number(list.size()), QString(length, QLatin1Char('a')), false});
        return list;
    };
    // Card 280 wide: floor(216 / 5.8) = 37 characters a line.
    const struct {
        const char* name;
        QList<int> lengths;
        double height;
    } cases[] = {
        {"no steps", {}, 260},
        {"two short steps stay within the first 50", {5, 37}, 260}, // 23 + 23 = 46
        {"three short steps", {1, 1, 1}, 279},                      // 69 - 50
        {"a long step wraps to three lines", {75}, 260},            // 49
        {"long steps", {75, 112}, 260 + 49 + 63 - 50},              // 3 and 4 lines
        {"an empty step still takes a line", {0, 0, 0}, 279},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(stickyNoteHeight(note("n", NoteStatus::todo, 0, 0, steps(c.lengths)), 280), c.height)
            << c.name;
    // Very narrow cards still count at least 18 characters a line (80 / 5.8 = 13).
    EXPECT_DOUBLE_EQ(stickyNoteHeight(note("n", NoteStatus::todo, 0, 0, steps({36, 36, 1})), 40),
                     260 + 35 + 35 + 23 - 50);

    EXPECT_EQ(stickyNoteTextLines(note("n", NoteStatus::todo, 0, 0), 260), 8);
    EXPECT_EQ(stickyNoteTextLines(note("n", NoteStatus::todo, 0, 0, steps({1})), 260), 7);
    EXPECT_EQ(stickyNoteTextLines(note("n", NoteStatus::todo, 0, 0), 100), 5);
}

TEST(StickyboardLayout, PlacesStoredAndStacksUnplacedNotes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<StickyNote> notes{
        note("a", NoteStatus::todo, 100, 200),
        note("b", NoteStatus::todo, 100, 200), // same place: pushed below the first
        note("c", NoteStatus::doing, 24, 72),  // the default position: stacked
        note("d", NoteStatus::doing, nan, 300),
        note("e", NoteStatus::done, 5000, 5000), // far outside: clamped into its lane
    };
    const StickyboardLayout layout = layoutStickyboard(notes, 1100);
    // Two To-do notes: 2 × (260 + 16) + 124 = 676.
    EXPECT_DOUBLE_EQ(layout.laneHeight, 676);
    EXPECT_EQ(layout.laneCounts, (std::array<int, 3>{2, 2, 1}));

    ASSERT_EQ(layout.cards.size(), 5);
    const auto at = [&](int i) { return layout.cards.at(i).position; };
    EXPECT_EQ(layout.cards.at(0).noteIndex, 0);
    EXPECT_EQ(at(0), QPointF(56, 200)); // x clamped to 14…56
    EXPECT_EQ(at(1), QPointF(56, 476));
    // Doing lane starts at 375; centred x = 375 + 35 = 410; stack y 54, then 330.
    EXPECT_EQ(at(2), QPointF(410, 54));
    EXPECT_EQ(at(3), QPointF(410, 330));
    EXPECT_EQ(at(4), QPointF(806, 676 - 260 - 48));
    EXPECT_EQ(layout.cards.at(4).lane, 2);
}

TEST(StickyboardLayout, ArchivedNotesAreNotOnTheBoard)
{
    StickyNote archived = note("gone", NoteStatus::todo, 0, 0);
    archived.archived = true;
    const StickyboardLayout layout = layoutStickyboard({archived, note("kept", NoteStatus::done, 0, 0)}, 1100);
    ASSERT_EQ(layout.cards.size(), 1);
    EXPECT_EQ(layout.cards.first().noteIndex, 1);
    EXPECT_EQ(layout.laneCounts, (std::array<int, 3>{0, 0, 1}));
}

TEST(StickyboardLayout, StatusForXAndNewNotePositions)
{
    EXPECT_EQ(stickyboardStatusForX(100, 1), NoteStatus::todo);
    EXPECT_EQ(stickyboardStatusForX(-50, 1100), NoteStatus::todo);
    EXPECT_EQ(stickyboardStatusForX(366.7, 1100), NoteStatus::doing);
    // Over the gap between Doing and Done, but in the right third.
    EXPECT_EQ(stickyboardStatusForX(740, 1100), NoteStatus::done);
    EXPECT_EQ(stickyboardStatusForX(5000, 1100), NoteStatus::done);

    // 0.12 × 1100 = 132; the third new To-do note at 512, the fourth back at 24.
    EXPECT_EQ(newStickyNotePosition(NoteStatus::todo, 0, 1100), QPointF(132, 24));
    EXPECT_EQ(newStickyNotePosition(NoteStatus::todo, 2, 1100), QPointF(132, 512));
    EXPECT_EQ(newStickyNotePosition(NoteStatus::todo, 3, 1100), QPointF(132, 24));
    // Done at 2.12 × 1100 is limited to W - 268.
    EXPECT_EQ(newStickyNotePosition(NoteStatus::done, 1, 1100), QPointF(832, 268));
    // A board never laid out (only the touch board was shown).
    EXPECT_EQ(newStickyNotePosition(NoteStatus::todo, 1, 0), QPointF(24, 268));
}

TEST(StickyboardLayout, ADraggedCardStaysOnTheBoardAndComesToRestInTheLaneUnderItsCentre)
{
    // An empty board 1100 × 540: lanes 350 wide and 440 high, 25 apart; cards 280 × 260.
    const StickyboardLayout board = layoutStickyboard({}, 1100);
    const QSizeF card(280, 260);

    const struct {
        QPointF wanted;
        QPointF drawn;
    } drags[] = {
        {{-20, -5}, {8, 8}},
        {{300, 200}, {300, 200}},
        // Up to 8 from the right edge; over the bottom edge by up to half the card.
        {{1000, 900}, {812, 402}},
    };
    for (const auto& d : drags)
        EXPECT_EQ(board.dragPlace(d.wanted, card), d.drawn) << d.wanted.x() << "," << d.wanted.y();

    // The basket takes a card whose centre is at least 190 from the right and 130 from the bottom.
    const struct {
        QPointF position;
        bool archived;
    } baskets[] = {
        {{770, 280}, true}, {{769.5, 280}, false}, {{770, 279.5}, false}, {{812, 402}, true}, {{100, 402}, false},
    };
    for (const auto& b : baskets)
        EXPECT_EQ(board.basketTakes(QRectF(b.position, card)), b.archived) << b.position.x() << "," << b.position.y();

    const struct {
        QPointF position;
        StickyboardDrop rest;
    } drops[] = {
        // Doing takes x 389…431 and y 54…132.
        {{456, 210}, {NoteStatus::doing, {431, 132}}},
        // Within 10 of the lane's left and top edges: drawn onto them.
        {{398, 60}, {NoteStatus::doing, {389, 54}}},
        // Over the gap between Doing and Done, but with the centre in the right third.
        {{600, 100}, {NoteStatus::done, {764, 100}}},
        {{-200, 5}, {NoteStatus::todo, {14, 54}}},
    };
    for (const auto& d : drops) {
        const StickyboardDrop rest = board.dropPlace(d.position, card);
        EXPECT_EQ(rest.status, d.rest.status) << d.position.x();
        EXPECT_EQ(rest.position, d.rest.position) << d.position.x();
    }
}

TEST(StickyboardLayout, RestingTiltIsStableAndSmall)
{
    const double tilt = stickyNoteRestingTilt(QStringLiteral("note-1"));
    EXPECT_EQ(tilt, stickyNoteRestingTilt(QStringLiteral("note-1")));
    QSet<double> seen;
    for (int i = 0; i < 50; ++i) {
        const double t = stickyNoteRestingTilt(QString::number(i));
        EXPECT_LE(std::abs(t), 3.0 / 900);
        EXPECT_DOUBLE_EQ(std::round(t * 900), t * 900); // whole steps of 1/900
        seen.insert(t);
    }
    EXPECT_GT(seen.size(), 3); // the ids spread over the tilts
}
