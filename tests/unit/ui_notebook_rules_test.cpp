// The Notes page's rules: where cards are drawn, when a pointer drags, the
// narrow list's order and reorder, the texts of cards and previews, and the
// page dialog's save rules.
#include "scoped_time_zone.h"
#include "test_printers.h"
#include "ui/notebook/notebook_note_dialog.h"
#include "ui/notebook/notebook_painters.h"
#include "ui/notebook/notebook_rules.h"

#include <gtest/gtest.h>

using namespace varn;
using namespace varn::notebook;

namespace {

// Builds a page with a title made from its id; x keeps its default, and the y and time are the
// only keys the list sorts by.
NotebookNote page(const QString& id, double y, const Instant& updatedAt = Instant::local(2026, 3, 1))
{
    NotebookNote note;
    note.id = id;
    note.title = "Page " + id;
    note.y = y;
    note.updatedAt = updatedAt;
    return note;
}

QStringList idsOf(const QList<NotebookNote>& pages)
{
    QStringList ids;
    for (const NotebookNote& note : pages)
        ids.append(note.id);
    return ids;
}

QList<double> ysOf(const QList<NotebookNote>& pages)
{
    QList<double> ys;
    for (const NotebookNote& note : pages)
        ys.append(note.y);
    return ys;
}

// A stored card position, the canvas size and the position where the card must be drawn.
struct ClampCase {
    QPointF stored;
    QSizeF canvas;
    QPointF drawn;
};

class CardPlacement : public ::testing::TestWithParam<ClampCase> {};

// Only the drawn position is clamped; the value passed in stays untouched.
TEST_P(CardPlacement, StaysInsideTheCanvasWithoutChangingTheStoredPlace)
{
    const ClampCase c = GetParam();
    EXPECT_EQ(drawnCardPosition(c.stored, c.canvas), c.drawn);
}

// The far limits are canvas minus card minus a 12 margin: 900 - 548 - 12 gives a card width of 340
// and 600 - 318 - 12 a height of 270. A 363-wide canvas leaves 363 - 352 = 11, below the 12
// margin, so x is pinned to 12; a 293-high canvas leaves 293 - 282 = 11, so y is pinned to 12 as
// well.
INSTANTIATE_TEST_SUITE_P(Notebook, CardPlacement,
                         ::testing::Values(ClampCase{{2000, 2000}, {900, 600}, {548, 318}}, // beyond the far corner
                                           ClampCase{{100, 80}, {900, 600}, {100, 80}},     // inside: unchanged
                                           ClampCase{{-50, 5}, {900, 600}, {12, 12}}, // above and left of the margin
                                           ClampCase{{0, 1}, {900, 600}, {12, 12}}, // narrow-list positions clamp to 12
                                           ClampCase{{200, 100}, {363, 600}, {12, 100}}, // narrower than 364: x is 12
                                           ClampCase{{200, 100}, {364, 293}, {12, 12}}, // exactly the card plus margins
                                           ClampCase{{548, 318}, {900, 600}, {548, 318}})); // exactly the far corner

// A pointer's offset from its press point, and whether that offset counts as a drag.
struct ThresholdCase {
    QPointF delta;
    bool moved;
};

class DragThreshold : public ::testing::TestWithParam<ThresholdCase> {};

// The threshold is on the offset's length, not on each axis: (4.9, 4.9) is about 6.93 long and
// stays still, while (5, 5) is about 7.07 and moves; exactly 7 does not move.
TEST_P(DragThreshold, MovesOnlyBeyondSevenPixels) { EXPECT_EQ(movedPastThreshold(GetParam().delta), GetParam().moved); }

INSTANTIATE_TEST_SUITE_P(Notebook, DragThreshold,
                         ::testing::Values(ThresholdCase{{0, 0}, false}, ThresholdCase{{7, 0}, false},
                                           ThresholdCase{{0, -7}, false}, ThresholdCase{{4.9, 4.9}, false},
                                           ThresholdCase{{7.01, 0}, true}, ThresholdCase{{5, 5}, true},
                                           ThresholdCase{{-8, 0}, true}));

// When the high end is below the low end, the low end wins: clamping 50 into 12..8 gives 12.
TEST(NotebookRules, ClampPinsARangeTooSmallToItsLowEnd)
{
    EXPECT_EQ(clampToRange(50, 12, 8), 12);
    EXPECT_EQ(clampToRange(50, 12, 40), 40);
    EXPECT_EQ(clampToRange(-3, 12, 40), 12);
}

// The page made or edited last is drawn last, over every page it overlaps.
TEST(NotebookRules, TheCanvasStacksTheLatestPageOnTopAndHidesArchivedPages)
{
    QList<NotebookNote> pages = {page("old", 0, Instant::local(2026, 1, 1)), page("new", 0, Instant::local(2026, 3, 1)),
                                 page("mid", 0, Instant::local(2026, 2, 1))};
    pages.append(page("archived", 0, Instant::local(2026, 4, 1)));
    pages.back().archived = true;
    // Archived pages are filtered out first, so the archived page is missing even though its time
    // is the latest.
    QList<NotebookNote> shown = shownPages(pages);
    // Sorting by update time, oldest first, leaves the latest page last, which is drawn on top.
    sortForStacking(shown);
    EXPECT_EQ(idsOf(shown), QStringList({"old", "mid", "new"}));
}

// On a 900 x 600 canvas the grid of free places is (24, 24), (388, 24),
// (24, 318) and (388, 318): two cards across and two down, 24 apart.
TEST(NotebookRules, ANewPageGoesWhereItCoversNoCard)
{
    // Only the position matters for placement, so the other fields keep their defaults.
    const auto at = [](double x, double y) {
        NotebookNote note;
        note.x = x;
        note.y = y;
        return note;
    };
    // With a 340 x 270 card and 24 gaps, places sit at x 24 and 24 + 340 + 24 = 388, and at y 24
    // and 24 + 270 + 24 = 318. A card at (2000, 20) is drawn clamped to (548, 20), over the place
    // at (388, 24). Diagonal steps go 24, 52, 80 in steps of 28, and a step is passed over only
    // when a card sits on it: the card at (24, 24) overlaps (52, 52) yet does not block it. The
    // card at (200, 150) overlaps all four grid places. A canvas 360 wide is narrower than 24 +
    // 340 + 24, so the corner is returned even though a card sits there.
    const struct {
        const char* name;
        QList<NotebookNote> shown;
        QSizeF canvas;
        QPointF expected;
    } cases[] = {
        {"an empty canvas: the corner", {}, {900, 600}, {24, 24}},
        {"the corner taken: the next place across", {at(24, 24)}, {900, 600}, {388, 24}},
        {"the first row taken: the next row", {at(24, 24), at(388, 24)}, {900, 600}, {24, 318}},
        {"a card over part of a place blocks it", {at(40, 280)}, {900, 600}, {388, 24}},
        {"a card beyond the canvas blocks where it is drawn", {at(24, 24), at(2000, 20)}, {900, 600}, {24, 318}},
        {"every place taken: a step down the diagonal",
         {at(24, 24), at(388, 24), at(24, 318), at(388, 318)},
         {900, 600},
         {52, 52}},
        {"the diagonal taken too: its next step", {at(200, 150), at(24, 24), at(52, 52)}, {900, 600}, {80, 80}},
        {"a canvas too small for a card: the corner", {at(24, 24)}, {360, 600}, {24, 24}},
        {"a canvas not laid out yet: the corner", {at(24, 24)}, {0, 0}, {24, 24}},
    };
    // Each failure names its case, so one broken rule shows which placement went wrong.
    for (const auto& c : cases)
        EXPECT_EQ(newPagePosition(c.shown, c.canvas), c.expected) << c.name;
}

TEST(NotebookRules, TheNarrowListOrdersByYThenNewestFirst)
{
    QList<NotebookNote> pages = {page("b", 1, Instant::local(2026, 1, 1)), page("a-old", 0, Instant::local(2026, 1, 1)),
                                 page("a-new", 0, Instant::local(2026, 2, 1))};
    // Lower y comes first; within the same y the newer page comes first.
    sortForMobileList(pages);
    EXPECT_EQ(idsOf(pages), QStringList({"a-new", "a-old", "b"}));
}

// Pages equal in `y` and in time must not trade places between redraws: a
// list large enough for an unstable sort to shuffle keeps its list order.
TEST(NotebookRules, PagesEqualInBothKeysKeepTheirListOrder)
{
    // Sixty-four pages share one update time and alternate between y 3 and y 1, so only the list
    // order can decide ties. The odd pages (y 1) must come first in their list order, then the
    // even ones.
    QList<NotebookNote> pages;
    QStringList expected;
    for (int i = 0; i < 64; ++i) {
        pages.append(page(QString::number(i), i % 2 == 0 ? 3 : 1));
        if (i % 2 == 1)
            expected.append(QString::number(i));
    }
    for (int i = 0; i < 64; i += 2)
        expected.append(QString::number(i));
    sortForMobileList(pages);
    EXPECT_EQ(idsOf(pages), expected);
}

// An empty order means the drop must change nothing.
struct ReorderCase {
    const char* name;
    QString dragged;
    QString target;
    std::optional<QStringList> order;
};

class NarrowReorder : public ::testing::TestWithParam<ReorderCase> {};

TEST_P(NarrowReorder, RewritesYOfTheShownPagesInTheirNewOrder)
{
    const ReorderCase c = GetParam();
    // The archived page has the lowest y; it is left out of the shown list and must keep its y.
    QList<NotebookNote> pages = {page("first", 5), page("second", 9), page("third", 12), page("archived", 2)};
    pages[3].archived = true;
    const QStringList shown = {"first", "second", "third"};
    const std::optional<QList<NotebookNote>> next = reorderedByDrop(pages, shown, c.dragged, c.target);
    ASSERT_EQ(next.has_value(), c.order.has_value());
    if (!next)
        return;
    // The notebook's list order stays; only `y` changes, and the archived page keeps its own.
    EXPECT_EQ(idsOf(*next), idsOf(pages));
    // Dropping the archived page, which comes last, and sorting the rest gives the order the list
    // would show, renumbered to 0, 1 and 2.
    QList<NotebookNote> listed = *next;
    listed.removeLast();
    sortForMobileList(listed);
    EXPECT_EQ(idsOf(listed), *c.order);
    EXPECT_EQ(ysOf(listed), QList<double>({0, 1, 2}));
    // The archived page keeps the 2 it started with.
    EXPECT_EQ(next->back().y, 2);
}

// The dragged page takes the target's place and the pages between shift by one: third on first
// gives third, first, second. A drop on itself, on an id that is not shown, or of a page that is
// not shown changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Notebook, NarrowReorder,
    ::testing::Values(ReorderCase{"FirstOnThird", "first", "third", QStringList{"second", "third", "first"}},
                      ReorderCase{"ThirdOnFirst", "third", "first", QStringList{"third", "first", "second"}},
                      ReorderCase{"SecondOnThird", "second", "third", QStringList{"first", "third", "second"}},
                      ReorderCase{"OnItself", "second", "second", std::nullopt},
                      ReorderCase{"UnknownTarget", "first", "gone", std::nullopt},
                      ReorderCase{"ArchivedDragged", "archived", "first", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The card keeps the body exactly as typed unless it is blank, while the preview trims it. Only
// the card count switches to the singular for one doodle. The paper colour's top byte becomes the
// alpha, as the expected QColor shows.
TEST(NotebookRules, CardAndPreviewTexts)
{
    EXPECT_EQ(cardBody("   "), "Blank page...");
    EXPECT_EQ(cardBody("  Kept as typed\n"), "  Kept as typed\n");
    EXPECT_EQ(previewSnippet("   "), "Empty page");
    EXPECT_EQ(previewSnippet("  Trimmed \n"), "Trimmed");
    EXPECT_EQ(cardDoodleCount(0), "0 doodles");
    EXPECT_EQ(cardDoodleCount(1), "1 doodle");
    EXPECT_EQ(cardDoodleCount(2), "2 doodles");
    EXPECT_EQ(previewDoodleLine(1), "1 doodles  •  Tap to open");
    EXPECT_EQ(deletionText("Ideas"), "“Ideas” will be removed from Notes.");
    EXPECT_EQ(paperColor(0x80FFE8A8), QColor(0xFF, 0xE8, 0xA8, 0x80));
}

// A fixed time zone keeps local times the same wherever the tests run.
class PageDialogSave : public ::testing::Test {
protected:
    test::ScopedTimeZone zone{"Europe/Berlin"};
    Instant opened = Instant::local(2026, 3, 15, 10, 30);
};

// What the dialog holds and what saving must store.
struct TitleCase {
    QString title;
    QString body;
    QString savedTitle;
    QString savedBody;
};

class TitleFromBody : public PageDialogSave, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleFromBody, TakesTheTrimmedTitleElseTheFirstBodyLine)
{
    const TitleCase c = GetParam();
    // An absent original means a new page; the last argument is the number the new page's id is
    // made from.
    const NotebookNote saved = finishedNotebookPage(std::nullopt, {.title = c.title, .body = c.body}, opened, 1);
    EXPECT_EQ(saved.title, c.savedTitle);
    EXPECT_EQ(saved.body, c.savedBody);
}

// The title is the trimmed title, else the first non-blank body line, trimmed. The body is trimmed
// only at its ends, so the spaces before the carriage return inside the body are kept. A blank
// title and body give "Untitled page" and an empty body.
INSTANTIATE_TEST_SUITE_P(
    Notebook, TitleFromBody,
    ::testing::Values(TitleCase{"", "  Groceries\nmilk and bread", "Groceries", "Groceries\nmilk and bread"},
                      TitleCase{"  Plans  ", "  Groceries\nmilk", "Plans", "Groceries\nmilk"},
                      TitleCase{"", "\n\nsecond line only", "second line only", "second line only"},
                      TitleCase{"", "first  \r\nsecond", "first", "first  \r\nsecond"},
                      TitleCase{"   ", "   ", "Untitled page", ""}));

TEST_F(PageDialogSave, ANewEmptyPageGetsTheDefaults)
{
    const NotebookNote saved = finishedNotebookPage(std::nullopt, NotebookPageValues{}, opened, 1773567000123456);
    // A new id is "notebook-" followed by the number passed in.
    EXPECT_EQ(saved.id, "notebook-1773567000123456");
    EXPECT_EQ(saved.title, "Untitled page");
    EXPECT_EQ(saved.body, "");
    EXPECT_EQ(saved.emoji, "📝");
    EXPECT_EQ(saved.paperColor, 0xFFFFF8EDu);
    // A new page starts at (24, 24), the corner a new page takes on an empty canvas.
    EXPECT_EQ(QPointF(saved.x, saved.y), QPointF(24, 24));
    EXPECT_FALSE(saved.archived);
    EXPECT_EQ(saved.createdAt, opened);
    EXPECT_EQ(saved.updatedAt, opened);
}

TEST_F(PageDialogSave, AnEditKeepsIdPlaceArchiveAndCreationAndTakesTheOpeningTime)
{
    NotebookNote original = page("notebook-7", 40);
    original.x = 310;
    original.archived = true;
    original.createdAt = Instant::local(2025, 12, 1);
    const NotebookPageValues values{.title = "New title",
                                    .body = "Body",
                                    .emoji = "🙂",
                                    .paperColor = 0xFFD8E8F3,
                                    .doodles = {DoodleStroke{.points = {{1, 2}, {3, 4}}}}};
    // The id number 99 goes unused because an edit keeps the original id.
    const NotebookNote saved = finishedNotebookPage(original, values, opened, 99);
    EXPECT_EQ(saved.id, "notebook-7");
    // x comes from the original set above and y from the 40 given to the page helper.
    EXPECT_EQ(QPointF(saved.x, saved.y), QPointF(310, 40));
    EXPECT_TRUE(saved.archived);
    EXPECT_EQ(saved.createdAt, original.createdAt);
    // The stored time is the moment the dialog was opened, not when the page was saved.
    EXPECT_EQ(saved.updatedAt, opened);
    EXPECT_EQ(saved.emoji, "🙂");
    EXPECT_EQ(saved.paperColor, 0xFFD8E8F3u);
    EXPECT_EQ(saved.doodles, values.doodles);
}

TEST(NotebookPageDialog, RecordsStrokesExactlyAndDropsSinglePoints)
{
    NotebookNoteDialog dialog;
    NotebookNote original = page("p", 0);
    original.doodles = {DoodleStroke{.points = {{0, 0}, {5, 5}}, .color = 0xFF112233, .width = 4}};
    dialog.open(original, Instant::local(2026, 3, 15), false);

    // A stroke with only its first point is dropped, and finishing it reports false.
    dialog.beginStroke({10.25, 20.5});
    EXPECT_FALSE(dialog.finishStroke());

    dialog.beginStroke({10.25, 20.5});
    dialog.extendStroke({-3.125, 170.75}); // outside the area: kept as delivered
    dialog.extendStroke({10.25, 20.5});
    EXPECT_TRUE(dialog.finishStroke());
    // Finishing moves the stroke into the page's doodles and empties the stroke in progress.
    EXPECT_TRUE(dialog.activeStroke().isEmpty());
    ASSERT_EQ(dialog.doodles().size(), 2);
    // Strokes already on the page stay first and new ones follow, drawn with ink at width 2.5.
    EXPECT_EQ(dialog.doodles()[0], original.doodles[0]);
    EXPECT_EQ(dialog.doodles()[1],
              (DoodleStroke{.points = {{10.25, 20.5}, {-3.125, 170.75}, {10.25, 20.5}}, .color = ink, .width = 2.5}));

    dialog.clearDoodles();
    EXPECT_TRUE(dialog.doodles().isEmpty());
    // Cancelling leaves the page as it was: the dialog only ever held a copy.
    EXPECT_EQ(original.doodles.size(), 1);
}

TEST(NotebookPageDialog, OffersTheFirstEighteenMoodEmojiAndThePalette)
{
    // The choices leave out the default page mark, which a new page gets on its own.
    const QStringList marks = NotebookNoteDialog::pageMarks().emoji;
    ASSERT_EQ(marks.size(), 18);
    EXPECT_EQ(marks.front(), "😀");
    EXPECT_EQ(marks.back(), "😋");
    EXPECT_FALSE(marks.contains("📝"));

    NotebookNoteDialog dialog;
    dialog.open(std::nullopt, Instant::local(2026, 3, 15), true);
    EXPECT_EQ(dialog.heading(), "New notebook page");
    // Papers are picked by index; an index that is not in the palette leaves the last choice in
    // place.
    dialog.chooser()->choosePaper(2);
    EXPECT_EQ(dialog.values().paperColor, 0xFFFFD9D0u);
    dialog.chooser()->choosePaper(4); // not a palette colour
    EXPECT_EQ(dialog.values().paperColor, 0xFFFFD9D0u);
    dialog.open(page("p", 0), Instant::local(2026, 3, 15), false);
    EXPECT_EQ(dialog.heading(), "Edit notebook page");
}

TEST(NotebookRulings, ACardHasSevenLinesAndSixteenHolesAndTheCanvasRulesEvery32)
{
    // On a 340 x 270 card the seven lines run from y 88 to y 226 and start 18 in from each side
    // (340 - 18 = 322); the sixteen holes sit at x 8 from y 16 to y 256.
    const NotebookPageRuling card = notebookPageRuling({340, 270});
    ASSERT_EQ(card.lines.size(), 7);
    EXPECT_EQ(card.lines.front(), QLineF(18, 88, 322, 88));
    EXPECT_EQ(card.lines.back().y1(), 226);
    ASSERT_EQ(card.holes.size(), 16);
    EXPECT_EQ(card.holes.front(), QPointF(8, 16));
    EXPECT_EQ(card.holes.back(), QPointF(8, 256));

    // On a 400 x 100 canvas rows fall every 32 below the height (32, 64, 96), and the margins
    // shown are 180 apart.
    const NotebookCanvasRuling canvas = notebookCanvasRuling({400, 100});
    EXPECT_EQ(canvas.rows, QList<double>({32, 64, 96}));
    EXPECT_EQ(canvas.margins, QList<double>({28, 208, 388}));
}

} // namespace
