// Records that share a row in the database: older stores and other programs
// wrote them, so the import and every save accept them in the form the tables
// keep, while the import's verification still catches real damage.
#include "await_task.h"
#include "data/database/sql_connection.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace varn;
using varn::test::await;

namespace {

// 2026-03-01 12:00:00 UTC.
const Instant fixedTime = Instant::fromMicrosSinceEpoch(1'772'366'400'000'000);
// Every journal entry built by entry() uses this one instant, so any two entries in a case share a
// date and therefore a row.
const Instant entryDay = Instant::fromMicrosSinceEpoch(1'772'319'600'000'000);

// Comparing encoded JSON rather than AppData gives readable output when a case fails.
std::string jsonOf(const AppData& data) { return encodeJson(data.toJson()); }

StickyNote note(const QString& id, const QString& text, QList<TaskStep> steps = {})
{
    return StickyNote{.id = id, .text = text, .steps = std::move(steps)};
}

TaskStep step(const QString& id) { return TaskStep{.id = id, .text = "Step " + id}; }

JournalAttachment photo(const QString& id)
{
    // addedAt is converted to UTC, because attachment times are read back in UTC.
    return JournalAttachment{.id = id,
                             .fileName = id + ".jpg",
                             .relativePath = "2026-03-01/" + id + ".jpg",
                             .addedAt = fixedTime.toUtc(),
                             .mimeType = QStringLiteral("image/jpeg")};
}

JournalEntry entry(const QString& text, QList<JournalAttachment> attachments)
{
    return JournalEntry{.date = entryDay, .text = text, .attachments = std::move(attachments)};
}

MemoryJarEntry memory(const QString& id, const QString& text)
{
    return MemoryJarEntry{.id = id, .text = text, .createdAt = fixedTime};
}

NotebookNote page(const QString& id, const QString& title)
{
    return NotebookNote{.id = id, .title = title, .createdAt = fixedTime, .updatedAt = fixedTime};
}

CollectionReference reference(CollectionSource source, const QString& id) { return {source, id}; }

// written is the snapshot with repeats that is imported or saved; stored is what read must return
// afterwards.
struct DuplicateCase {
    const char* name;
    AppData written;
    AppData stored;
};

// Each case fixes one rule for repeats. References and edges keep their first occurrence. A record
// sharing an id takes the later content; notes, pages and memories put it at the first place.
// Collections are different: c, d, c is stored as d then c, with the later one at its own place.
std::vector<DuplicateCase> duplicateCases()
{
    const CollectionReference a = reference(CollectionSource::stickyNote, "a");
    const CollectionReference b = reference(CollectionSource::brainNode, "b");
    // In the step case, n lists s1, s2, s1 and m lists s2. s1 stays at the end of n's list, and s2
    // moves to m, where it was listed last.
    return {
        {"a collection lists one reference twice: the first is kept",
         {.collections = {KelpCollection{.id = "c1", .references = {a, b, a}}}},
         {.collections = {KelpCollection{.id = "c1", .references = {a, b}}}}},
        {"the same brain edge twice: one edge at its first place",
         {.brainEdges = {{"x", "y"}, {"y", "x"}, {"x", "y"}}},
         {.brainEdges = {{"x", "y"}, {"y", "x"}}}},
        {"notes share an id: the later one, at the first one's place",
         {.notes = {note("n", "first", {step("s1")}), note("other", "other"), note("n", "later", {step("s2")})}},
         {.notes = {note("n", "later", {step("s2")}), note("other", "other")}}},
        {"a step listed twice stays where it was listed last",
         {.notes = {note("n", "steps", {step("s1"), step("s2"), step("s1")}), note("m", "more", {step("s2")})}},
         {.notes = {note("n", "steps", {step("s1")}), note("m", "more", {step("s2")})}}},
        {"journal entries on one instant: the later one",
         {.entries = {entry("first", {photo("p1")}), entry("later", {photo("p2")})}},
         {.entries = {entry("later", {photo("p2")})}}},
        {"brain nodes, pages and memories share ids",
         {.notebookNotes = {page("p", "first"), page("q", "other"), page("p", "later")},
          .brainNodes = {BrainNode{.id = "b", .text = "first"}, BrainNode{.id = "b", .text = "later"}},
          .memories = {memory("m", "first"), memory("m", "later"), memory("k", "kept")}},
         {.notebookNotes = {page("p", "later"), page("q", "other")},
          .brainNodes = {BrainNode{.id = "b", .text = "later"}},
          .memories = {memory("m", "later"), memory("k", "kept")}}},
        {"collections share an id: the later one, at its place",
         {.collections = {KelpCollection{.id = "c", .name = "first", .references = {a}},
                          KelpCollection{.id = "d", .name = "other"},
                          KelpCollection{.id = "c", .name = "later", .references = {b, b}}}},
         {.collections = {KelpCollection{.id = "d", .name = "other"},
                          KelpCollection{.id = "c", .name = "later", .references = {b}}}}},
    };
}

// The fixture opens SqliteKelpStore on a folder and can plant legacy preferences there first.
class DuplicatesTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    // The legacy import test reassigns this for each case, so every import starts in an empty
    // folder.
    QString folder = temporary.filePath(QStringLiteral("Varn"));

    // The clock always returns fixedTime, so timestamps do not change between the two opens of a
    // case.
    std::unique_ptr<SqliteKelpStore> open()
    {
        return await(SqliteKelpStore::open(folder, [] { return fixedTime; }));
    }

    // The older application's preferences holding the whole notebook.
    void writeLegacyNotebook(const AppData& data)
    {
        // An ASSERT inside a void helper ends only the helper; the calling test keeps running.
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("preferences.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The key's value is a string holding encoded JSON, not a nested object. encodeJson and
        // then dump encode the data twice.
        const Json preferences{{"kelp-app-data-v2", encodeJson(data.toJson())}};
        file.write(QByteArray::fromStdString(preferences.dump()));
    }
};

} // namespace

// Each case is imported from legacy preferences and read back twice, once straight after the
// import and once after reopening.
TEST_F(DuplicatesTest, LegacyImportAcceptsRepeatsAndStoresThemOnce)
{
    for (const DuplicateCase& c : duplicateCases()) {
        SCOPED_TRACE(c.name);
        // caseFolder outlives store, because store is reset and the second open finishes within
        // the same iteration.
        QTemporaryDir caseFolder;
        folder = caseFolder.filePath(QStringLiteral("Varn"));
        writeLegacyNotebook(c.written);

        std::unique_ptr<SqliteKelpStore> store;
        ASSERT_NO_THROW(store = open());
        EXPECT_EQ(jsonOf(await(store->read())), jsonOf(c.stored));
        // The first store is closed before the reopen, so two stores never hold the same folder at
        // once.
        store.reset();

        // The import is done for good: the next start opens the same notebook.
        EXPECT_EQ(jsonOf(await(open()->read())), jsonOf(c.stored));
    }
}

// One store receives every case in turn. Each read equals exactly that case's stored form, so a
// write leaves no rows from the previous snapshot.
TEST_F(DuplicatesTest, SavesOfASnapshotWithRepeatsKeepSucceeding)
{
    auto store = open();
    for (const DuplicateCase& c : duplicateCases()) {
        SCOPED_TRACE(c.name);
        // The first save writes the repeats into an empty or differently filled store.
        ASSERT_NO_THROW(await(store->write(c.written)));
        EXPECT_EQ(jsonOf(await(store->read())), jsonOf(c.stored));
        // Saved again, with the same repeats still in the snapshot on screen.
        ASSERT_NO_THROW(await(store->write(c.written)));
        EXPECT_EQ(jsonOf(await(store->read())), jsonOf(c.stored));
    }
}

// Repeats must not hide real damage: the import still compares what it stored with what it read.
TEST_F(DuplicatesTest, ImportVerificationStillCatchesDamage)
{
    // A first start without legacy data makes the database; a trigger then
    // changes what the import writes, as a broken file or disk would.
    open().reset();
    {
        // The raw connection is closed at the end of this block, before the legacy file is written
        // and the store is opened again.
        SqlConnection connection(QDir(folder).filePath(QStringLiteral("varn.sqlite")).toStdString());
        // After each insert into sticky_tasks the trigger rewrites 'kept' in the payload to
        // 'lost', so the stored text no longer matches the legacy snapshot.
        connection.executeScript("CREATE TRIGGER damage AFTER INSERT ON sticky_tasks BEGIN "
                                 "UPDATE sticky_tasks SET payload = replace(payload, 'kept', 'lost') "
                                 "WHERE id = NEW.id; END;");
    }
    // Two notes with one id send the import through its repeat handling, and the comparison must
    // still flag the changed text.
    writeLegacyNotebook(AppData{.notes = {note("n", "kept"), note("n", "kept")}});

    try {
        // Opening runs the import; the exception is expected here and carries the verification
        // message.
        open();
        ADD_FAILURE() << "the damaged import was accepted";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Legacy import verification failed.");
    }
}
