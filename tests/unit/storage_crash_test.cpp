#include "await_task.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "model/app_models.h"
#include "test_printers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace varn;
using varn::test::await;

namespace {

// Names the folder a child process works in; unset, the child test does nothing.
constexpr const char* childFolderVariable = "VARN_CRASH_TEST_FOLDER";
const char* const childTest = "StorageCrashTest.DISABLED_ChildWritesALargeSnapshotUntilKilled";

// Files the child creates next to the database folder: right before the large
// write starts, and once it has been committed.
const QString writingMarker = QStringLiteral("writing-large");
const QString committedMarker = QStringLiteral("committed-large");

// 2026-03-01 12:00:00 UTC.
const Instant fixedTime = Instant::fromMicrosSinceEpoch(1'772'366'400'000'000);

QString databaseFolder(const QString& folder) { return QDir(folder).filePath(QStringLiteral("Varn")); }

std::unique_ptr<SqliteKelpStore> openStore(const QString& folder)
{
    return await(SqliteKelpStore::open(databaseFolder(folder), [] { return fixedTime; }));
}

std::string jsonOf(const AppData& data) { return encodeJson(data.toJson()); }

// The complete snapshot the database holds before the large write.
AppData smallSnapshot()
{
    AppData data;
    data.notes = {
        StickyNote{
            .id = "kept", .text = "Before", .steps = {TaskStep{.id = "kept-1", .text = "one", .completed = true}}},
        StickyNote{.id = "gone", .text = "Only before", .status = NoteStatus::doing},
    };
    data.brainNodes = {BrainNode{.id = "b1", .text = "Before"}, BrainNode{.id = "b2"}};
    data.brainEdges = {{"b1", "b2"}};
    data.collections = {KelpCollection{.id = "c1", .references = {{CollectionSource::stickyNote, "gone"}}}};
    data.darkMode = true;
    data.paperTone = PaperTone::berryTea;
    return data;
}

// Touches every table the small one does, so a write that stopped halfway
// would read back as neither: a few hundred thousand rows, which take SQLite
// a noticeable time to write.
AppData largeSnapshot()
{
    constexpr int noteCount = 40'000;
    constexpr int stepsPerNote = 3;
    constexpr int nodeCount = 2'000;
    AppData data;
    data.notes.reserve(noteCount + 1);
    data.notes.append(StickyNote{.id = "kept", .text = "After", .steps = {TaskStep{.id = "kept-2", .text = "two"}}});
    for (int i = 0; i < noteCount; ++i) {
        StickyNote note{.id = QStringLiteral("note-%1").arg(i), .text = QStringLiteral("Large note %1").arg(i)};
        for (int s = 0; s < stepsPerNote; ++s)
            note.steps.append(TaskStep{.id = QStringLiteral("step-%1-%2").arg(i).arg(s),
                                       .text = QStringLiteral("Step %1").arg(s),
                                       .completed = s == 0});
        data.notes.append(std::move(note));
    }
    KelpCollection collection{.id = "c2", .name = "Many"};
    for (int i = 0; i < nodeCount; ++i) {
        data.brainNodes.append(
            BrainNode{.id = QStringLiteral("node-%1").arg(i), .text = QStringLiteral("Node %1").arg(i)});
        if (i > 0)
            data.brainEdges.append({QStringLiteral("node-%1").arg(i - 1), QStringLiteral("node-%1").arg(i)});
        collection.references.append({CollectionSource::brainNode, QStringLiteral("node-%1").arg(i)});
    }
    data.collections = {collection};
    data.darkMode = false;
    data.paperTone = PaperTone::cream;
    return data;
}

std::vector<std::string> integrityCheck(SqliteKelpStore& store)
{
    return await(store.database().run([](SqlConnection& connection) {
        std::vector<std::string> out;
        connection.query("PRAGMA integrity_check", {},
                         [&](const SqlRow& row) { out.push_back(row.text("integrity_check")); });
        return out;
    }));
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(no output)");
}

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Polls for a file while the process runs; false when the process ended or
// the deadline passed first.
bool waitForFile(QProcess& process, const QString& path, const QDeadlineTimer& deadline)
{
    while (!QFile::exists(path)) {
        // Doubles as the sleep between polls and notices an early exit.
        if (process.waitForFinished(2) || deadline.hasExpired())
            return QFile::exists(path);
    }
    return true;
}

} // namespace

// Run only as the child of the test below: writes the small snapshot, then the
// large one, and then waits to be killed (or for the parent's pipe to close).
TEST(StorageCrashTest, DISABLED_ChildWritesALargeSnapshotUntilKilled)
{
    const QString folder = qEnvironmentVariable(childFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "started only by AKillDuringAWriteLeavesOneWholeSnapshot";
    auto store = openStore(folder);
    await(store->write(smallSnapshot()));
    // Built before the marker, so only the write itself follows it.
    AppData large = largeSnapshot();

    touch(QDir(folder).filePath(writingMarker));
    await(store->write(std::move(large)));
    touch(QDir(folder).filePath(committedMarker));
    std::cout << "large snapshot committed" << std::endl;

    // Until the parent's pipe closes, so a child is never left behind.
    while (std::getchar() != EOF) {
    }
}

TEST(StorageCrashTest, AKillDuringAWriteLeavesOneWholeSnapshot)
{
    const std::string small = jsonOf(smallSnapshot());
    const std::string large = jsonOf(largeSnapshot());
    ASSERT_NE(small, large);

    // Milliseconds between the child's marker and the kill. The large write
    // takes about a second; a kill may land before it changes the file or
    // after it commits, but at least one must land inside it. The last round
    // waits for the commit instead.
    const std::vector<std::optional<int>> killDelays = {25, 100, 250, 500, 1'000, std::nullopt};
    const QDeadlineTimer deadline(30'000);
    int interruptedMidWrite = 0;
    std::string summary;

    for (const std::optional<int>& delay : killDelays) {
        const std::string round = delay ? std::to_string(*delay) + " ms after the marker" : "after the commit";
        SCOPED_TRACE(round);
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        const QString folder = directory.path();
        const QString journal = QDir(databaseFolder(folder)).filePath(QStringLiteral("varn.sqlite-journal"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromUtf8(childFolderVariable), folder);
        // The child's own temporary folders land in ours: a killed child cannot remove them.
        environment.insert(QStringLiteral("TMPDIR"), folder);
        // Sharding or a report file meant for this run must not reach the child.
        for (const char* name : {"GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
            environment.remove(QString::fromUtf8(name));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.setStandardOutputFile(QDir(folder).filePath(QStringLiteral("child.log")));
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_repeat=1"),
                     QStringLiteral("--gtest_filter=") + QString::fromUtf8(childTest)});
        ASSERT_TRUE(child.waitForStarted(5'000)) << child.errorString().toStdString();
        const auto childLog = [&] {
            return readText(QDir(folder).filePath(QStringLiteral("child.log"))).toStdString();
        };

        QElapsedTimer sinceMarker;
        qint64 writeMs = 0;
        for (const QString& marker : delay ? QStringList{writingMarker} : QStringList{writingMarker, committedMarker}) {
            if (!waitForFile(child, QDir(folder).filePath(marker), deadline)) {
                child.kill();
                child.waitForFinished(5'000);
                FAIL() << "the child did not reach " << marker.toStdString() << ":\n" << childLog();
            }
            if (marker == writingMarker)
                sinceMarker.start();
            else
                writeMs = sinceMarker.elapsed();
        }
        if (delay && child.waitForFinished(*delay)) {
            FAIL() << "the child ended on its own:\n" << childLog();
        }
        // Looked at before the kill: the rollback journal exists only while a
        // write is changing the file, the marker only once it has committed.
        const bool journalBeforeKill = QFile::exists(journal);
        const bool committedBeforeKill = QFile::exists(QDir(folder).filePath(committedMarker));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(5'000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << childLog();
        const bool hotJournalLeft = QFile(journal).size() > 0;

        auto store = openStore(folder);
        const AppData read = await(store->read());
        const std::string readJson = jsonOf(read);
        const bool readSmall = readJson == small;
        EXPECT_TRUE(readSmall || readJson == large)
            << "neither whole snapshot: " << read.notes.size() << " notes, " << read.brainNodes.size()
            << " brain nodes, dark mode " << read.darkMode;
        if (committedBeforeKill || !delay) {
            EXPECT_TRUE(readJson == large) << "a committed write was lost";
        }
        EXPECT_EQ(integrityCheck(*store), std::vector<std::string>{"ok"});
        if (readSmall && journalBeforeKill)
            ++interruptedMidWrite;

        if (!delay)
            summary += "  the large write took about " + std::to_string(writeMs) + " ms\n";
        summary += "  " + round + ": read " + (readSmall ? "small" : "large") + ", journal before kill "
                   + (journalBeforeKill ? "yes" : "no") + ", hot journal left " + (hotJournalLeft ? "yes" : "no")
                   + "\n";
    }

    std::cout << "kill rounds:\n" << summary;
    EXPECT_GE(interruptedMidWrite, 1) << "no kill landed inside the large write:\n" << summary;
}
