// The Collections page's rules and changes, over a snapshot that the test
// replaces as sync would: colours, the grid, the texts of linked items, the
// link dialog's items, and changes built from the snapshot as it is when
// applied.
#include "memory_page_host.h"
#include "model/clock.h"
#include "test_printers.h"
#include "ui/collections/collection_card_model.h"
#include "ui/collections/collection_rules.h"
#include "ui/collections/collections_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace varn;
using namespace varn::collections;
using varn::test::MemoryPageHost;

namespace {

// Local instants in one fixed month, picked by day, hour and optional minute, so ids and ISO
// strings built from them come out the same on every run.
Instant at(int day, int hour, int minute = 0) { return Instant::local(2026, 3, day, hour, minute); }

CollectionReference noteReference(const QString& id) { return {CollectionSource::stickyNote, id}; }
CollectionReference ideaReference(const QString& id) { return {CollectionSource::brainNode, id}; }
// A journal reference holds the entry's date as an ISO string, yet
// AJournalLinkSurvivesAnEditThatMovesTheEntrysTime shows it still resolves after the entry's time
// of day changes.
CollectionReference dayReference(const Instant& date) { return {CollectionSource::journalEntry, date.toIso8601()}; }

// The workspace as the page sees it: the snapshot, what was handed over and the messages.
class CollectionsControllerTest : public ::testing::Test {
protected:
    // In-memory host. The fields below are references into it, so they always read the host's
    // current snapshot, update count and messages, even after replaceSnapshot.
    MemoryPageHost host;
    AppData& snapshot = host.data;
    int& updates = host.updates;
    QStringList& snacks = host.snacks;
    // Fixed clock for the whole test, at the 15th, 10:00. A created collection takes its id from
    // this clock's microseconds, as TheNameIsTrimmedAndABlankOneCreatesNothing checks.
    Clock::Override clock{[] { return at(15, 10); }};
    // Rebuilt by each open(), which destroys any earlier controller.
    std::unique_ptr<CollectionsController> controller;

    // Installs `data` and clears the counters before the controller is built, so the new
    // controller starts from this snapshot and updates or messages from an earlier open() are not
    // counted. host.page is then pointed at the new controller, and the page is marked shown.
    void open(AppData data)
    {
        snapshot = std::move(data);
        updates = 0;
        snacks.clear();
        controller = std::make_unique<CollectionsController>(host);
        host.page = controller.get();
        controller->setShown(true);
    }
    // Sync replaces the snapshot.
    void replaceSnapshot(AppData data) { host.replace(std::move(data)); }
    CollectionCard* card(int row) const { return controller->cards()->cardAt(row); }
    // Texts of the references the card lists, in card order. A card lists at most five, as
    // SevenReferencesAreCountedAndFiveListed shows.
    QStringList listedTexts(int row) const
    {
        QStringList texts;
        for (const CollectionCardReference& reference : card(row)->references())
            texts.append(reference.text);
        return texts;
    }
    // Opens the link dialog for `collectionId` and picks the candidate whose text is `text`.
    void link(const QString& collectionId, const QString& text)
    {
        controller->openLinkDialog(collectionId);
        CollectionCandidateModel* candidates = controller->candidates();
        for (int row = 0; row < candidates->rowCount(); ++row) {
            if (candidates->data(candidates->index(row), CollectionCandidateModel::TextRole).toString() == text) {
                controller->linkCandidate(row);
                return;
            }
        }
        // Reached only when the loop found no matching row.
        ADD_FAILURE() << "no candidate " << text.toStdString();
    }
};

// Colours come from a palette of four, picked by how many collections already exist. Count 4 gives
// the same colour as count 0, and count 9 gives 9 mod 4 = 1, the same as count 1.
TEST(CollectionRulesTest, NewCollectionsTakeThePaletteByCount)
{
    const std::vector<std::pair<qsizetype, Argb>> cases{{0, 0xFF6B7F6A}, {1, 0xFFFFB59D}, {2, 0xFFF2E1D8},
                                                        {3, 0xFFFFDF78}, {4, 0xFF6B7F6A}, {9, 0xFFFFB59D}};
    for (const auto& [count, colour] : cases)
        EXPECT_EQ(paletteColor(count), colour) << count;
}

// The column counts fit width / 360 rounded down, with at least one column: 719 gives 1, 720 gives
// 2, 1100 gives 3. Each column's width is what remains after a 16 gap between columns, so 1100
// gives (1100 - 32) / 3. Mobile is always one full-width column, and zero width gives one column
// of 0.
TEST(CollectionRulesTest, CardsFlowInRowsOfAtLeast360)
{
    struct Case {
        double width;
        bool mobile;
        CardGrid grid;
    };
    const std::vector<Case> cases{
        {1100, false, {3, (1100.0 - 32) / 3}}, {700, true, {1, 700}},  {700, false, {1, 700}}, {719, false, {1, 719}},
        {720, false, {2, (720.0 - 16) / 2}},   {300, false, {1, 300}}, {0, false, {1, 0}},     {1500, true, {1, 1500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cardGrid(c.width, c.mobile), c.grid) << c.width << (c.mobile ? " narrow" : " wide");
}

// The label has no singular form: 1 reads "1 linked pages".
TEST(CollectionRulesTest, LinkedPagesHaveNoSingular)
{
    EXPECT_EQ(linkedPagesText(0), "0 linked pages");
    EXPECT_EQ(linkedPagesText(1), "1 linked pages");
    EXPECT_EQ(linkedPagesText(7), "7 linked pages");
}

TEST_F(CollectionsControllerTest, FiveCreationsCycleThePaletteAndADeletionCountsAgain)
{
    open({});
    const std::vector<Argb> expected{0xFF6B7F6A, 0xFFFFB59D, 0xFFF2E1D8, 0xFFFFDF78, 0xFF6B7F6A};
    int minute = 0;
    for (const QString name : {"Work", "Ideas", "Books", "Trips", "Recipes"}) {
        // Each creation runs under its own later minute. Because the id is the clock's
        // microseconds, the fixed clock alone would give all five the same id. The override lasts
        // one loop pass.
        const Clock::Override later([&] { return at(15, 10, ++minute); });
        controller->addCollection(name);
    }
    ASSERT_EQ(snapshot.collections.size(), 5);
    for (qsizetype i = 0; i < 5; ++i)
        EXPECT_EQ(snapshot.collections[i].color, expected[std::size_t(i)]) << i;
    EXPECT_EQ(controller->count(), 5);

    // Deleting one leaves four, so the next colour is chosen by count 4, the first colour again,
    // and the cycle does not continue from the fifth creation.
    controller->deleteCollection(snapshot.collections[1].id);
    ASSERT_EQ(snapshot.collections.size(), 4);
    controller->addCollection("Garden");
    EXPECT_EQ(snapshot.collections.last().color, 0xFF6B7F6Au); // four before it
    EXPECT_EQ(snapshot.collections.last().name, "Garden");
}

TEST_F(CollectionsControllerTest, TheNameIsTrimmedAndABlankOneCreatesNothing)
{
    open({});
    // Names made only of whitespace, or empty, are dropped before anything is handed to the host.
    controller->addCollection("   ");
    controller->addCollection("");
    EXPECT_EQ(updates, 0);
    controller->addCollection("  Books \n");
    ASSERT_EQ(snapshot.collections.size(), 1);
    const KelpCollection& created = snapshot.collections.first();
    EXPECT_EQ(created.name, "Books");
    // The id is the current clock's microseconds since the epoch, written in decimal.
    EXPECT_EQ(created.id, QString::number(at(15, 10).microsSinceEpoch()));
    EXPECT_FALSE(created.pinned);
    EXPECT_TRUE(created.references.isEmpty());
}

// Each reference resolves against its source's records in the snapshot. A reference whose target
// is absent shows a missing text chosen by its source: note, journal page or idea.
TEST_F(CollectionsControllerTest, ReferencesShowTheirTargetsTextOrWhatIsMissing)
{
    open(
        {.notes = {StickyNote{.id = "n1", .text = "Buy paint", .archived = true}, StickyNote{.id = "n2"}},
         .entries = {JournalEntry{.date = at(2, 9), .text = "Rainy walk"}},
         .brainNodes = {BrainNode{.id = "b1", .text = "Garden shed"}},
         .collections = {KelpCollection{.id = "c",
                                        .references = {noteReference("n1"), noteReference("n2"), dayReference(at(2, 9)),
                                                       ideaReference("b1"), noteReference("gone")}},
                         KelpCollection{.id = "d", .references = {dayReference(at(3, 9)), ideaReference("gone")}}}});
    // An archived note counts; a note without text shows an empty line.
    EXPECT_EQ(listedTexts(0), (QStringList{"Buy paint", "", "Rainy walk", "Garden shed", "Missing note"}));
    // Card "d" has only dangling references, a journal day with no entry and an unknown idea.
    EXPECT_EQ(listedTexts(1), (QStringList{"Missing journal page", "Missing idea"}));
    EXPECT_EQ(card(0)->references().at(2).icon, sourceIcon(CollectionSource::journalEntry));

    // The entry deleted: its row says so, and the reference stays.
    AppData withoutEntry = snapshot;
    withoutEntry.entries.clear();
    replaceSnapshot(withoutEntry);
    EXPECT_EQ(listedTexts(0).at(2), "Missing journal page");
    EXPECT_EQ(snapshot.collections[0].references.size(), 5);
}

TEST_F(CollectionsControllerTest, SevenReferencesAreCountedAndFiveListed)
{
    KelpCollection seven{.id = "c"};
    AppData data;
    for (int i = 1; i <= 7; ++i) {
        data.brainNodes.append(BrainNode{.id = QString::number(i), .text = "Idea " + QString::number(i)});
        seven.references.append(ideaReference(QString::number(i)));
    }
    data.collections = {seven};
    open(data);
    // The count covers all seven references, while the card lists only the first five in their
    // stored order.
    EXPECT_EQ(card(0)->linkedPagesText(), "7 linked pages");
    EXPECT_EQ(listedTexts(0), (QStringList{"Idea 1", "Idea 2", "Idea 3", "Idea 4", "Idea 5"}));
}

// Candidates come notes first (archived ones too), then ideas, then journal pages. Linking a
// candidate also closes the dialog, so linkingId goes back to empty.
TEST_F(CollectionsControllerTest, TheLinkDialogOffersNotesThenIdeasThenJournalPages)
{
    open(
        {.notes = {StickyNote{.id = "n1", .text = "Note one"}, StickyNote{.id = "n2", .text = "Old", .archived = true}},
         .entries = {JournalEntry{.date = at(2, 9), .text = "Rainy walk"}},
         .brainNodes = {BrainNode{.id = "b1", .text = "Shed"}},
         .collections = {KelpCollection{.id = "c"}}});
    // Built before the dialog opens, so every change the model makes while it fills is checked,
    // and any inconsistency ends the test.
    QAbstractItemModelTester tester(controller->candidates(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller->openLinkDialog("c");
    EXPECT_EQ(controller->linkingId(), "c");
    CollectionCandidateModel* candidates = controller->candidates();
    QStringList texts;
    for (int row = 0; row < candidates->rowCount(); ++row)
        texts.append(candidates->data(candidates->index(row), CollectionCandidateModel::TextRole).toString());
    EXPECT_EQ(texts, (QStringList{"Note one", "Old", "Shed", "Rainy walk"}));

    // Row 3 is the journal entry, following the note, note, idea order above.
    controller->linkCandidate(3);
    EXPECT_EQ(controller->linkingId(), "");
    EXPECT_EQ(snapshot.collections[0].references, QList<CollectionReference>{dayReference(at(2, 9))});

    // A fresh open with no notes, entries or ideas. The dialog then offers nothing and shows a
    // placeholder text, and closing it changes nothing.
    open({.collections = {KelpCollection{.id = "c"}}});
    controller->openLinkDialog("c");
    EXPECT_EQ(controller->candidates()->rowCount(), 0);
    EXPECT_EQ(controller->noCandidatesText(), "Nothing to link yet.");
    controller->closeLinkDialog();
    EXPECT_EQ(updates, 0);
}

TEST_F(CollectionsControllerTest, LinkingTheSameNoteTwiceLeavesOne)
{
    open({.notes = {StickyNote{.id = "n1", .text = "Buy paint"}}, .collections = {KelpCollection{.id = "c"}}});
    link("c", "Buy paint");
    // The second link finds the note already referenced, so it is dropped quietly: one update in
    // all, and no message.
    link("c", "Buy paint");
    EXPECT_EQ(snapshot.collections[0].references, QList<CollectionReference>{noteReference("n1")});
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(snacks.isEmpty());
}

// Duplicates are checked against the snapshot when the candidate is picked, not when the dialog
// opened. The note that sync already added is not repeated, and the idea sync brought is kept.
TEST_F(CollectionsControllerTest, ALinkThatSyncBroughtWhileTheDialogWasOpenIsNotAddedAgain)
{
    open({.notes = {StickyNote{.id = "n1", .text = "Buy paint"}},
          .brainNodes = {BrainNode{.id = "b1", .text = "Shed"}},
          .collections = {KelpCollection{.id = "c"}}});
    controller->openLinkDialog("c");
    // Another device linked the same note, then an idea.
    AppData synced = snapshot;
    synced.collections[0].references = {noteReference("n1"), ideaReference("b1")};
    replaceSnapshot(synced);
    // Row 0 is the note, the only note, and notes come first.
    controller->linkCandidate(0);
    EXPECT_EQ(snapshot.collections[0].references,
              (QList<CollectionReference>{noteReference("n1"), ideaReference("b1")}));
}

// The link is applied to the snapshot as it is when the candidate is picked. The rename, pin and
// added collection from sync all survive, and only the reference is added.
TEST_F(CollectionsControllerTest, ALinkIsAddedToTheSnapshotAsItIsWhenTheDialogCloses)
{
    open({.notes = {StickyNote{.id = "n1", .text = "Buy paint"}},
          .collections = {KelpCollection{.id = "c", .name = "Home"}}});
    controller->openLinkDialog("c");
    // Meanwhile sync renames the collection, pins it and brings another one.
    AppData synced = snapshot;
    synced.collections[0].name = "House";
    synced.collections[0].pinned = true;
    synced.collections.append(KelpCollection{.id = "d", .name = "Books"});
    replaceSnapshot(synced);

    controller->linkCandidate(0);
    ASSERT_EQ(snapshot.collections.size(), 2);
    EXPECT_EQ(snapshot.collections[0].name, "House");
    EXPECT_TRUE(snapshot.collections[0].pinned);
    EXPECT_EQ(snapshot.collections[0].references, QList<CollectionReference>{noteReference("n1")});
    EXPECT_EQ(snapshot.collections[1].name, "Books");
}

// Sync drops the collection while the dialog is open. Picking a candidate then hands nothing to
// the host and shows the gone message, so the collection is not created again.
TEST_F(CollectionsControllerTest, ACollectionGoneWhenTheLinkDialogClosesIsSaidSoAndNotResurrected)
{
    open({.notes = {StickyNote{.id = "n1", .text = "Buy paint"}}, .collections = {KelpCollection{.id = "c"}}});
    controller->openLinkDialog("c");
    replaceSnapshot(AppData{.notes = snapshot.notes});
    controller->linkCandidate(0);
    EXPECT_TRUE(snapshot.collections.isEmpty());
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(snacks, QStringList{CollectionsController::collectionGoneMessage});
}

// Sync drops the note while the dialog is open. The candidate's row still exists in the model, but
// the note is no longer in the snapshot, so nothing is linked and the target-gone message is
// shown.
TEST_F(CollectionsControllerTest, AnItemGoneWhenTheLinkDialogClosesIsNotLinked)
{
    open({.notes = {StickyNote{.id = "n1", .text = "Buy paint"}}, .collections = {KelpCollection{.id = "c"}}});
    controller->openLinkDialog("c");
    replaceSnapshot(AppData{.collections = snapshot.collections});
    controller->linkCandidate(0);
    EXPECT_TRUE(snapshot.collections[0].references.isEmpty());
    EXPECT_EQ(snacks, QStringList{CollectionsController::targetGoneMessage});
}

// The colour is chosen from the count at the time of adding. The snapshot now holds three
// collections, so the new one takes the colour for count 3, not for count 1.
TEST_F(CollectionsControllerTest, ANewCollectionJoinsTheSnapshotAsItIsAndTakesItsCountsColour)
{
    open({.collections = {KelpCollection{.id = "a"}}});
    // The dialog is open while sync brings two collections and a note.
    replaceSnapshot({.notes = {StickyNote{.id = "n1"}},
                     .collections = {KelpCollection{.id = "a"}, KelpCollection{.id = "b"}, KelpCollection{.id = "x"}}});
    controller->addCollection("Books");
    ASSERT_EQ(snapshot.collections.size(), 4);
    EXPECT_EQ(snapshot.notes.size(), 1);
    EXPECT_EQ(snapshot.collections.last().color, 0xFFFFDF78u); // three before it
}

// The entry keeps its day but gets a new time and text. The stored reference still resolves to it,
// and linking that entry again counts as the same day, so no second reference is added.
TEST_F(CollectionsControllerTest, AJournalLinkSurvivesAnEditThatMovesTheEntrysTime)
{
    open({.entries = {JournalEntry{.date = at(2, 9), .text = "Rainy walk"}},
          .collections = {KelpCollection{.id = "c", .references = {dayReference(at(2, 9))}}}});
    EXPECT_EQ(listedTexts(0), QStringList{"Rainy walk"});

    // Saved again that evening: the entry's date holds the new time.
    AppData edited = snapshot;
    edited.entries[0] = JournalEntry{.date = at(2, 18, 30), .text = "Rainy walk, then tea"};
    replaceSnapshot(edited);
    EXPECT_EQ(listedTexts(0), QStringList{"Rainy walk, then tea"});

    // The same day is already linked.
    link("c", "Rainy walk, then tea");
    EXPECT_EQ(snapshot.collections[0].references.size(), 1);
}

TEST_F(CollectionsControllerTest, UnlinkPinAndDeleteChangeOnlyTheirCollection)
{
    open({.collections = {
              KelpCollection{.id = "c", .references = {noteReference("a"), ideaReference("a"), noteReference("a")}},
              KelpCollection{.id = "d", .name = "Other"}}});
    // The source is passed as an int. Every reference with that source and id goes, here both "a"
    // notes, while the idea with the same id stays.
    controller->removeReference("c", int(CollectionSource::stickyNote), "a");
    EXPECT_EQ(snapshot.collections[0].references, QList<CollectionReference>{ideaReference("a")});

    controller->togglePin("c");
    EXPECT_TRUE(snapshot.collections[0].pinned);
    EXPECT_TRUE(card(0)->pinned());
    controller->togglePin("c");
    EXPECT_FALSE(snapshot.collections[0].pinned);

    controller->deleteCollection("c");
    ASSERT_EQ(snapshot.collections.size(), 1);
    EXPECT_EQ(snapshot.collections[0].id, "d");
    EXPECT_EQ(controller->count(), 1);

    // A collection sync removed meanwhile: said, not brought back.
    const int before = updates;
    controller->togglePin("c");
    EXPECT_EQ(updates, before);
    EXPECT_EQ(snacks, QStringList{CollectionsController::collectionGoneMessage});
}

// Cards keep their identity across changes. A change to one collection emits that card's changed
// signal, and deletions and additions emit row removals and insertions, never a model reset.
TEST_F(CollectionsControllerTest, CardsChangeInPlace)
{
    open({.collections = {KelpCollection{.id = "a"}, KelpCollection{.id = "b"}, KelpCollection{.id = "c"}}});
    QAbstractItemModelTester tester(controller->cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    CollectionCard* first = card(0);
    CollectionCard* last = card(2);
    QSignalSpy removed(controller->cards(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(controller->cards(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(controller->cards(), &QAbstractItemModel::modelReset);
    QSignalSpy firstChanged(first, &CollectionCard::changed);

    controller->togglePin("a");
    EXPECT_EQ(card(0), first);
    EXPECT_EQ(firstChanged.size(), 1);

    controller->deleteCollection("b");
    ASSERT_EQ(removed.size(), 1);
    // The second argument of rowsRemoved is the first removed row: "b" was row 1.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(card(0), first);
    EXPECT_EQ(card(1), last);

    controller->addCollection("New");
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(card(2)->name(), "New");

    // Sync puts the new one first, renames the first, drops the last and adds another:
    // the kept cards go with their collections, and views that hold places read them again.
    CollectionCard* added = card(2);
    const int revision = controller->cardsRevision();
    AppData synced = snapshot;
    // The new sync order: the added "New", then "a", then a fresh "x". "c" is dropped.
    synced.collections = {synced.collections.at(2), synced.collections.at(0), KelpCollection{.id = "x", .name = "X"}};
    synced.collections[1].name = "Renamed";
    replaceSnapshot(synced);
    EXPECT_EQ(card(0), added);
    EXPECT_EQ(card(1), first);
    EXPECT_EQ(first->name(), "Renamed");
    EXPECT_EQ(card(2)->name(), "X");
    EXPECT_EQ(reset.size(), 0);
    // One for the removal, the move and the insertion each.
    EXPECT_EQ(controller->cardsRevision(), revision + 3);
}

// A reveal stores the id to highlight and a row that can be taken once. The second take returns
// -1, so a view scrolls to the row only once.
TEST_F(CollectionsControllerTest, ARevealHighlightsTheCollectionAndAsksForItsRowOnce)
{
    open({.collections = {KelpCollection{.id = "a"}, KelpCollection{.id = "b"}}});
    controller->reveal("b");
    EXPECT_EQ(controller->highlightedId(), "b");
    EXPECT_EQ(controller->takeRevealRow(), 1);
    EXPECT_EQ(controller->takeRevealRow(), -1);
}

} // namespace
