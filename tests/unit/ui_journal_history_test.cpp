/*
 * Tests the model behind the journal's history list. The model takes a JournalIndex snapshot
 * through setIndex and narrows it with a trimmed, lower-cased query and an optional mood. The
 * shown rows are checked against filterJournalEntries on the same entries, so the model and that
 * function must agree on which entries are kept and in what order. Further tests cover the per-row
 * roles, the empty-state text and its signals, and the exact insert, remove, change and reset
 * notifications a ModelRecorder captures while filters and snapshots change.
 */
#include "journal_fixtures.h"
#include "model/dates.h"
#include "model_recorder.h"
#include "test_printers.h"
#include "ui/journal/journal_days.h"
#include "ui/journal/journal_history_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

using namespace varn;
using namespace varn::test;

namespace {

// Reads TextRole row by row in view order, giving the texts as the list shows them; a model with
// no rows gives an empty list.
QStringList texts(const JournalHistoryModel& model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.data(model.index(row), JournalHistoryModel::TextRole).toString());
    return shown;
}

// Dereferences entryAt for rows 0 to rowCount()-1 only, the range where the tests below expect an
// entry rather than null.
QList<JournalEntry> entriesOf(const JournalHistoryModel& model)
{
    QList<JournalEntry> shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(*model.entryAt(row));
    return shown;
}

using Recorder = varn::test::ModelRecorder;

// Made in the test's own zone (the tests fix it in main, after static initialisation).
QList<JournalEntry> sampleEntries()
{
    // The entries are out of date order, one has an empty text and one carries a time of day, so
    // the cases check newest-first sorting, that an empty text still lists, and that a timed entry
    // sorts among whole days.
    return {
        entry(day(2026, 3, 2), "Tea with Mara", Mood::calm),
        entry(day(2026, 3, 9), "A steady morning", Mood::low, "😴"),
        entry(day(2026, 3, 4), "Rain again", Mood::calm),
        entry(Instant::local(2026, 3, 6, 12), "STEAM and TEA", Mood::okay),
        entry(day(2026, 3, 1), "", Mood::joyful),
    };
}

// Matching is by substring and ignores case: "tea" keeps "A steady morning" through "steady", and
// "STEAM and TEA". The query and mood combine, so "tea" with calm keeps only the one calm entry
// with that text.
TEST(JournalHistory, ListsWhatTheSearchAndTheMoodFilterKeep)
{
    const QList<JournalEntry> sample = sampleEntries();
    struct Case {
        const char* name;
        QString query;
        std::optional<Mood> mood;
        QStringList texts; // newest first
    };
    const std::vector<Case> cases = {
        {"everything, newest first",
         "",
         std::nullopt,
         {"A steady morning", "STEAM and TEA", "Rain again", "Tea with Mara", ""}},
        {"any case, inside words", "tea", std::nullopt, {"A steady morning", "STEAM and TEA", "Tea with Mara"}},
        {"typed with spaces and capitals",
         "  TeA  ",
         std::nullopt,
         {"A steady morning", "STEAM and TEA", "Tea with Mara"}},
        {"spaces only", "    ", std::nullopt, {"A steady morning", "STEAM and TEA", "Rain again", "Tea with Mara", ""}},
        {"the mood alone", "", Mood::calm, {"Rain again", "Tea with Mara"}},
        {"the mood and a word", "tea", Mood::calm, {"Tea with Mara"}},
        {"a word nobody wrote", "coffee", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model per case, so no filter from an earlier case carries over; the snapshot is
        // set before the filters.
        JournalHistoryModel model;
        model.setIndex(indexOf(sample));
        model.setQuery(c.query);
        model.setMoodFilter(c.mood);
        EXPECT_EQ(texts(model), c.texts);
        EXPECT_EQ(entriesOf(model), filterJournalEntries(sample, c.mood, c.query));
        // query() reads back the stored form: "  TeA  " becomes "tea" and "    " becomes empty,
        // which is why the spaces-only case lists everything.
        EXPECT_EQ(model.query(), c.query.trimmed().toLower());
        EXPECT_EQ(model.count(), c.texts.size());
    }
}

TEST(JournalHistory, RowsSayWhatARowShows)
{
    JournalEntry withPhoto = entry(day(2026, 3, 5), "Picnic", Mood::bright, "🌈");
    withPhoto.attachments = {JournalAttachment{.id = "photo-1", .relativePath = "journal-media/2026-03-05/a.jpg"}};
    JournalHistoryModel model;
    model.setIndex(indexOf({withPhoto, entry(day(2026, 3, 4), "Quiet", Mood::low)}));

    // DateIsoRole carries the full local instant with milliseconds, DayKeyRole only the day, and
    // AccessibleNameRole joins the short date and the text with a comma.
    const auto role = [&](int row, JournalHistoryModel::Role r) { return model.data(model.index(row), r); };
    EXPECT_EQ(role(0, JournalHistoryModel::DateIsoRole).toString(), "2026-03-05T00:00:00.000");
    EXPECT_EQ(role(0, JournalHistoryModel::DayKeyRole).toString(), "2026-03-05");
    EXPECT_EQ(role(0, JournalHistoryModel::ShortDateRole).toString(), "5 March 2026");
    EXPECT_EQ(role(0, JournalHistoryModel::EmojiRole).toString(), "🌈");
    EXPECT_TRUE(role(0, JournalHistoryModel::HasAttachmentsRole).toBool());
    EXPECT_EQ(role(0, JournalHistoryModel::AccessibleNameRole).toString(), "5 March 2026, Picnic");
    EXPECT_EQ(role(1, JournalHistoryModel::EmojiRole).toString(), "😢");
    EXPECT_FALSE(role(1, JournalHistoryModel::HasAttachmentsRole).toBool());
    // Delete buttons of different days have different keys.
    EXPECT_NE(role(0, JournalHistoryModel::DateIsoRole), role(1, JournalHistoryModel::DateIsoRole));

    // entryAt is bounds-checked: with two rows, index 2 and index -1 both give null.
    ASSERT_NE(model.entryAt(0), nullptr);
    EXPECT_EQ(*model.entryAt(0), withPhoto);
    EXPECT_EQ(model.entryAt(2), nullptr);
    EXPECT_EQ(model.entryAt(-1), nullptr);
}

TEST(JournalHistory, SaysWhyItIsEmpty)
{
    const QList<JournalEntry> sample = sampleEntries();
    struct Case {
        const char* name;
        std::shared_ptr<const JournalIndex> index;
        QString query;
        std::optional<Mood> mood;
        QString emptyText;
    };
    // The empty text tells two causes apart: no snapshot or an empty notebook says there are no
    // entries whatever the filters; entries that the filters all drop name the filter; shown rows
    // give an empty text.
    const std::vector<Case> cases = {
        {"no snapshot yet", nullptr, "", std::nullopt, "No entries yet."},
        {"a notebook without entries", indexOf({}), "tea", Mood::calm, "No entries yet."},
        {"nothing matches the words", indexOf(sample), "coffee", std::nullopt, "No entries match this filter."},
        {"nothing has the mood", indexOf({sample.at(0)}), "", Mood::low, "No entries match this filter."},
        {"rows shown", indexOf(sample), "rain", Mood::calm, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalHistoryModel model;
        model.setIndex(c.index);
        model.setQuery(c.query);
        model.setMoodFilter(c.mood);
        EXPECT_EQ(model.emptyText(), c.emptyText);
    }

    // The text follows the filter and says so.
    JournalHistoryModel model;
    model.setIndex(indexOf(sample));
    QSignalSpy emptyChanged(&model, &JournalHistoryModel::emptyTextChanged);
    QSignalSpy countChanged(&model, &JournalHistoryModel::countChanged);
    // Trace: "coffee" empties the list, so count and text change once each; "coffee " trims to the
    // same query and changes nothing; "" brings the rows back, a second change of each, hence two
    // and two.
    model.setQuery("coffee");
    EXPECT_EQ(model.emptyText(), "No entries match this filter.");
    model.setQuery("coffee ");
    model.setQuery("");
    EXPECT_EQ(model.emptyText(), "");
    EXPECT_EQ(emptyChanged.count(), 2);
    EXPECT_EQ(countChanged.count(), 2);
}

TEST(JournalHistory, ChangesRowsInPlace)
{
    const QList<JournalEntry> sample = sampleEntries();
    QList<JournalEntry> current = sample;
    JournalHistoryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setIndex(indexOf(current));
    // The recorder is attached after the first snapshot, so the initial fill is not among the
    // recorded notifications.
    Recorder recorder(model);

    QList<JournalEntry> edited = sample;
    edited[2] = entry(day(2026, 3, 4), "Rain, and then sun", Mood::bright);
    edited.append(entry(day(2026, 3, 7), "A new day", Mood::okay));
    // Updates `current` before setIndex, so the check after each step compares with the entries
    // the model was given.
    const auto snapshot = [&](const QList<JournalEntry>& entries) {
        current = entries;
        model.setIndex(indexOf(entries));
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        QStringList told;
    };
    // Rows at first: steady, STEAM, Rain, Tea with Mara, "".
    const std::vector<Step> steps = {
        {"a letter removes rows", [&] { model.setQuery("t"); }, {"remove 2..2", "remove 3..3"}},
        {"another letter removes more", [&] { model.setQuery("st"); }, {"remove 2..2"}},
        {"no words brings them back", [&] { model.setQuery(""); }, {"insert 2..4"}},
        {"a mood keeps a middle run", [&] { model.setMoodFilter(Mood::calm); }, {"remove 0..1", "remove 2..2"}},
        {"no mood", [&] { model.setMoodFilter(std::nullopt); }, {"insert 0..1", "insert 4..4"}},
        {"a new snapshot: one entry new, one changed", [&] { snapshot(edited); }, {"insert 1..1", "change 3"}},
        {"the same entries again", [&] { snapshot(edited); }, {}},
        {"all gone", [&] { snapshot({}); }, {"remove 0..5"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        recorder.told.clear();
        step.act();
        EXPECT_EQ(recorder.told, step.told);
        EXPECT_EQ(entriesOf(model), filterJournalEntries(current, model.moodFilter(), model.query()));
    }
}

TEST(JournalHistory, ThinningTheWholeListIsOneReset)
{
    // Every other day has tea: the search takes out a hundred single rows.
    QList<JournalEntry> entries;
    for (int i = 0; i < 200; ++i)
        entries.append(entry(Instant::localDay(QDate(2026, 1, 1).addDays(i)), i % 2 == 0 ? "Tea" : "Rain"));
    JournalHistoryModel model;
    model.setIndex(indexOf(entries));
    Recorder recorder(model);

    // Dropping a hundred single rows is expected as one reset rather than a hundred removals.
    model.setQuery("tea");
    EXPECT_EQ(recorder.told, QStringList{"reset"});
    EXPECT_EQ(entriesOf(model), filterJournalEntries(entries, std::nullopt, "tea"));

    // A few runs stay in place.
    recorder.told.clear();
    // After removeAt(10), index 150 holds what was entry 151.
    entries.removeAt(10);
    entries.removeAt(150);
    model.setQuery("");
    model.setIndex(indexOf(entries));
    EXPECT_EQ(recorder.told.first(), "reset");
    // Trace: newest first, entry i sits at row 199 - i. Entry 151 is at row 48, removed first;
    // entry 10 sits at row 189 and shifts to 188 once row 48 is gone.
    EXPECT_EQ(recorder.told.mid(1), QStringList({"remove 48..48", "remove 188..188"}));
    EXPECT_EQ(entriesOf(model), filterJournalEntries(entries, std::nullopt, ""));
}

TEST(JournalHistory, DetailForTheReadingView)
{
    JournalEntry withPhotos = entry(Instant::local(2026, 3, 5, 20), "Long walk", Mood::bright, "🌈");
    withPhotos.attachments = {
        JournalAttachment{.id = "a", .fileName = "lake.jpg", .relativePath = "journal-media/2026-03-05/a-lake.jpg"},
        JournalAttachment{.id = "b", .fileName = "dog.png", .relativePath = "journal-media/2026-03-05/b-dog.png"},
    };
    // The callback turns each attachment into the path the view loads, here "/media/" plus its
    // relative path; file names pass through unchanged.
    const JournalDetailItem detail = historyDetailForQml(
        journalHistoryDetail(withPhotos), [](const JournalAttachment& a) { return "/media/" + a.relativePath; });

    EXPECT_EQ(detail.shortDate, "5 March 2026");
    EXPECT_EQ(detail.emoji, "🌈");
    EXPECT_EQ(detail.text, "Long walk");
    ASSERT_EQ(detail.photos.size(), 2);
    EXPECT_EQ(detail.photos.at(0).path, "/media/journal-media/2026-03-05/a-lake.jpg");
    EXPECT_EQ(detail.photos.at(1).fileName, "dog.png");
}

} // namespace
