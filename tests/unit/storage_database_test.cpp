/*
 * Tests VarnDatabase against a real SQLite file kept in a temporary folder. The tests cover lazy
 * opening, creating the full schema at user_version 2, upgrading a version-1 file and refusing a
 * newer one. They also cover schema constraints and cascades, how instants are stored, and the
 * order and thread on which jobs run. Every test goes through the fixture's database and waits for
 * its coroutine tasks with await. Raw SqlConnections prepare files before the application opens
 * them, and the small query helpers run inside database jobs to inspect tables.
 */
#include "await_task.h"
#include "data/database/storage_errors.h"
#include "data/database/varn_database.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

using namespace varn;
using varn::test::await;

namespace {

// Rows come back in sqlite_master's rowid order, so the expected lists in the tests also fix the
// order in which the tables appear in the file, not just which tables exist.
std::vector<std::string> tableNames(SqlConnection& connection)
{
    std::vector<std::string> names;
    connection.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid", {},
                     [&](const SqlRow& row) { names.push_back(row.text("name")); });
    return names;
}

// The table name is pasted into the statement rather than bound, because SQLite binds only values.
// Callers pass fixed table names from the tests.
std::int64_t count(SqlConnection& connection, const std::string& table)
{
    std::int64_t n = 0;
    connection.query("SELECT COUNT(*) AS n FROM " + table, {}, [&](const SqlRow& row) { n = row.integer("n"); });
    return n;
}

// A file prepared with a raw connection before the application opens it.
void prepareFile(const QString& path, const std::string& script)
{
    // The connection lives only for this call, so the script has run and the connection is gone
    // before the test lets VarnDatabase open the same file.
    SqlConnection connection(path.toStdString());
    connection.executeScript(script);
}

// Returns an empty array when the file cannot be opened. The downgrade test compares these bytes
// before and after an open that must fail.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every test gets a fresh temporary directory, so no state carries over between tests.
class DatabaseTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in declaration order, and folder needs the
    // temporary directory's path.
    QTemporaryDir temporary;
    // Two levels that do not exist yet, so the first statement must create the parent folders as
    // well as the file.
    QString folder = temporary.filePath(QStringLiteral("support/Varn"));
    QString file = folder + QStringLiteral("/varn.sqlite");
    // The database gets a callback rather than a fixed path. Nothing is opened until a job or
    // migrationCompleted needs the connection.
    VarnDatabase database{[this] { return folder; }};
};

} // namespace

// migrationCompleted reports false for a freshly created file, while the version-1 file below
// reports true.
TEST_F(DatabaseTest, OpensLazilyAndCreatesTheSixteenTablesAtVersionTwo)
{
    EXPECT_FALSE(QFile::exists(file)) << "construction opens nothing";
    EXPECT_FALSE(await(database.migrationCompleted()));
    EXPECT_TRUE(QFile::exists(file)) << "the first statement creates the folder with its parents and the file";

    const auto [version, names, foreignKeys] = await(database.run([](SqlConnection& c) {
        std::int64_t enforced = 0;
        c.query("PRAGMA foreign_keys", {}, [&](const SqlRow& row) { enforced = row.integer("foreign_keys"); });
        return std::tuple(c.userVersion(), tableNames(c), enforced);
    }));
    EXPECT_EQ(version, 2);
    EXPECT_EQ(foreignKeys, 1);
    EXPECT_EQ(names, (std::vector<std::string>{"sticky_tasks", "sticky_steps", "journal_entries", "journal_attachments",
                                               "brain_nodes", "brain_edges", "notebook_notes", "collections",
                                               "collection_items", "memory_entries", "app_settings", "migration_state",
                                               "sync_outbox", "sync_state", "sync_metadata", "device_installations"}));
}

// A version-1 file keeps its own tables and rows and gains only the four sync tables. The other
// ten tables of a fresh file are not added, as the expected list shows.
TEST_F(DatabaseTest, VersionOneFileGainsTheSyncTablesAndKeepsItsRows)
{
    // The folder is made by hand because prepareFile opens a raw connection, and SQLite does not
    // create missing folders.
    ASSERT_TRUE(QDir().mkpath(folder));
    prepareFile(file, "CREATE TABLE sticky_tasks (id TEXT NOT NULL, payload TEXT NOT NULL, created_at INTEGER NOT "
                      "NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER, PRIMARY KEY (id));"
                      "INSERT INTO sticky_tasks VALUES ('n1', '{}', 1, 2, NULL);"
                      "CREATE TABLE migration_state (id TEXT NOT NULL, version INTEGER NOT NULL, completed_at "
                      "INTEGER, PRIMARY KEY (id));"
                      "INSERT INTO migration_state VALUES ('legacy-v2', 1, 1700000000);"
                      "PRAGMA user_version = 1;");

    EXPECT_TRUE(await(database.migrationCompleted()));
    const auto [version, names, notes] = await(database.run(
        [](SqlConnection& c) { return std::tuple(c.userVersion(), tableNames(c), count(c, "sticky_tasks")); }));
    EXPECT_EQ(version, 2);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(names, (std::vector<std::string>{"sticky_tasks", "migration_state", "sync_outbox", "sync_state",
                                               "sync_metadata", "device_installations"}));
}

// user_version 3 is above the supported 2, so opening must throw StateError and write nothing to
// the file.
TEST_F(DatabaseTest, NewerFileIsRefusedAndLeftUntouched)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    prepareFile(file, "CREATE TABLE future (x TEXT); INSERT INTO future VALUES ('kept'); PRAGMA user_version = 3;");
    const QByteArray before = contents(file);

    // A second attempt must fail the same way, so a refused open leaves no half-open state that a
    // retry could slip through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            await(database.migrationCompleted());
            ADD_FAILURE() << "opening a newer file did not fail";
        } catch (const StateError& error) {
            EXPECT_STREQ(error.what(), "Varn does not support destructive downgrades.");
        }
    }
    // Byte-for-byte equality shows that neither failed open touched the file, not even its header.
    EXPECT_EQ(contents(file), before);
}

// Checks that the schema itself enforces keys, defaults and cascades, independent of any
// repository code.
TEST_F(DatabaseTest, ConstraintsDefaultsAndCascades)
{
    await(database.run([](SqlConnection& c) {
        // Seeds one parent for each cascading child table. The sync_metadata row names only three
        // columns, so the others take their schema defaults.
        c.executeScript("INSERT INTO sticky_tasks VALUES ('n1', '{}', 0, 0, NULL);"
                        "INSERT INTO sticky_steps VALUES ('s1', 'n1', 0, 'a', 1, 0, 0, NULL);"
                        "INSERT INTO journal_entries VALUES ('e1', '{}', 0, 0, NULL);"
                        "INSERT INTO journal_attachments VALUES ('a1', 'e1', 'f', 'p', 0, NULL, NULL);"
                        "INSERT INTO collections VALUES ('c1', '{}', 0, 0, 0, NULL);"
                        "INSERT INTO collection_items VALUES ('i1', 'c1', 'stickyNote', 'n1', 0, 0, 0, NULL);"
                        "INSERT INTO sync_metadata (id, entity_type, entity_id) VALUES ('m', 'sticky_task', 'n1');");
    }));

    // Statements the schema must refuse.
    for (const char* bad : {"INSERT INTO sticky_steps VALUES ('s2', 'n1', 1, 'b', 2, 0, 0, NULL)",
                            "INSERT INTO sticky_steps VALUES ('s3', 'missing', 0, 'c', 0, 0, 0, NULL)",
                            "INSERT INTO sticky_tasks VALUES ('n1', '{}', 0, 0, NULL)",
                            "INSERT INTO sticky_tasks (id, created_at, updated_at) VALUES ('n2', 0, 0)"}) {
        // The failing statement is printed with any failure, so a statement that was wrongly
        // accepted can be identified.
        SCOPED_TRACE(bad);
        // Each statement runs as its own job, so one rejected statement cannot affect the next.
        // The expected error type is DatabaseError, not the StateError used for version checks.
        EXPECT_THROW(await(database.run([bad](SqlConnection& c) { c.execute(bad); })), DatabaseError);
    }

    // sync_metadata was inserted without these two columns, so their values are the schema's
    // defaults.
    const auto [status, revision] = await(database.run([](SqlConnection& c) {
        std::string s;
        // Starts at -1 so that a missing row would show up as -1 rather than passing as the
        // expected 0.
        std::int64_t r = -1;
        c.query("SELECT sync_status, remote_revision FROM sync_metadata", {}, [&](const SqlRow& row) {
            s = row.text("sync_status");
            r = row.integer("remote_revision");
        });
        return std::pair(s, r);
    }));
    EXPECT_EQ(status, "local_only");
    EXPECT_EQ(revision, 0);

    const auto remaining = await(database.run([](SqlConnection& c) {
        c.executeScript("DELETE FROM sticky_tasks; DELETE FROM journal_entries; DELETE FROM collections;");
        return std::tuple(count(c, "sticky_steps"), count(c, "journal_attachments"), count(c, "collection_items"));
    }));
    EXPECT_EQ(remaining, std::tuple(0, 0, 0));
}

// Instants are written through toUnixSeconds and read back with row.instant.
TEST_F(DatabaseTest, InstantsAreStoredAsWholeUnixSecondsAndReadBackLocal)
{
    // 0.9 s past the minute shows that storage truncates rather than rounds: the value stored is
    // 1772359200, not 1772359201.
    const Instant written = Instant::utc(2026, 3, 1, 10, 0, 0, 900'000);
    const auto [stored, read] = await(database.run([written](SqlConnection& c) {
        c.execute("INSERT INTO migration_state VALUES ('x', 1, ?)", {toUnixSeconds(written)});
        std::int64_t seconds = 0;
        Instant instant;
        c.query("SELECT completed_at FROM migration_state", {}, [&](const SqlRow& row) {
            seconds = row.integer("completed_at");
            instant = row.instant("completed_at");
        });
        return std::pair(seconds, instant);
    }));
    EXPECT_EQ(stored, 1772359200);
    // row.instant returns the moment in local time, hence the comparison with toLocal and the
    // isUtc check below.
    EXPECT_EQ(read, Instant::utc(2026, 3, 1, 10).toLocal());
    EXPECT_FALSE(read.isUtc());
    // One microsecond before the epoch becomes -1 second, not 0, so conversion floors instead of
    // truncating toward zero.
    EXPECT_EQ(toUnixSeconds(Instant::fromMicrosSinceEpoch(-1)), -1) << "rounded down before 1970 too";
}

// The jobs run on a worker thread, in the order they were issued, and a transaction that throws is
// rolled back.
TEST_F(DatabaseTest, JobsRunOffTheCallerThreadInOrderAndFailedTransactionsRollBack)
{
    // The scratch table log is created for this test only.
    await(database.run([](SqlConnection& c) { c.execute("CREATE TABLE log (n INTEGER)"); }));

    // Issued back to back without waiting: they run in the order issued.
    std::vector<QCoro::Task<void>> pending;
    // All twenty transactions are issued before any is awaited. The log must still list 0 to 19 in
    // order, so the queue keeps the order of issue.
    for (int i = 0; i < 20; ++i)
        pending.push_back(
            database.transaction([i](SqlConnection& c) { c.execute("INSERT INTO log VALUES (?)", {i}); }));
    for (auto& task : pending)
        await(task);

    // The insert of 99 happens inside the transaction before the throw, so its absence from the
    // log below proves the rollback. The StateError reaches the awaiting caller unchanged.
    EXPECT_THROW(await(database.transaction([](SqlConnection& c) {
                     c.execute("INSERT INTO log VALUES (99)");
                     throw StateError("abandoned");
                 })),
                 StateError);

    // Captured on the test thread and compared inside the job, so offThread is true only if the
    // job ran on another thread.
    const QThread* caller = QThread::currentThread();
    const auto [order, offThread] = await(database.run([caller](SqlConnection& c) {
        std::vector<std::int64_t> values;
        c.query("SELECT n FROM log ORDER BY rowid", {}, [&](const SqlRow& row) { values.push_back(row.integer("n")); });
        return std::pair(values, QThread::currentThread() != caller);
    }));
    // Expected log contents: 0 to 19 and no 99.
    std::vector<std::int64_t> expected(20);
    for (int i = 0; i < 20; ++i)
        expected[std::size_t(i)] = i;
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(offThread);
}
