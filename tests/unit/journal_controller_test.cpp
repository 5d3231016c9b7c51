// The journal page's state: drafts per day, saving and deleting a day,
// photos, and moving through days and months, over an in-memory workspace
// and a real photo folder.
#include "await_task.h"
#include "data/database/storage_errors.h"
#include "scoped_time_zone.h"
#include "test_printers.h"
#include "ui/journal/journal_controller.h"
#include "ui/journal/journal_draft_file.h"
#include "ui/journal/journal_layout.h"
#include "ui/kit/journal_moods.h"

#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

// Uses the local day of the date as an Instant; entries, selections and expected dates are all
// built with it.
Instant day(int year, int month, int dayOfMonth) { return Instant::localDay(QDate(year, month, dayOfMonth)); }

// The id also gives the file name, so photo("p1") has file name p1.jpg and an empty relative path.
JournalAttachment photo(const QString& id) { return {.id = id, .fileName = id + ".jpg", .relativePath = {}}; }

// Entries made here default to Mood::bright with its emoji. That differs from the picker's default
// (😊, calm), so a save from an untouched picker can be told apart.
JournalEntry entryOn(const Instant& date, const QString& text, QList<JournalAttachment> photos = {})
{
    return {
        .date = date, .text = text, .mood = Mood::bright, .moodEmoji = QStringLiteral("🤩"), .attachments = photos};
}

// Lets a test hold a save and release it later.
class Gate : public QObject {
    Q_OBJECT

public:
    // Resumes every persist that is suspended on opened. If no save is waiting, the emission is
    // lost, and the next held save waits for another open.
    void open() { emit opened(); }

signals:
    void opened();
};

// The workspace around the journal: a snapshot that a save swaps at once,
// as the root state does, then writes (held or failing on request).
struct JournalHarness : PageHost {
    // Temporary folder that holds the media repository once withMedia is called, and the picked
    // files below it.
    QTemporaryDir folder;
    AppData data;
    // Empty until withMedia, so the media getter passed to the controller returns null and there
    // is no photo folder.
    std::optional<JournalMediaRepository> media;
    QStringList snacks;
    Gate gate;
    // When set, persist swaps the change in at once but suspends until gate.open(), so a test can
    // act while a save is in flight.
    bool holdSaves = false;
    // When set, persist reports failure but leaves the change in data, as the root state's save
    // does.
    bool failSaves = false;
    // Counts every persist call, failed ones included.
    int saves = 0;
    // Photo ids whose file removal throws a FileSystemError instead of being removed.
    QStringList refusedRemovals;
    // Declared last so that it is destroyed first, before the gate, the media and the data it
    // calls back into.
    std::unique_ptr<JournalController> journal;

    explicit JournalHarness(AppData initial = {}, Instant today = day(2026, 3, 15),
                            RuntimeDateProvider::ClockSource clock = {})
        : data(std::move(initial))
    {
        JournalMedia photos{
            .media = [this]() -> const JournalMediaRepository* { return media ? &*media : nullptr; },
            .removePhotoFile = [this](JournalAttachment photo) { return removePhotoFile(std::move(photo)); },
        };
        // Nine hours past the instant given as today, so the fixed clock sits inside that day
        // rather than on its boundary.
        const Instant now = Instant::fromMicrosSinceEpoch(today.microsSinceEpoch() + 9LL * 3600 * 1'000'000);
        // An empty clock means a fixed one; the midnight test passes a clock that moves.
        if (!clock)
            clock = [now] { return now; };
        journal = std::make_unique<JournalController>(RuntimeDateProvider(clock), *this, photos);
    }

    void swap(AppData next)
    {
        data = std::move(next);
        // Replacing data and then calling takeSnapshot makes the controller reload from the new
        // snapshot, as a sync from elsewhere would.
        journal->takeSnapshot();
    }
    const AppData& snapshot() const override { return data; }
    void update(Change change) override { persist(std::move(change)); }
    // As the root state's save: false when the write failed, the change still shown.
    QCoro::Task<bool> persist(Change change) override
    {
        // The change is applied before any wait, so the controller already sees the new snapshot
        // while a held save is suspended.
        swap(change(data));
        ++saves;
        if (holdSaves)
            co_await qCoro(&gate, &Gate::opened);
        co_return !failSaves;
    }
    // Nothing is reverted here: a failure leaves the change in place, just as in persist.
    QCoro::Task<bool> persistOrRevert(Change change) override { return persist(std::move(change)); }
    void snack(const QString& message) override { snacks.append(message); }
    QCoro::Task<void> removePhotoFile(JournalAttachment photo)
    {
        // A refused id throws before any file is touched. For all other ids media must already be
        // set by withMedia, since the optional is dereferenced.
        if (refusedRemovals.contains(photo.id))
            throw FileSystemError("The photo is in use.");
        co_await media->remove(std::move(photo));
    }
    void withMedia() { media.emplace(folder.path()); }
    // A picked photo outside the media folder.
    QString pickedFile(const QString& name, const QByteArray& bytes = "jpeg bytes")
    {
        QDir().mkpath(folder.filePath("picked"));
        QFile file(folder.filePath("picked/" + name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // An empty string when nothing has been shown yet.
    QString lastSnack() const { return snacks.isEmpty() ? QString() : snacks.last(); }
};

TEST(JournalMoodsTest, EachEmojiSetsTheMoodOfItsPlace)
{
    const QStringList& emoji = JournalMoods::pickerEmoji();
    // The table lists the first and last place of each mood's run: 0–7 joyful, 8–15 bright, 16–23
    // calm, 24–29 low, 30–40 okay.
    ASSERT_EQ(emoji.size(), 41);
    const struct {
        int position;
        Mood mood;
    } boundaries[] = {{0, Mood::joyful}, {7, Mood::joyful}, {8, Mood::bright}, {15, Mood::bright},
                      {16, Mood::calm},  {23, Mood::calm},  {24, Mood::low},   {25, Mood::low},
                      {29, Mood::low},   {30, Mood::okay},  {38, Mood::okay},  {40, Mood::okay}};
    for (const auto& b : boundaries)
        EXPECT_EQ(JournalMoods::moodForEmoji(emoji[b.position]), b.mood) << b.position;
    EXPECT_EQ(emoji[25], "🥳");
    // Matched whole: the sun behind a cloud only with its variation selector.
    EXPECT_EQ(emoji[38], QString::fromUtf8("\xF0\x9F\x8C\xA4\xEF\xB8\x8F"));
    // The same bytes without the trailing selector match no picker emoji and fall back to the
    // default mood.
    EXPECT_EQ(JournalMoods::moodForEmoji(QString::fromUtf8("\xF0\x9F\x8C\xA4")), JournalMoods::defaultMood);
    // Two emoji in one string match nothing, because an emoji must match an entry whole.
    EXPECT_EQ(JournalMoods::moodForEmoji("😀😀"), JournalMoods::defaultMood);
}

TEST(JournalLayoutTest, PanesRowsAndWeekdaysSwitchAtTheirWidths)
{
    // Three panes start at 1050 and the heading row at 500; both limits are inclusive.
    EXPECT_FALSE(JournalLayout::threePanes(1049));
    EXPECT_TRUE(JournalLayout::threePanes(1050));
    EXPECT_FALSE(JournalLayout::editorHeadingRow(499));
    EXPECT_TRUE(JournalLayout::editorHeadingRow(500));
    const struct {
        bool compact;
        bool desktop;
        double width;
        bool small;
    } weekdays[] = {{true, false, 600, true},
                    {false, true, 300, true},
                    {false, true, 301, false},
                    {false, false, 280, false},
                    {true, true, 900, true}};
    // Compact weekday names hold whenever the layout is compact. On desktop they hold up to a
    // width of 300, so 300 is small and 301 is not. At 280, neither compact nor desktop, they are
    // not small.
    for (const auto& w : weekdays)
        EXPECT_EQ(JournalLayout::compactWeekdays(w.compact, w.desktop, w.width), w.small) << w.width;
}

TEST(JournalControllerTest, ADayIsDirtyOnlyWhileItsEditorDiffersFromWhatTheDayHolds)
{
    AppData data;
    data.entries.append(entryOn(day(2026, 3, 15), "Morning pages"));
    JournalHarness harness(data);
    JournalController& journal = *harness.journal;
    EXPECT_EQ(journal.editorText(), "Morning pages");
    EXPECT_EQ(journal.moodEmoji(), "🤩");

    // The view reports its own text back (a click, a caret move): no change.
    int dayContentSignals = 0;
    // Counts changes to the day's content, which must stay at zero while only the editor changes.
    QObject::connect(&journal, &JournalController::dayContentChanged, [&] { ++dayContentSignals; });
    journal.editText("Morning pages");
    EXPECT_FALSE(journal.dirty());
    journal.editText("Morning pages, slow");
    EXPECT_TRUE(journal.dirty());
    journal.editText("Morning pages");
    EXPECT_FALSE(journal.dirty());
    // Once the editor matches the stored day again, no draft is kept for it.
    EXPECT_FALSE(journal.draftOf(day(2026, 3, 15)));
    // Typing changes the editor, not what the day holds: the photo strip stays as it is.
    EXPECT_EQ(dayContentSignals, 0);

    // Not dirty, so a newer version from another device shows.
    AppData synced = harness.data;
    synced.entries[0].text = "Morning pages, from the laptop";
    // The editor is not dirty, so a sync arriving through swap replaces the editor's text.
    harness.swap(synced);
    EXPECT_EQ(journal.editorText(), "Morning pages, from the laptop");

    // Choosing an emoji is a change, choosing the day's own again is not.
    journal.selectMoodEmoji("😴");
    EXPECT_TRUE(journal.dirty());
    EXPECT_EQ(journal.moodLabel(), "Low");
    journal.selectMoodEmoji("🤩");
    EXPECT_FALSE(journal.dirty());
}

TEST(JournalControllerTest, DraftsFollowTheirDayAndASyncWhileTypingKeepsTheText)
{
    AppData data;
    data.entries.append(entryOn(day(2026, 3, 14), "Saved on the 14th"));
    JournalHarness harness(data);
    JournalController& journal = *harness.journal;

    journal.selectDay(day(2026, 3, 14));
    journal.editText("Typed on the 14th ");
    // The 13th has no entry, so it opens with empty text and the picker's default emoji.
    journal.selectDay(day(2026, 3, 13));
    EXPECT_EQ(journal.editorText(), "");
    EXPECT_EQ(journal.moodEmoji(), "😊");
    journal.selectDay(day(2026, 3, 14));
    EXPECT_EQ(journal.editorText(), "Typed on the 14th ");
    EXPECT_TRUE(journal.dirty());

    AppData synced = harness.data;
    synced.entries[0].text = "Changed elsewhere";
    // The editor is dirty, so the synced text does not overwrite the draft of the 14th.
    harness.swap(synced);
    EXPECT_EQ(journal.editorText(), "Typed on the 14th ");
    EXPECT_TRUE(journal.dirty());
}

TEST(JournalControllerTest, SavingStoresTheTrimmedDayAndClearsBlankDays)
{
    JournalHarness harness;
    JournalController& journal = *harness.journal;
    // Both ends are trimmed, so "  A quiet start \n" is stored as "A quiet start".
    journal.editText("  A quiet start \n");
    await(journal.saveEntry());
    ASSERT_EQ(harness.data.entries.size(), 1);
    const JournalEntry saved = harness.data.entries[0];
    EXPECT_EQ(saved.text, "A quiet start");
    EXPECT_EQ(saved.mood, Mood::calm); // untouched picker: the default mood …
    EXPECT_EQ(saved.moodEmoji, "😊");   // … and the default emoji, whose own mood differs
    EXPECT_EQ(saved.date, day(2026, 3, 15));
    EXPECT_EQ(harness.lastSnack(), "Journal entry saved.");
    EXPECT_FALSE(journal.dirty());

    // Text that is only whitespace removes the day's entry when it has no photos.
    journal.editText("   ");
    await(journal.saveEntry());
    EXPECT_TRUE(harness.data.entries.isEmpty());
    EXPECT_EQ(harness.lastSnack(), "Entry cleared.");

    // A day with photos keeps its entry with empty text.
    AppData withPhotos;
    withPhotos.entries.append(entryOn(day(2026, 3, 15), "Picnic", {photo("p1")}));
    harness.swap(withPhotos);
    journal.editText("");
    await(journal.saveEntry());
    ASSERT_EQ(harness.data.entries.size(), 1);
    EXPECT_EQ(harness.data.entries[0].text, "");
    EXPECT_EQ(harness.data.entries[0].attachments, QList{photo("p1")});
    EXPECT_EQ(harness.lastSnack(), "Entry cleared.");
}

TEST(JournalControllerTest, ASaveClearsOnlyWhatItSaved)
{
    JournalHarness harness;
    JournalController& journal = *harness.journal;
    harness.holdSaves = true;

    // Typing on during the save keeps the newer text as a draft.
    journal.editText("First thought");
    // The task stays suspended in persist at the gate, but harness.data already holds the saved
    // text.
    QCoro::Task<void> saving = journal.saveEntry();
    journal.editText("First thought, and a second");
    harness.gate.open();
    // The editor differs from what was saved, so the newer text survives as the day's draft and
    // the day stays dirty.
    await(saving);
    EXPECT_TRUE(journal.dirty());
    EXPECT_EQ(journal.draftOf(day(2026, 3, 15))->text, "First thought, and a second");

    // A switch of days during the save: the other day's draft stays, the saved one goes.
    journal.selectDay(day(2026, 3, 10));
    journal.editText("Tenth");
    journal.selectDay(day(2026, 3, 15));
    QCoro::Task<void> second = journal.saveEntry();
    // The selected day changes before the held save ends; afterwards only the saved day's draft is
    // gone and the editor shows the 10th.
    journal.selectDay(day(2026, 3, 10));
    harness.gate.open();
    await(second);
    EXPECT_FALSE(journal.draftOf(day(2026, 3, 15)));
    EXPECT_EQ(journal.draftOf(day(2026, 3, 10))->text, "Tenth");
    EXPECT_EQ(journal.editorText(), "Tenth");
    EXPECT_TRUE(journal.dirty());

    // A failed save keeps everything for another try.
    harness.holdSaves = false;
    // Saves now fail straight away without holding; the draft and the dirty state must both
    // remain.
    harness.failSaves = true;
    await(journal.saveEntry());
    EXPECT_EQ(harness.lastSnack(), "Could not save this journal entry yet.");
    EXPECT_EQ(journal.draftOf(day(2026, 3, 10))->text, "Tenth");
    EXPECT_TRUE(journal.dirty());
}

TEST(JournalControllerTest, EntriesOfOneDayCollapseWithoutLosingAPhoto)
{
    // Two entries of one day, as a legacy import or another time zone leaves them.
    AppData data;
    data.entries.append(entryOn(day(2026, 3, 15), "Morning", {photo("a"), photo("b")}));
    data.entries.append(entryOn(day(2026, 3, 14), "Yesterday"));
    // The 15th is split across two records that share photo b, with the 14th between them.
    data.entries.append(entryOn(day(2026, 3, 15), "Evening", {photo("b"), photo("c")}));
    // Collects photo ids from every record on the 15th in storage order, so a duplicate or a lost
    // photo shows up.
    const auto dayPhotos = [](const AppData& snapshot) {
        QStringList ids;
        for (const JournalEntry& entry : snapshot.entries) {
            if (isSameDate(entry.date, day(2026, 3, 15))) {
                for (const JournalAttachment& attachment : entry.attachments)
                    ids.append(attachment.id);
            }
        }
        return ids;
    };

    const struct {
        const char* change;
        std::function<void(JournalHarness&)> apply;
        QStringList photos;
    } cases[] = {
        {"save", [](JournalHarness& h) { await(h.journal->saveEntry()); }, {"a", "b", "c"}},
        {"remove b", [](JournalHarness& h) { await(h.journal->removePhotoById("b")); }, {"a", "c"}},
        {"add",
         [](JournalHarness& h) {
             h.withMedia();
             await(h.journal->addPhotoFile(h.pickedFile("new.jpg")));
         },
         {"a", "b", "c", "*"}},
    };
    // Each case starts from a fresh harness on the same data. After it, the 15th must be one
    // record holding every photo once, and the 14th must still have its single entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        JournalHarness harness(data);
        c.apply(harness);
        QStringList ids = dayPhotos(harness.data);
        // A new photo's id is not known in advance, so it becomes "*" only when the count matches;
        // a missing or extra photo still fails.
        if (c.photos.last() == "*" && ids.size() == c.photos.size())
            ids.last() = "*";
        EXPECT_EQ(ids, c.photos);
        EXPECT_EQ(splitJournalDay(harness.data.entries, day(2026, 3, 15)).onDay.size(), 1);
        EXPECT_EQ(splitJournalDay(harness.data.entries, day(2026, 3, 14)).onDay.size(), 1);
    }
}

TEST(JournalControllerTest, ADeletionRemovesTheRecordBeforeItsPhotos)
{
    JournalHarness harness;
    harness.withMedia();
    JournalController& journal = *harness.journal;
    journal.editText("With photos");
    await(journal.addPhotoFile(harness.pickedFile("one.jpg")));
    await(journal.addPhotoFile(harness.pickedFile("two.jpg")));
    const QList<JournalAttachment> photos = harness.data.entries.at(0).attachments;
    ASSERT_EQ(photos.size(), 2);
    // resolve gives each photo's path in the media folder, and the checks below look for files at
    // those paths.
    const QString first = *harness.media->resolve(photos[0]);
    const QString second = *harness.media->resolve(photos[1]);

    // The save fails: nothing is deleted, the record stays where it was stored.
    harness.failSaves = true;
    await(journal.deleteEntryOf(day(2026, 3, 15)));
    EXPECT_EQ(harness.lastSnack(), "Could not delete this journal entry yet.");
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));

    // A photo that cannot be deleted is said; the record is gone either way.
    harness.failSaves = false;
    // The failed delete above still swapped its change into data, so the record with both photos
    // is put back before the next try.
    harness.swap([&] {
        AppData back = harness.data;
        back.entries = {entryOn(day(2026, 3, 15), "With photos", photos)};
        return back;
    }());
    // Refusing the second photo's removal makes one file stay. The snack then reports 1 photo that
    // could not be removed.
    harness.refusedRemovals = {photos[1].id};
    await(journal.deleteEntryOf(day(2026, 3, 15)));
    EXPECT_TRUE(harness.data.entries.isEmpty());
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(harness.lastSnack(), "Journal entry deleted, but 1 of its photos could not be removed from this device.");
    // The key is formatted as a long date even when that day has no entry: "2026-03-05" becomes "5
    // March 2026".
    EXPECT_EQ(journal.deletionText("2026-03-05"), "5 March 2026 and its local photo attachments will be removed.");
}

TEST(JournalControllerTest, AKeyThatNamesNoDayDeletesNothing)
{
    AppData data;
    data.entries.append(entryOn(day(2026, 3, 15), "Selected day"));
    JournalHarness harness(data);
    // Keys that name no day: empty, month 13, 30 February, a word, and a month without its leading
    // zero. None of them may change data or give a deletion text.
    for (const char* key : {"", "2026-13-01", "2026-02-30", "tomorrow", "2026-3-15"}) {
        harness.journal->deleteDay(key);
        EXPECT_EQ(harness.data.entries.size(), 1) << key;
        EXPECT_EQ(harness.journal->deletionText(key), "") << key;
    }
    // Zero saves shows that nothing reached persist at all, not that a save made no change.
    EXPECT_EQ(harness.saves, 0);
    harness.journal->deleteDay("2026-03-15");
    EXPECT_TRUE(harness.data.entries.isEmpty());
}

TEST(JournalControllerTest, APhotoLandsOnTheDayItWasAddedTo)
{
    JournalHarness harness;
    harness.withMedia();
    JournalController& journal = *harness.journal;
    journal.editText("Beach day");
    // A large copy: the user moves to another day before it is done.
    QCoro::Task<void> adding = journal.addPhotoFile(harness.pickedFile("big.jpg", QByteArray(8 << 20, 'x')));
    journal.selectDay(day(2026, 3, 1));
    journal.editText("Another day's words");
    await(adding);
    ASSERT_EQ(harness.data.entries.size(), 1);
    const JournalEntry entry = harness.data.entries[0];
    EXPECT_EQ(entry.date, day(2026, 3, 15));
    EXPECT_EQ(entry.text, "Beach day");
    // The stored path carries the day the photo was added to, not the day selected when the copy
    // finished.
    EXPECT_TRUE(harness.media->resolve(entry.attachments.at(0))->contains("2026-03-15"));
    EXPECT_EQ(harness.lastSnack(), "Photo added to this entry.");
    EXPECT_EQ(journal.editorText(), "Another day's words");
}

TEST(JournalControllerTest, MonthsStepWithTheSelectedDayInside)
{
    // Today is 31 March. Each step below runs on the state the previous one left behind.
    JournalHarness harness({}, day(2026, 3, 31));
    JournalController& journal = *harness.journal;
    const struct {
        std::function<void()> step;
        QDate month;
        QDate selected;
    } steps[] = {
        {[&] { journal.nextMonth(); }, {2026, 4, 1}, {2026, 4, 1}},
        {[&] { journal.previousMonth(); }, {2026, 3, 1}, {2026, 3, 1}},
        {[&] {
             journal.previousMonth();
             journal.previousMonth();
             journal.previousMonth();
         },
         {2025, 12, 1},
         {2025, 12, 1}},
        {[&] {
             // Stepping a month away and back lands on the 1st, not the 24th, because each month
             // step selects the first of the new month.
             journal.selectDay(day(2025, 12, 24));
             journal.nextMonth();
             journal.previousMonth();
         },
         {2025, 12, 1},
         {2025, 12, 1}},
        {[&] { journal.jumpToToday(); }, {2026, 3, 1}, {2026, 3, 31}},
    };
    for (const auto& s : steps) {
        s.step();
        EXPECT_EQ(journal.month().date(), s.month);
        EXPECT_EQ(journal.selectedDay().date(), s.selected);
    }
    // After jumpToToday the selected day is today, so the heading reads "Today".
    EXPECT_EQ(journal.heading(), "Today");
    EXPECT_EQ(journal.calendarCaption(), "Today is selected");
    journal.selectDay(day(2026, 3, 5));
    EXPECT_EQ(journal.heading(), "5 March 2026");
    EXPECT_EQ(journal.calendarCaption(), "Tap a day to write");
}

TEST(JournalControllerTest, ADayWithoutALocalMidnightKeepsItsEntry)
{
    // Clocks in Santiago went from 00:00 to 01:00 on 11 September 2022.
    const ScopedTimeZone santiago("America/Santiago");
    // day() must still find a start of the 11th even though that day has no local midnight.
    const Instant eleventh = day(2022, 9, 11);
    JournalHarness harness({}, eleventh);
    JournalController& journal = *harness.journal;
    EXPECT_EQ(journal.selectedDayKey(), "2022-09-11");
    journal.editText("Spring forward");
    await(journal.saveEntry());
    ASSERT_EQ(harness.data.entries.size(), 1);
    // The stored date must keep the 11th rather than fall back to the 10th.
    EXPECT_EQ(harness.data.entries[0].date.date(), QDate(2022, 9, 11));
    journal.selectDay(day(2022, 9, 10));
    EXPECT_EQ(journal.editorText(), "");
    // Selecting the 11th by its key must reach the same entry that was saved from the selected
    // day.
    journal.selectDayKey("2022-09-11");
    EXPECT_EQ(journal.editorText(), "Spring forward");
    EXPECT_TRUE(journal.hasEntry());
}

TEST(JournalLayoutTest, TheFieldGrowsIntoWhatThePaneLeavesElseHalfThePage)
{
    const struct {
        double paneRoom;
        double viewHeight;
        double maximum;
    } cases[] = {{-1, 720, 360}, {-1, 900, 450}, {300, 720, 300}, {20, 720, 48}, {-1, 40, 48}};
    // The third argument, 48, is the floor. A negative pane room falls back to half the view (720
    // gives 360), a positive one is used as it is (300), and anything under the floor becomes 48,
    // whether it is 20 of pane room or half of a 40 high view.
    for (const auto& c : cases)
        EXPECT_EQ(JournalLayout::fieldMaximumHeight(c.paneRoom, c.viewHeight, 48), c.maximum)
            << c.paneRoom << " " << c.viewHeight;
}

TEST(JournalDraftFileTest, KeepsEachDayAsTypedAndPassesOverWhatIsNotADraft)
{
    QTemporaryDir folder;
    const JournalDraftFile file(folder.path());
    const QHash<QString, JournalDraft> drafts{
        {"2026-03-15", {.text = "  Rain\non the roof ", .mood = Mood::low, .moodEmoji = "😴"}},
        {"2026-03-02", {.text = "", .mood = Mood::calm, .moodEmoji = "😊"}}};
    // The round trip keeps the spaces and the newline as typed, and keeps a draft whose text is
    // empty.
    ASSERT_TRUE(file.write(drafts));
    EXPECT_EQ(file.read(), drafts);

    // Damaged JSON and a JSON array give no drafts. In the object, "yesterday" is not a day key, 3
    // is not text and "sunny" is not a mood, so only the 15th survives.
    const struct {
        const char* name;
        QByteArray text;
        QStringList days;
    } cases[] = {
        {"damaged", "{\"2026-03-15\": {", {}},
        {"not an object", "[1, 2]", {}},
        {"only real drafts of real days",
         R"({"2026-03-15": {"text": "Kept", "mood": "okay", "moodEmoji": "🙂"},
             "yesterday": {"text": "A", "mood": "okay", "moodEmoji": "🙂"},
             "2026-03-16": {"text": 3, "mood": "okay", "moodEmoji": "🙂"},
             "2026-03-17": {"text": "B", "mood": "sunny", "moodEmoji": "🙂"}})",
         {"2026-03-15"}},
    };
    for (const auto& c : cases) {
        QFile raw(file.filePath());
        // Overwrites the file with the raw text before each read.
        ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
        raw.write(c.text);
        raw.close();
        EXPECT_EQ(file.read().keys(), c.days) << c.name;
    }
    // No draft left: no file either.
    ASSERT_TRUE(file.write({}));
    // Writing an empty set removes the file instead of leaving an empty one.
    EXPECT_FALSE(QFile::exists(file.filePath()));
}

TEST(JournalControllerTest, DraftsOutliveTheirControllerUntilSaved)
{
    QTemporaryDir notebook;
    const JournalDraftFile file(notebook.path());
    {
        JournalHarness harness;
        // Ties the controller to the file; from here on, drafts are written there once typing
        // pauses.
        harness.journal->keepDraftsIn(file);
        harness.journal->editText("Half a thought");
        // Written once typing pauses, without waiting for the end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return file.read().value("2026-03-15").text == "Half a thought"; }, 5000));
        // These changes come after the first write and before the next pause. Destroying the
        // harness at the closing brace must still write them, since the restart sees them.
        harness.journal->selectMoodEmoji("😴");
        harness.journal->selectDay(day(2026, 3, 14));
        harness.journal->editText("Yesterday too");
    } // gone with its workspace before the pause was over

    // A new controller on the same file restores the 15th with its mood, and also the draft for
    // the 14th.
    JournalHarness restarted;
    restarted.journal->keepDraftsIn(file);
    JournalController& journal = *restarted.journal;
    EXPECT_EQ(journal.editorText(), "Half a thought");
    EXPECT_EQ(journal.moodEmoji(), "😴");
    EXPECT_TRUE(journal.dirty());
    // While the selected day shows a restored draft, the draft note is not empty.
    EXPECT_FALSE(journal.draftNote().isEmpty());
    ASSERT_TRUE(journal.draftOf(day(2026, 3, 14)));
    EXPECT_EQ(journal.draftOf(day(2026, 3, 14))->text, "Yesterday too");

    // Saving the 15th removes its draft; flushDrafts writes at once instead of waiting for the
    // pause, which leaves only the 14th in the file.
    await(journal.saveEntry());
    EXPECT_FALSE(journal.dirty());
    EXPECT_TRUE(journal.draftNote().isEmpty());
    journal.flushDrafts();
    EXPECT_EQ(file.read().keys(), QStringList{"2026-03-14"});
}

TEST(JournalControllerTest, APhotoThatIsNotAFileOnThisDeviceIsRefusedWithTheReason)
{
    JournalHarness harness;
    harness.withMedia();
    // A URL that is not a local file is refused with the reason, and no entry is created.
    harness.journal->addPhoto(QUrl("https://example.com/beach.jpg"));
    EXPECT_EQ(harness.lastSnack(), "That photo is not a file on this device, so it could not be added. "
                                   "Save it to this device first, then add it.");
    EXPECT_TRUE(harness.data.entries.isEmpty());
}

TEST(JournalControllerTest, TheCalendarsTodayMovesOnAtMidnight)
{
    const ScopedTimeZone zone("Europe/Berlin");
    // A third of a second before midnight.
    auto now = std::make_shared<Instant>(Instant::fromMicrosSinceEpoch(day(2026, 3, 16).microsSinceEpoch() - 300'000));
    // The clock reads through a shared pointer, so the test can move time after the controller is
    // built. 300'000 µs puts it 0.3 s before midnight on the 16th.
    JournalHarness harness({}, day(2026, 3, 15), [now] { return *now; });
    JournalController& journal = *harness.journal;
    JournalCalendarModel& calendar = *journal.calendar();
    const auto isToday = [&](int dayOfMonth) {
        const std::optional<int> row = calendar.rowOf(QDate(2026, 3, dayOfMonth));
        return row && calendar.data(calendar.index(*row), JournalCalendarModel::IsTodayRole).toBool();
    };
    ASSERT_TRUE(isToday(15));
    EXPECT_EQ(journal.heading(), "Today");

    *now = Instant::fromMicrosSinceEpoch(day(2026, 3, 16).microsSinceEpoch() + 100'000);
    // The clock is now 0.1 s past midnight. Nothing is called on the controller; only the event
    // loop turns and the model is read until the 16th is today.
    ASSERT_TRUE(QTest::qWaitFor([&] { return isToday(16); }, 5000));
    EXPECT_FALSE(isToday(15));
    EXPECT_TRUE(
        calendar.data(calendar.index(*calendar.rowOf(QDate(2026, 3, 15))), JournalCalendarModel::PastRole).toBool());
    // The selected day stays the 15th, which is now in the past, so the heading shows its date
    // instead of "Today".
    EXPECT_EQ(journal.heading(), "15 March 2026");
    EXPECT_EQ(journal.calendarCaption(), "Tap a day to write");
}

} // namespace

#include "journal_controller_test.moc"
