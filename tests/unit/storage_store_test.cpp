/*
 * Tests for SqliteKelpStore: opening an empty folder, importing legacy preferences JSON into the
 * database once, backing the legacy text up, and recording the import in migration_state. Further
 * tests cover refusing bad legacy data or a newer database schema, writing out queued writes when
 * the store is destroyed, and timestamping writes when they are issued. The fixture gives each
 * test a fresh temporary folder. Its helpers write the legacy preferences file, open the store
 * with a fixed clock, capture the open failure message, read the backup file and query the
 * migration record. Every asynchronous call is driven to completion with await.
 */
#include "await_task.h"
#include "data/database/storage_errors.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>

#include <atomic>

using namespace varn;
using varn::test::await;

namespace {

// 2026-03-01 12:00:00 UTC.
const Instant importTime = Instant::fromMicrosSinceEpoch(1'772'366'400'000'000);

// Each test gets its own fixture and QTemporaryDir, so the folder starts with no preferences,
// database or backup.
class StoreTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    // This depends on temporary being declared first, because members are initialised in
    // declaration order.
    QString folder = temporary.filePath(QStringLiteral("Varn"));

    // The preferences store as the older application left it.
    void writePreferences(const Json& values)
    {
        // A fatal assertion here only returns from this helper, so the test goes on but fails.
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("preferences.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each value in the JSON object is itself JSON text, so the legacy data is encoded twice.
        file.write(QByteArray::fromStdString(values.dump()));
    }

    std::unique_ptr<SqliteKelpStore> open()
    {
        // The clock always returns importTime, so the timestamps on imports and writes can be
        // predicted.
        return await(SqliteKelpStore::open(folder, [] { return importTime; }));
    }

    std::string openFailure()
    {
        // Any std::exception thrown while opening becomes its message; on success the store is
        // destroyed at once and "opened" is returned.
        try {
            open();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "opened";
    }

    QString backupPath() const { return folder + QStringLiteral("/migration_backups/kelp-app-data-v2.json"); }

    QByteArray backup() const
    {
        QFile file(backupPath());
        // A missing backup reads as an empty array, so tests can compare against it directly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::optional<std::int64_t> migrationRecord(SqliteKelpStore& store)
    {
        // The query runs on the store's database worker; completedAt stays nullopt when no row
        // matches, meaning no finished import is recorded.
        return await(store.database().run([](SqlConnection& c) {
            std::optional<std::int64_t> completedAt;
            c.query("SELECT completed_at FROM migration_state WHERE id = 'legacy-v2' AND version = 1", {},
                    [&](const SqlRow& row) { completedAt = row.integer("completed_at"); });
            return completedAt;
        }));
    }
};

} // namespace

TEST_F(StoreTest, FirstStartWithoutLegacyDataOpensAnEmptyNotebook)
{
    auto store = open();
    EXPECT_EQ(await(store->read()), AppData{});
    EXPECT_EQ(migrationRecord(*store), std::nullopt) << "nothing to import leaves no record";
    EXPECT_FALSE(QFile::exists(backupPath()));

    AppData data;
    data.notes.append(StickyNote{.id = "n1", .text = "Saved"});
    await(store->write(data));
    // The store is destroyed before reopening, so the second open works from the same database
    // file.
    store.reset();
    EXPECT_EQ(await(open()->read()), data) << "a reopened store reads what was written";
}

TEST_F(StoreTest, OldestFormatIsImportedWithDefaultsAndBackedUp)
{
    // The value 7 is not an object and is dropped, as the backup shows; the note's missing fields
    // take the defaults checked below.
    writePreferences(Json{{"notes", R"([{"id":"n1","text":"Buy milk"}, 7])"}});
    auto store = open();

    const AppData data = await(store->read());
    ASSERT_EQ(data.notes.size(), 1);
    const StickyNote& note = data.notes[0];
    EXPECT_EQ(note.text, "Buy milk");
    EXPECT_EQ(note.status, NoteStatus::todo);
    EXPECT_EQ(note.x, 24);
    EXPECT_EQ(note.y, 72);
    EXPECT_EQ(note.category, TaskCategory::personal);
    EXPECT_EQ(note.emoji, std::optional<QString>("📌"));
    EXPECT_EQ(note.paperColor, 0xFFF2C978u);
    // The backup is the normalised legacy data with an empty entries list, not the raw preference
    // text.
    EXPECT_EQ(backup(), R"({"notes":[{"id":"n1","text":"Buy milk"}],"entries":[]})");
    // This is importTime's 1'772'366'400'000'000 microseconds divided by 1,000,000: the completion
    // time is kept in whole seconds.
    EXPECT_EQ(migrationRecord(*store), 1772366400);
}

TEST_F(StoreTest, NewerLegacyFormatImportsTheWholeNotebookOnce)
{
    const std::string legacy =
        R"({"notes":[{"id":"n1","steps":[{"id":"s1","text":"a","completed":true}]}],)"
        R"("entries":[{"date":"2026-03-01T00:00:00.000","mood":"calm","attachments":[)"
        R"({"id":"a1","relativePath":"journal-media/2026-03-01/a1_x.jpg","addedAt":"2026-03-01T09:15:30.250"},)"
        R"({"id":"a2","addedAt":"2026-03-01T08:00:00.000+02:00"}]}],)"
        R"("brainEdges":[{"from":"b1","to":"b2"}],"darkMode":true,"paperTone":"berryTea"})";
    // When both keys are present the v2 key is used and the broken "notes" text is ignored.
    writePreferences(Json{{"kelp-app-data-v2", legacy}, {"notes", "not even JSON"}});

    const AppData imported = await(open()->read());
    EXPECT_EQ(backup().toStdString(), legacy);
    ASSERT_EQ(imported.entries.size(), 1);
    // Attachment times are kept as the database keeps them: whole UTC seconds.
    EXPECT_EQ(imported.entries[0].attachments[0].addedAt, Instant::local(2026, 3, 1, 9, 15, 30).toUtc());
    // For example, 08:00 at +02:00 becomes 06:00 UTC.
    EXPECT_EQ(imported.entries[0].attachments[1].addedAt, Instant::utc(2026, 3, 1, 6));
    EXPECT_EQ(imported.notes[0].steps[0].id, "s1");
    EXPECT_TRUE(imported.darkMode);
    EXPECT_EQ(imported.paperTone, PaperTone::berryTea);

    // Once imported, the preferences store is not read again, even when it is broken.
    writePreferences(Json{{"kelp-app-data-v2", "[]"}});
    // The second open finds the migration record, so the now invalid preferences do not fail it.
    EXPECT_EQ(await(open()->read()), imported);
}

TEST_F(StoreTest, BadLegacyDataFailsOpeningWithItsMessageAndWritesNothing)
{
    struct Case {
        Json preferences;
        std::string message;
    };
    // Each case must fail with exactly this message and must leave no backup behind.
    for (const Case& c : std::vector<Case>{
             {Json{{"notes", R"({"id":"n1"})"}}, "Legacy list is invalid."},
             {Json{{"journal", "42"}}, "Legacy list is invalid."},
             {Json{{"kelp-app-data-v2", "[1,2]"}}, "Legacy Varn data must be an object."},
             {Json{{"kelp-app-data-v2", R"({"darkMode":"yes"})"}},
              "AppData.darkMode: expected true or false but found string"},
             {Json{{"kelp-app-data-v2", R"({"entries":[{"text":"no date"}]})"}}, "JournalEntry.date: is required"},
         }) {
        SCOPED_TRACE(c.preferences.dump());
        writePreferences(c.preferences);
        EXPECT_EQ(openFailure(), c.message);
        EXPECT_FALSE(QFile::exists(backupPath()));
    }
    // Only a substring is checked here, because the parser's message carries more detail.
    writePreferences(Json{{"kelp-app-data-v2", "{not json"}});
    EXPECT_NE(openFailure().find("malformed"), std::string::npos);
}

TEST_F(StoreTest, WhitespaceLegacyTextIsNoData)
{
    // Whitespace-only v2 text counts as no data and does not fall back to "notes", so nothing is
    // imported.
    writePreferences(Json{{"kelp-app-data-v2", "  \n "}, {"notes", R"([{"id":"ignored"}])"}});
    auto store = open();
    EXPECT_EQ(await(store->read()), AppData{});
    EXPECT_EQ(migrationRecord(*store), std::nullopt);
    EXPECT_FALSE(QFile::exists(backupPath()));
}

TEST_F(StoreTest, FailedImportKeepsTheFirstBackupAndRunsAgainAtNextStart)
{
    // The database refuses the imported note, as a full disk or a broken file would.
    open().reset();
    // The first open created this database file, so the trigger can be attached to its
    // sticky_tasks table.
    const QString database = QDir(folder).filePath(QStringLiteral("varn.sqlite"));
    SqlConnection(database.toStdString())
        .executeScript(
            "CREATE TRIGGER refuse BEFORE INSERT ON sticky_tasks BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::string failing = R"({"notes":[{"id":"n1"}]})";
    writePreferences(Json{{"kelp-app-data-v2", failing}});
    // The backup is already written when the insert fails, so it remains after the failed open.
    EXPECT_NE(openFailure(), "opened");
    EXPECT_EQ(backup().toStdString(), failing);
    SqlConnection(database.toStdString()).executeScript("DROP TRIGGER refuse;");

    const std::string repaired = R"({"notes":[{"id":"n1"},{"id":"n2"}]})";
    writePreferences(Json{{"kelp-app-data-v2", repaired}});
    // No migration record was committed, so this start imports again and picks up both notes.
    auto store = open();
    EXPECT_EQ(await(store->read()).notes.size(), 2);
    EXPECT_EQ(backup().toStdString(), failing) << "an existing backup is never overwritten";
    EXPECT_TRUE(migrationRecord(*store).has_value());
}

TEST_F(StoreTest, NewerDatabaseFailsOpening)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        SqlConnection connection(QDir(folder).filePath(QStringLiteral("varn.sqlite")).toStdString());
        // Marks the schema as version 7, which open treats as newer than it can handle.
        connection.executeScript("PRAGMA user_version = 7;");
    }
    EXPECT_EQ(openFailure(), "Varn does not support destructive downgrades.");
}

TEST_F(StoreTest, AStoreClosedWithWritesQueuedWritesThemAllFirst)
{
    auto store = open();
    // The worker is held busy, so every write below is still queued when the
    // store goes; the last one must be what the next start finds.
    QSemaphore release;
    // This job blocks the worker until release, so the writes issued after it can only queue.
    auto holding = store->database().run([&release](SqlConnection&) { release.acquire(); });
    for (int i = 1; i <= 5; ++i) {
        AppData data;
        for (int n = 1; n <= i; ++n)
            data.notes.append(StickyNote{.id = QString::number(n), .text = QStringLiteral("Note %1").arg(n)});
        // The write tasks are dropped without being awaited; only destroying the store can flush
        // them.
        static_cast<void>(store->write(std::move(data)));
    }
    release.release();
    // Destroying the store must carry out all five queued writes in order, so the reopened store
    // holds the five-note version.
    store.reset();

    const AppData reopened = await(open()->read());
    EXPECT_EQ(reopened.notes.size(), 5);
    // QList::value returns a default note when index 4 is out of range, so a short list fails the
    // comparison instead of crashing.
    EXPECT_EQ(reopened.notes.value(4).text, "Note 5");
}

TEST_F(StoreTest, AWriteIsStampedWithTheTimeItWasIssuedAt)
{
    // The clock is read where the write is issued, not on the database thread
    // when the job finally runs.
    std::atomic<std::int64_t> micros{importTime.microsSinceEpoch()};
    // The counter is atomic so that the clock can be read from any thread while the test changes
    // it.
    auto store = await(SqliteKelpStore::open(folder, [&micros] { return Instant::fromMicrosSinceEpoch(micros); }));
    QSemaphore release;
    auto holding = store->database().run([&release](SqlConnection&) { release.acquire(); });
    auto writing = store->write(AppData{.notes = {StickyNote{.id = "n1"}}});
    // 3'600'000'000 microseconds is one hour.
    micros += 3'600'000'000; // an hour later, before the queued write runs
    release.release();
    await(writing);

    const std::int64_t stamped = await(store->database().run([](SqlConnection& c) {
        std::int64_t at = 0;
        c.query("SELECT updated_at FROM sticky_tasks", {}, [&](const SqlRow& row) { at = row.integer("updated_at"); });
        return at;
    }));
    // Expects 1772366400, the time at issue, rather than 1772370000, which a clock read when the
    // job ran would give.
    EXPECT_EQ(stamped, toUnixSeconds(importTime));
}
