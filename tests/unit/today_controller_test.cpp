// The Today page's state over an in-memory workspace: what the page shows,
// the memory jar's changes built from the snapshot as it is when applied, the
// weekly reset, the quick actions, and a clock that moves past midnight.
#include "memory_page_host.h"
#include "test_printers.h"
#include "ui/kit/day_clock.h"
#include "ui/today/today_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace varn;

namespace {

// Builds a moment in the process's local zone, which test_main fixes to Europe/Berlin.
Instant at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Instant::local(year, month, day, hour, minute, second);
}

StickyNote note(const QString& id, NoteStatus status = NoteStatus::todo)
{
    return {.id = id, .text = "Note " + id, .status = status};
}

// Mood defaults to calm, the mood the memory jar dialog starts at.
MemoryJarEntry memory(const QString& id, const Instant& created, std::optional<Mood> mood = Mood::calm)
{
    return {.id = id, .text = "Memory " + id, .createdAt = created, .mood = mood};
}

// The workspace around the page: a snapshot that a change swaps at once, a
// clock the test moves, and a record of the links and actions the page asks for.
struct TodayHarness : test::MemoryPageHost {
    // Monday 14 December 2026 at 10:00, a daytime hour for the greeting. Tests assign it to move
    // the clock.
    Instant now = at(2026, 12, 14, 10);
    // Each link callback appends one line here, so a test can check which links fired and in what
    // order.
    QStringList asked;
    std::unique_ptr<TodayController> today;

    explicit TodayHarness(AppData initial = {})
    {
        data = std::move(initial);
        TodayLinks links{
            .openPage = [this](Page page) { asked.append(QStringLiteral("page %1").arg(pageIndex(page))); },
            .selectTab = [this](Page page) { asked.append(QStringLiteral("tab %1").arg(pageIndex(page))); },
            .newNote = [this] { asked.append("new note"); },
            .editNote = [this](const QString& id) { asked.append("edit " + id); },
            .archiveNote = [this](const QString& id) { asked.append("archive " + id); },
            .openJournalOn =
                [this](std::optional<Instant> day) {
                    // An empty day is logged as "kept": the journal opens without a chosen date.
                    asked.append("journal " + (day ? day->date().toString(Qt::ISODate) : QStringLiteral("kept")));
                },
            .addBrainNode = [this] { asked.append("add brain node"); },
        };
        // The provider reads the harness's now on every call, so assigning now changes what the
        // controller sees without rebuilding it.
        today = std::make_unique<TodayController>(RuntimeDateProvider([this] { return now; }), *this, links);
        page = today.get();
        // Shown from the start, so the controller computes its content and runs its clock timer.
        // FollowsTheClockPastMidnightAndTheGreetingHours hides it to check the opposite.
        today->setShown(true);
    }

    // Another device's change arriving through sync.
    void swap(AppData next) { replace(std::move(next)); }
};

TEST(TodayController, ShowsTheFirstThreeActiveNotesAndTheFullCounts)
{
    AppData notebook;
    notebook.notes = {note("a"), note("done", NoteStatus::done), note("b"), note("c", NoteStatus::doing), note("d"),
                      note("e")};
    notebook.notebookNotes = {NotebookNote{.id = "p1"}, NotebookNote{.id = "p2", .archived = true}};
    notebook.brainNodes = {BrainNode{.id = "n1", .text = "First idea"}, BrainNode{.id = "n2", .text = "  "}};
    notebook.entries = {{.date = at(2026, 12, 1), .text = "Older", .mood = Mood::low},
                        {.date = at(2026, 12, 12), .text = "Rain all day", .mood = Mood::bright}};
    TodayHarness harness(notebook);
    const TodayController& today = *harness.today;

    // Of the six notes, only "done" is inactive, so the first three active notes are a, b and c.
    ASSERT_EQ(today.pageNotes().size(), 3);
    EXPECT_EQ(today.pageNotes().at(2).id, "c");
    // The metrics are the five active notes, the one unarchived notebook note, and both brain
    // nodes, including the one whose text is blank.
    EXPECT_EQ(today.metrics().at(0).value, "5");
    EXPECT_EQ(today.metrics().at(1).value, "1");
    EXPECT_EQ(today.metrics().at(2).value, "2");
    // The entry with the later date, 12 December, supplies the mood, the emoji and the snippet.
    // The older low-mood entry is ignored.
    EXPECT_EQ(today.lastJournalLine(), "Last journal: Bright");
    EXPECT_EQ(today.lastJournalEmoji(), "😊");
    EXPECT_EQ(today.journalSnippet(), "Rain all day");
    EXPECT_EQ(today.brainSnippet(), "No page yet.");
    // 14 December 2026 is a Monday, and at 10:00 the greeting is the daytime one.
    EXPECT_EQ(today.dateLine(), "Monday, December 14");
    EXPECT_EQ(today.greeting(), "A quiet page for what matters today.");
    EXPECT_FALSE(today.hasMemory());

    // An empty snapshot empties the list and falls back to the placeholder snippet.
    harness.swap({});
    EXPECT_TRUE(today.pageNotes().isEmpty());
    EXPECT_FALSE(today.hasLastJournal());
    EXPECT_EQ(today.journalSnippet(), "No page yet.");
}

TEST(TodayController, KeepMemoryAppendsToTheJarAsItIsWhenKept)
{
    AppData notebook;
    notebook.memories = {memory("1", at(2026, 12, 1))};
    TodayHarness harness(notebook);
    MemoryJarDialog& dialog = *harness.today->memoryDialog();
    harness.today->openMemoryDialog();
    dialog.setText("   ");
    // Text made only of spaces keeps nothing and writes no update.
    EXPECT_FALSE(harness.today->keepMemory());
    EXPECT_EQ(harness.updates, 0);

    dialog.setText("  Snow on the roofs ");
    // While the dialog is open, sync brings another memory and a note.
    AppData synced = harness.data;
    synced.memories.append(memory("2", at(2026, 12, 13)));
    synced.notes.append(note("from-sync"));
    harness.swap(synced);

    // The memory is appended to the synced jar, so the synced memory 2 and the synced note both
    // survive. The text is trimmed, the mood stays calm, and the id is the current time in
    // microseconds.
    EXPECT_TRUE(harness.today->keepMemory());
    ASSERT_EQ(harness.data.memories.size(), 3);
    EXPECT_EQ(harness.data.memories.at(1).id, "2");
    EXPECT_EQ(harness.data.memories.at(2).text, "Snow on the roofs");
    EXPECT_EQ(harness.data.memories.at(2).mood, Mood::calm);
    EXPECT_EQ(harness.data.memories.at(2).id, QString::number(harness.now.microsSinceEpoch()));
    ASSERT_EQ(harness.data.notes.size(), 1);
}

TEST(TodayController, NoMoodShowsTheSparkleAndDeletingShowsTheNextMemory)
{
    TodayHarness harness;
    harness.today->openMemoryDialog();
    harness.today->memoryDialog()->setText("Quiet walk");
    // Index 0 is "No mood", so the kept memory has no mood and shows the sparkle.
    harness.today->memoryDialog()->setMoodIndex(0);
    ASSERT_TRUE(harness.today->keepMemory());
    EXPECT_EQ(harness.today->memoryEmojiText(), "✦");
    EXPECT_EQ(harness.today->memoryText(), "Quiet walk");
    // The memory was created at now, so it is zero days old.
    EXPECT_EQ(harness.today->memoryAge(), "From 0 days ago");

    AppData three;
    three.memories = {memory("a", at(2026, 12, 1)), memory("b", at(2026, 12, 2)), memory("c", at(2026, 12, 3))};
    harness.swap(three);
    // Day 20,801 since 1970: position 2 of three, then position 1 of two.
    EXPECT_EQ(harness.today->memoryId(), "c");
    // 3 December to 14 December is 11 calendar days.
    EXPECT_EQ(harness.today->memoryAge(), "From 11 days ago");
    harness.today->deleteMemory("c");
    EXPECT_EQ(harness.data.memories.size(), 2);
    EXPECT_EQ(harness.today->memoryId(), "b");

    // Gone meanwhile: nothing is written, and the user is told.
    const int updates = harness.updates;
    harness.today->deleteMemory("c");
    EXPECT_EQ(harness.updates, updates);
    EXPECT_EQ(harness.snacks.last(), "This memory is no longer in the jar.");
}

TEST(TodayController, StepsReachEveryMemoryOfALargeJarAndStartOverTheNextDay)
{
    AppData notebook;
    for (int i = 0; i < 40; ++i)
        notebook.memories.append(memory(QString::number(i), at(2026, 1, 1)));
    TodayHarness harness(notebook);
    TodayController& today = *harness.today;
    EXPECT_TRUE(today.canStepMemory());
    // 20,801 mod 40 is 1, so position 1 shows first, which is "2 of 40".
    EXPECT_EQ(today.memoryPlace(), "2 of 40");

    QSet<QString> seen{today.memoryId()};
    // Starting at position 1, the 39 forward steps end at position 0, having visited all 40
    // positions once.
    for (int i = 0; i < 39; ++i) {
        today.stepMemory(1);
        seen.insert(today.memoryId());
    }
    EXPECT_EQ(seen.size(), 40);
    // From position 0, stepping back wraps to position 39, id "39".
    today.stepMemory(-1);
    EXPECT_EQ(today.memoryId(), "39");

    // The next day is day 20,802, and 20,802 mod 40 is 2. The place is "3 of 40" only if the
    // earlier steps are dropped; keeping the step of 38 would give 20,840 mod 40 = 0.
    harness.now = at(2026, 12, 15, 0, 0, 1);
    today.clockTicked();
    EXPECT_EQ(today.memoryPlace(), "3 of 40");
}

TEST(TodayController, WeeklyResetTakesItsValuesOnOpenAndArchivesTheNoteAsItIsNow)
{
    AppData notebook;
    for (int i = 0; i < 7; ++i)
        notebook.notes.append(note(QString::number(i)));
    for (int i = 0; i < 12; ++i)
        notebook.entries.append({.date = at(2026, 11, i + 1), .text = "Day"});
    notebook.brainNodes = {BrainNode{.id = "n"}};
    TodayHarness harness(notebook);
    harness.today->openWeeklyReset();
    // There are 12 journal entries but at most 7 are counted, alongside 7 active notes and 1 brain
    // node.
    EXPECT_EQ(harness.today->weeklyResetLines(),
              QStringList({"7 unfinished board notes", "1 ideas in Brain Dump", "7 recent journal pages"}));
    // Only five of the seven unfinished notes are offered for archiving.
    ASSERT_EQ(harness.today->weeklyResetNotes().size(), 5);

    // Sync removes note 0 and archives note 1 while the dialog is open.
    AppData synced = harness.data;
    synced.notes.removeFirst();
    synced.notes.first().archived = true;
    harness.swap(synced);
    // The list was taken when the dialog opened, so a sync does not change it.
    EXPECT_EQ(harness.today->weeklyResetNotes().size(), 5);

    // Archiving checks the current snapshot: the removed note and the already archived one only
    // raise a message. Just note 2 reaches the archive link.
    harness.today->archiveFromWeeklyReset("0");
    EXPECT_EQ(harness.snacks.last(), "This note is no longer on the board.");
    harness.today->archiveFromWeeklyReset("1");
    EXPECT_EQ(harness.snacks.last(), "This note is already in the archive.");
    EXPECT_TRUE(harness.asked.isEmpty());
    harness.today->archiveFromWeeklyReset("2");
    EXPECT_EQ(harness.asked, QStringList({"archive 2"}));
}

TEST(TodayController, QuickActionsAndLinksAskTheWorkspace)
{
    AppData notebook;
    notebook.entries = {{.date = at(2026, 12, 9, 0), .text = "Latest"}, {.date = at(2026, 12, 2), .text = "Old"}};
    TodayHarness harness(notebook);
    TodayController& today = *harness.today;
    today.newNote();
    today.openJournal();
    today.openLatestJournal();
    today.startBrainDump();
    today.openNote("n1");
    today.openNotes();
    // Each action maps to its entries in order: new note; journal on today plus page 2; journal on
    // the latest entry's date plus page 2; page 3 plus add brain node; page 1 plus edit n1; tab 7.
    EXPECT_EQ(harness.asked, QStringList({"new note", "journal 2026-12-14", "page 2", "journal 2026-12-09", "page 2",
                                          "page 3", "add brain node", "page 1", "edit n1", "tab 7"}));

    harness.asked.clear();
    harness.swap({});
    today.openLatestJournal();
    // With no entries, the latest journal opens without a date.
    EXPECT_EQ(harness.asked, QStringList({"journal kept", "page 2"}));
}

TEST(TodayController, FollowsTheClockPastMidnightAndTheGreetingHours)
{
    AppData notebook;
    notebook.memories = {memory("a", at(2026, 12, 13)), memory("b", at(2026, 12, 13)), memory("c", at(2026, 12, 13))};
    TodayHarness harness(notebook);
    harness.now = at(2026, 12, 14, 23, 59, 30);
    TodayController& today = *harness.today;
    today.clockTicked();
    // At 23:59:30 the next boundary is midnight, 30 seconds away, which sets the timer interval to
    // 30,000 ms.
    EXPECT_EQ(today.greeting(), "Anything still on your mind?");
    // The memories were created on 13 December, so they are one day old on the 14th.
    EXPECT_EQ(today.memoryAge(), "From 1 days ago");
    EXPECT_TRUE(today.clockTimer().isActive());
    EXPECT_EQ(today.clockTimer().interval(), 30'000);
    EXPECT_EQ(today.nextBoundary(), at(2026, 12, 15));

    QSignalSpy changed(&today, &TodayController::contentChanged);
    harness.now = at(2026, 12, 15, 0, 0, 0);
    today.clockTicked();
    // Crossing midnight emits contentChanged once. Day 20,802 mod 3 is 0, which picks memory a.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(today.dateLine(), "Tuesday, December 15");
    EXPECT_EQ(today.greeting(), "Late-night thoughts can live here.");
    EXPECT_EQ(today.memoryId(), "a");
    EXPECT_EQ(today.memoryAge(), "From 2 days ago");
    // The next boundary is the 05:00 greeting hour, five hours away, and the timer waits only
    // longestClockWaitMs.
    EXPECT_EQ(today.nextBoundary(), at(2026, 12, 15, 5));
    EXPECT_EQ(today.clockTimer().interval(), longestClockWaitMs);

    // A timer that fires a little early waits for the rest.
    harness.now = at(2026, 12, 15, 4, 59, 59);
    today.clockTicked();
    // One second before 05:00 the timer is set to the remaining 1,000 ms, and the greeting does
    // not change until the boundary itself.
    EXPECT_EQ(today.clockTimer().interval(), 1000);
    EXPECT_EQ(today.greeting(), "Late-night thoughts can live here.");
    harness.now = at(2026, 12, 15, 5);
    today.clockTicked();
    EXPECT_EQ(today.greeting(), "A quiet page for what matters today.");

    // Hidden, the page neither computes nor watches the clock.
    today.setShown(false);
    EXPECT_FALSE(today.clockTimer().isActive());
    harness.swap({});
    EXPECT_EQ(changed.count(), 3);
    today.setShown(true);
    // Showing the page again recomputes from the empty snapshot, so no memory is left over.
    EXPECT_FALSE(today.hasMemory());
}

} // namespace
