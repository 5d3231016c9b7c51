// The archive: the creation order read from ids, the search, both orders,
// the rows as they change in place, and restoring a note to the board.
#include "memory_page_host.h"
#include "model_recorder.h"
#include "test_printers.h"
#include "ui/archive/archive_controller.h"
#include "ui/archive/archive_list_model.h"
#include "ui/archive/archive_query.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace varn;
using varn::test::MemoryPageHost;
using varn::test::ModelRecorder;

namespace {

// Builds a note already in the archive, done with a pin emoji unless told otherwise. `steps` adds
// that many uncompleted steps whose ids are the note id plus "-s" and the index: two steps on note
// "1" get "1-s0" and "1-s1".
StickyNote archived(const QString& id, const QString& text, NoteStatus status = NoteStatus::done,
                    std::optional<QString> emoji = QStringLiteral("📌"), int steps = 0)
{
    StickyNote note;
    note.id = id;
    note.text = text;
    note.status = status;
    note.archived = true;
    note.emoji = std::move(emoji);
    for (int i = 0; i < steps; ++i)
        note.steps.append(TaskStep{.id = id + "-s" + QString::number(i), .text = "Step", .completed = false});
    return note;
}

// Reduces notes to their ids in the same order, so the expectations compare orders and not whole
// notes.
QStringList idsOf(const QList<StickyNote>& notes)
{
    QStringList ids;
    for (const StickyNote& note : notes)
        ids.append(note.id);
    return ids;
}

} // namespace

// The cases show which digits are read. The first dash-separated segment after the word prefixes
// counts: "note-1734300000000001-12" gives 1734300000000001, not 12, and "step-17-0" gives 17. A
// segment mixing digits and letters, such as "12x", leaves the key untimed with micros 0 rather
// than trying the next segment. So do an id with no digits and a run too long for int64.
TEST(ArchiveOrderKey, ReadsTheTimeFromPlainAndPrefixedIds)
{
    const struct {
        const char* id;
        bool timed;
        std::int64_t micros;
    } cases[] = {
        {"1734300000000000", true, 1734300000000000},
        {"note-1734300000000001-12", true, 1734300000000001},
        {"notebook-1734300000000002", true, 1734300000000002},
        {"notebook-note-1734300000000003", true, 1734300000000003},
        {"step-17-0", true, 17},
        {"", false, 0},
        {"note-", false, 0},
        {"welcome", false, 0},
        {"12ab", false, 0},
        {"note-12x-3", false, 0},
        // More digits than a 64-bit time holds.
        {"1234567890123456789", false, 0},
    };
    for (const auto& c : cases) {
        const ArchiveOrderKey key = archiveOrderKey(QString::fromUtf8(c.id));
        // The id is streamed with each failure so the failing case is named.
        EXPECT_EQ(key.timed, c.timed) << c.id;
        EXPECT_EQ(key.micros, c.micros) << c.id;
    }
}

// Timed keys compare as numbers, so "999" comes before "1000" although text order says otherwise.
// Any untimed key sorts before every timed one, and untimed keys still order among themselves, as
// "apple" before "banana".
TEST(ArchiveOrderKey, OrdersByTimeWithUntimedIdsOldestAndEqualTimesEqual)
{
    const struct {
        const char* older;
        const char* newer;
    } ordered[] = {
        // Compared as text, "note-…" would follow every plain id.
        {"1734300000000000", "note-1734300000000001-0"},
        {"note-1734300000000001-0", "1734300000000002"},
        {"999", "1000"},
        {"apple", "1"},
        {"apple", "banana"},
    };
    for (const auto& c : ordered) {
        // Both directions are checked so that `<` is a strict order: for an ordered pair, never is
        // each less than the other.
        EXPECT_TRUE(archiveOrderKey(c.older) < archiveOrderKey(c.newer)) << c.older << " < " << c.newer;
        EXPECT_FALSE(archiveOrderKey(c.newer) < archiveOrderKey(c.older)) << c.older << " < " << c.newer;
    }
    // Same micros means equal keys, whatever the prefix or the trailing suffix.
    EXPECT_TRUE(archiveOrderKey("note-1734300000000000-1") == archiveOrderKey("1734300000000000"));
}

// Newest first puts the prefixed copy between the two plain ids by its time. The untimed "welcome"
// counts as oldest, so it is last here and first in the other order.
TEST(ArchiveQuery, NewestIsCreationOrderWhateverTheIdsPrefix)
{
    const QList<StickyNote> notes = {
        archived("note-1735000000000000-4", "Copied in between"),
        archived("1736000000000000", "Newest"),
        archived("1734000000000000", "Oldest"),
        archived("welcome", "Written without a time"),
    };
    // As these expectations show, `true` asks for newest first and `false` for oldest first. An
    // empty search keeps every note.
    EXPECT_EQ(idsOf(filterArchive(notes, true, "")),
              QStringList({"1736000000000000", "note-1735000000000000-4", "1734000000000000", "welcome"}));
    EXPECT_EQ(idsOf(filterArchive(notes, false, "")),
              QStringList({"welcome", "1734000000000000", "note-1735000000000000-4", "1736000000000000"}));
}

// All three ids carry the same micros. Both orders must return the snapshot order, so the sort is
// stable and turning the order round does not reverse equal keys.
TEST(ArchiveQuery, EqualTimesKeepSnapshotOrderBothWays)
{
    const QList<StickyNote> notes = {
        archived("note-1735000000000000-7", "Second copy"),
        archived("1735000000000000", "Original"),
        archived("note-1735000000000000-2", "First copy"),
    };
    const QStringList snapshotOrder = idsOf(notes);
    EXPECT_EQ(idsOf(filterArchive(notes, true, "")), snapshotOrder);
    EXPECT_EQ(idsOf(filterArchive(notes, false, "")), snapshotOrder);
}

// The typed text is trimmed and matched without regard to case against the note text or its emoji.
// Inner spaces are kept, so "call  the" with two spaces finds nothing. A blank search keeps all
// notes: ids "1" to "3" are timed with micros 1 to 3, so newest first gives 3, 2, 1.
TEST(ArchiveQuery, SearchIgnoresCaseAndSurroundingSpaceAndFindsEmoji)
{
    const QList<StickyNote> notes = {
        archived("1", "buy oat milk", NoteStatus::done, QStringLiteral("🥛")),
        archived("2", "Call the Plumber", NoteStatus::doing, QStringLiteral("🔧")),
        archived("3", "Plan the garden", NoteStatus::todo, std::nullopt),
    };
    const struct {
        const char* typed;
        QStringList ids;
    } cases[] = {
        {"", {"3", "2", "1"}}, {"   ", {"3", "2", "1"}}, {"  MILK ", {"1"}}, {"plumber", {"2"}}, {"THE", {"3", "2"}},
        {"🔧", {"2"}},          {" 🥛 ", {"1"}},        {"call  the", {}},  {"snow", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(filterArchive(notes, true, QString::fromUtf8(c.typed))), c.ids) << c.typed;
}

TEST(ArchiveQuery, RowTextsNameTheStatusAndSteps)
{
    const StickyNote note = archived("1", "Tidy", NoteStatus::done, QStringLiteral("🧹"), 2);
    // The wide row names the status and counts steps. The narrow row puts the count first.
    EXPECT_EQ(archiveRowDetail(note), "Archived from Done · 2 steps");
    EXPECT_EQ(mobileArchiveRowDetail(note), "2 steps  •  Done");
    // With no steps the count still shows as "0 steps".
    EXPECT_EQ(archiveRowDetail(archived("2", "Read", NoteStatus::doing)), "Archived from Doing · 0 steps");
}

// The first change keeps the surviving ids in their relative order. So c leaves as a removal at
// row 2, b is reported changed at row 1, and d arrives as an insertion at row 2. The second change
// reorders ids that stay, which is reported only as a reset.
TEST(ArchiveListModel, ChangesInPlaceAndResetsOnlyForANewOrder)
{
    const StickyNote a = archived("1", "A"), b = archived("2", "B"), c = archived("3", "C"), d = archived("4", "D");
    ArchiveListModel model;
    // Fatal mode aborts on any breach of the item-model contract in any signal that follows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setNotes({a, b, c});
    // The recorder is attached after the first fill, so filling the empty model is not in `told`.
    ModelRecorder recorder(model);

    StickyNote changedB = b;
    changedB.text = "B again";
    model.setNotes({a, changedB, d});
    EXPECT_EQ(recorder.told, QStringList({"remove 2..2", "change 1", "insert 2..2"}));
    EXPECT_EQ(idsOf(model.notes()), QStringList({"1", "2", "4"}));
    EXPECT_EQ(model.data(model.index(1), ArchiveListModel::TextRole).toString(), "B again");

    recorder.told.clear();
    model.setNotes({d, changedB, a});
    EXPECT_EQ(recorder.told, QStringList({"reset"}));
    EXPECT_EQ(idsOf(model.notes()), QStringList({"4", "2", "1"}));
}

namespace {

// An archive controller over a snapshot the test holds, as the workspace gives it.
struct ArchiveFixture : MemoryPageHost {
    // The controller takes this fixture as its host.
    ArchiveController archive{*this};

    explicit ArchiveFixture(QList<StickyNote> notes)
    {
        // The host's page is pointed at this controller.
        page = &archive;
        data.notes = std::move(notes);
        // The controller is shown from the start so that its lists are built from the snapshot at
        // once; the last test shows that a hidden controller does not follow changes.
        archive.setShown(true);
    }
    // Sync replaced the snapshot.
    void replaceNotes(QList<StickyNote> notes)
    {
        // The whole AppData is copied so that only the notes differ, and it goes through replace()
        // as a sync would.
        AppData next = data;
        next.notes = std::move(notes);
        replace(std::move(next));
    }
    QStringList rows() const { return idsOf(archive.rows()->notes()); }
    QStringList mobileRows() const { return idsOf(archive.mobileRows()->notes()); }
};

// Same as an archived note but left on the board as doing; such notes never appear in the archive
// lists.
StickyNote onBoard(const QString& id)
{
    StickyNote note = archived(id, "On the board", NoteStatus::doing);
    note.archived = false;
    return note;
}

} // namespace

// The on-board note is left out of every list. Toggling flips both the label and the row order,
// and a second toggle restores both.
TEST(ArchiveController, SortToggledTwiceGivesBackTheFirstOrder)
{
    ArchiveFixture fixture({archived("1734000000000000", "Old"), onBoard("1"),
                            archived("note-1736000000000000-2", "New"), archived("1735000000000000", "Middle")});
    const QStringList newestFirst = {"note-1736000000000000-2", "1735000000000000", "1734000000000000"};
    EXPECT_EQ(fixture.archive.sortLabel(), "Sort by: Newest");
    EXPECT_EQ(fixture.rows(), newestFirst);

    fixture.archive.toggleOrder();
    EXPECT_EQ(fixture.archive.sortLabel(), "Sort by: Oldest");
    EXPECT_EQ(fixture.rows().first(), "1734000000000000");
    // The oldest-first list is the exact reverse because the three archived ids have distinct
    // times.
    EXPECT_EQ(fixture.rows(), QStringList(newestFirst.crbegin(), newestFirst.crend()));

    fixture.archive.toggleOrder();
    EXPECT_EQ(fixture.archive.sortLabel(), "Sort by: Newest");
    EXPECT_EQ(fixture.rows(), newestFirst);
    // The narrow list keeps the snapshot's order and is never filtered.
    fixture.archive.setSearchText("old");
    // A search for "old" would leave only one wide row, yet all three archived notes stay here, in
    // the snapshot's order.
    EXPECT_EQ(fixture.mobileRows(), QStringList({"1734000000000000", "note-1736000000000000-2", "1735000000000000"}));
}

// The title is chosen by whether any archived note exists at all: an empty snapshot and one
// holding only an on-board note get the same basket texts. Archived notes that the search leaves
// out get the search texts instead, and a match clears both texts.
TEST(ArchiveController, CountAndEmptyStateFollowTheSearch)
{
    const struct {
        QList<StickyNote> notes;
        const char* typed;
        int count;
        const char* title;
        const char* message;
    } cases[] = {
        {{}, "", 0, "Your basket is empty", "Completed notes will rest here until you need them."},
        {{onBoard("1")}, "", 0, "Your basket is empty", "Completed notes will rest here until you need them."},
        {{archived("1", "Water plants")}, "  PLANTS ", 1, "", ""},
        {{archived("1", "Water plants")}, "taxes", 0, "No matching notes", "Try a different word or clear the search."},
    };
    for (const auto& c : cases) {
        ArchiveFixture fixture(c.notes);
        fixture.archive.setSearchText(QString::fromUtf8(c.typed));
        EXPECT_EQ(fixture.archive.count(), c.count) << c.typed;
        EXPECT_EQ(fixture.archive.emptyTitle(), c.title) << c.typed;
        EXPECT_EQ(fixture.archive.emptyMessage(), c.message) << c.typed;
    }
}

TEST(ArchiveController, RestoringFromDoneReturnsTheNoteToToDoAndDropsItsRows)
{
    ArchiveFixture fixture({onBoard("1"), archived("2", "Finished report", NoteStatus::done, {}, 2),
                            archived("3", "Old errand", NoteStatus::doing)});
    // Ids "2" and "3" are timed with micros 2 and 3, so newest first lists 3 and then 2.
    ASSERT_EQ(fixture.rows(), QStringList({"3", "2"}));
    ModelRecorder wide(*fixture.archive.rows());
    ModelRecorder narrow(*fixture.archive.mobileRows());

    // Note 2 sits at row 1 of the wide list and at row 0 of the narrow list, which keeps the
    // snapshot order 2, 3. That is why the two lists report different removals below.
    fixture.archive.restore("2");

    EXPECT_EQ(fixture.updates, 1);
    EXPECT_EQ(fixture.snacks, QStringList({"Restored to To do."}));
    // The restored note keeps its place in the snapshot, index 1, and keeps its steps; only its
    // status and archived flag change.
    const StickyNote& restored = fixture.data.notes.at(1);
    EXPECT_EQ(restored.id, "2");
    EXPECT_EQ(restored.status, NoteStatus::todo);
    EXPECT_FALSE(restored.archived);
    EXPECT_EQ(restored.steps.size(), 2);
    EXPECT_EQ(fixture.rows(), QStringList({"3"}));
    EXPECT_EQ(fixture.mobileRows(), QStringList({"3"}));
    EXPECT_EQ(wide.told, QStringList({"remove 1..1"}));
    EXPECT_EQ(narrow.told, QStringList({"remove 0..0"}));
    EXPECT_EQ(fixture.archive.archivedCount(), 1);
}

TEST(ArchiveController, RestoreUsesTheNoteAsTheSnapshotHoldsItNow)
{
    // Restore looks the id up in the current snapshot rather than in the rows.
    ArchiveFixture fixture({archived("1", "Draft"), archived("2", "Gone soon")});

    // Sync brought an edited note 1 and took note 2 away while the rows were on screen.
    StickyNote edited = archived("1", "Draft, edited on the laptop");
    // The notes are assigned directly rather than through replaceNotes, so the controller is not
    // told and its rows still list both notes.
    fixture.data.notes = {edited};

    fixture.archive.restore("1");
    ASSERT_EQ(fixture.data.notes.size(), 1);
    EXPECT_EQ(fixture.data.notes.first().text, "Draft, edited on the laptop");
    EXPECT_FALSE(fixture.data.notes.first().archived);

    // Each refused restore leaves `updates` at 1 and shows a snack: one for an id gone from the
    // snapshot, one for a note that is no longer archived.
    fixture.archive.restore("2");
    EXPECT_EQ(fixture.updates, 1);
    EXPECT_EQ(fixture.data.notes.size(), 1);
    EXPECT_EQ(fixture.snacks.last(), "This note is no longer in the notebook.");

    fixture.archive.restore("1");
    EXPECT_EQ(fixture.updates, 1);
    EXPECT_EQ(fixture.snacks.last(), "This note is already back on the board.");
}

TEST(ArchiveController, ListsFollowTheSnapshotOnlyWhileShown)
{
    ArchiveFixture fixture({archived("1", "First")});
    // While hidden, the replace below changes nothing the controller reports.
    fixture.archive.setShown(false);
    fixture.replaceNotes({archived("1", "First"), archived("2", "Second")});
    EXPECT_EQ(fixture.archive.archivedCount(), 1);

    fixture.archive.setShown(true);
    // Showing the controller again rebuilds the lists from the current snapshot.
    EXPECT_EQ(fixture.archive.archivedCount(), 2);
    EXPECT_EQ(fixture.rows(), QStringList({"2", "1"}));
}
