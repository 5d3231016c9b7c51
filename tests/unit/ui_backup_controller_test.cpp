// Saving and restoring backups through the Settings page's backup controller,
// with a recording host in place of the workspace.
#include "await_task.h"
#include "backup_fixtures.h"
#include "memory_page_host.h"
#include "scoped_time_zone.h"
#include "test_printers.h"
#include "ui/settings/backup_controller.h"
#include "ui/settings/settings_controller.h"
#include "workspace_on_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

// Upper bound, in milliseconds, on each wait for a save or restore job to post its result.
constexpr int timeoutMs = 10000;

// Wraps the repository in a task because BackupPlaces asks for one through `mediaRepository`.
QCoro::Task<JournalMediaRepository> repositoryAt(QString root) { co_return JournalMediaRepository(root); }

// The workspace as the controller sees it: a snapshot, a save that succeeds
// or fails as the test says (`stores`), and the messages shown.
struct RecordingWorkspace : MemoryPageHost {
    // Read through a lambda at each call, so a test can flip it after the controller has been
    // built.
    bool linked = false;
    // Media root for the controller; the tests expect safety copies in its "restore_backups"
    // folder.
    QTemporaryDir media;

    // The lambdas hold the media path by value and this workspace by pointer. The workspace must
    // therefore outlive the controller that keeps them.
    BackupPlaces places()
    {
        return BackupPlaces{
            .mediaRepository = [root = media.path()] { return repositoryAt(root); },
            .linkedToAccount = [this] { return linked; },
        };
    }
};

class BackupControllerTest : public ::testing::Test {
protected:
    QTemporaryDir files;
    RecordingWorkspace workspace;
    // The fixed clock is 23:30 UTC on 28 February 2026, so the default file name depends on the
    // zone. `workspace` is declared before `backup`, so it is built first and destroyed last,
    // which the captured `this` in places() needs.
    BackupController backup{RuntimeDateProvider([] { return Instant::utc(2026, 2, 28, 23, 30); }), workspace,
                            workspace.places()};

    // saving() and restoring() each time they change.
    QList<std::pair<bool, bool>> busy;

    // Each busyChanged signal records both flags at that moment, so a test can check the exact
    // sequence of busy states.
    void SetUp() override
    {
        // The connection has no context object; it lives as long as `backup`, which the fixture
        // owns alongside `busy`.
        QObject::connect(&backup, &BackupController::busyChanged, [this] {
            busy.append({backup.saving(), backup.restoring()});
        });
    }

    QString path(const QString& name) const { return files.filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

    // On failure, ASSERT_TRUE ends only this helper; the calling test goes on.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Saves the notebook of the workspace to `name` and waits for the message.
    void save(const QString& name)
    {
        // Counting the messages first makes the wait end at the new one, whether it reports
        // success or failure.
        const qsizetype before = workspace.snacks.size();
        busy.clear();
        backup.saveBackup(url(name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.snacks.size() > before; }, timeoutMs));
        // Exactly two signals are expected: saving on, then off, with restoring never set.
        EXPECT_EQ(busy, (QList<std::pair<bool, bool>>{{true, false}, {false, false}})) << "busy while the job runs";
    }

    // Opens `name` and waits until it is checked: confirming, or a message.
    void open(const QString& name)
    {
        const qsizetype before = workspace.snacks.size();
        busy.clear();
        backup.openBackup(url(name));
        // A bad file ends with a message and no confirmation, so either outcome ends the wait.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return backup.confirming() || workspace.snacks.size() > before; }, timeoutMs));
        EXPECT_EQ(busy, (QList<std::pair<bool, bool>>{{false, true}, {false, false}})) << "busy while it is read";
    }

    void confirm()
    {
        const qsizetype before = workspace.snacks.size();
        backup.confirmRestore();
        // The restore is done once its message appears, and by then restoring must be off.
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.snacks.size() > before; }, timeoutMs));
        EXPECT_FALSE(backup.restoring());
    }
};

TEST_F(BackupControllerTest, TheDefaultFileNameIsTodayInTheLocalZone)
{
    // 23:30 UTC on 28 February is already 1 March in Berlin, and still 28 February in New York.
    {
        const ScopedTimeZone berlin("Europe/Berlin");
        EXPECT_EQ(backup.defaultFileName(), "varn-backup-2026-03-01.json");
    }
    {
        const ScopedTimeZone newYork("America/New_York");
        EXPECT_EQ(backup.defaultFileName(), "varn-backup-2026-02-28.json");
    }
    // This check is outside both zone scopes yet expects the March date, so the zone the tests
    // otherwise run in must already place this instant on 1 March.
    EXPECT_TRUE(backup.defaultFileUrl().toLocalFile().endsWith("/varn-backup-2026-03-01.json"));
}

TEST_F(BackupControllerTest, ASavedBackupShowsWhatItHoldsAndRestoresTheSameNotebook)
{
    const AppData saved = notebookOfEveryKind();
    workspace.data = saved;
    save("backup.json");
    EXPECT_EQ(workspace.snacks.last(), "Backup saved to backup.json.");
    QFile file(path("backup.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(decodeBackup(file.readAll().toStdString()).data, saved);

    const AppData later{.notes = {StickyNote{.id = "later", .text = "Written after the backup"}}};
    workspace.data = later;
    // The later notebook is in place before opening, so the safety copy must hold it and not the
    // backup.
    open("backup.json");
    ASSERT_TRUE(backup.confirming());
    // The counts come from notebookOfEveryKind, singular or plural by count.
    EXPECT_EQ(backup.pendingContents(),
              QStringList({"2 sticky notes", "1 journal entry", "1 journal photo", "1 notebook page", "2 brain nodes",
                           "1 link", "2 memories", "1 collection"}));
    EXPECT_EQ(backup.pendingMissingPhotos(), "1 photo in this backup is not on this device.");
    EXPECT_EQ(workspace.wholeChanges.size(), 0) << "nothing is replaced before the answer";

    confirm();
    EXPECT_EQ(workspace.data, saved);
    const QString safetyCopy = QDir(workspace.media.path()).filePath("restore_backups");
    const QString restored = "Backup restored. 1 photo in this backup is not on this device. Your notebook as it "
                             "was is kept in "
                             + safetyCopy + "/varn-before-restore-";
    EXPECT_TRUE(workspace.snacks.last().startsWith(restored)) << workspace.snacks.last().toStdString();
    EXPECT_FALSE(backup.confirming());

    // The safety copy holds the notebook that was replaced, and restores like any backup.
    const QStringList copies = QDir(safetyCopy).entryList({"*.json"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(QDir(safetyCopy).filePath(copies[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(decodeBackup(copy.readAll().toStdString()).data, later);
}

TEST_F(BackupControllerTest, CancellingChangesNothing)
{
    workspace.data = notebookOfEveryKind();
    save("backup.json");
    const AppData now = AppData{.darkMode = true};
    workspace.data = now;
    open("backup.json");
    ASSERT_TRUE(backup.confirming());
    // A confirm after a cancel must do nothing; the 50 ms wait gives any job it might start time
    // to change the data before the checks.
    backup.cancelRestore();
    EXPECT_FALSE(backup.confirming());
    backup.confirmRestore();
    QTest::qWait(50);
    EXPECT_EQ(workspace.data, now);
    EXPECT_TRUE(workspace.wholeChanges.isEmpty());
}

TEST_F(BackupControllerTest, PhotosOnThisDeviceAreNotReportedMissing)
{
    AppData data;
    for (int day = 1; day <= 4; ++day) {
        const QString relative = QStringLiteral("journal-media/2026-03-0%1/photo.jpg").arg(day);
        // Four entries, each with one photo under its own day folder.
        data.entries.append(
            JournalEntry{.date = Instant::local(2026, 3, day),
                         .attachments = {JournalAttachment{.id = QString::number(day), .relativePath = relative}}});
    }
    // Only the first day's photo is here; the backup lists one unsafe path too.
    data.entries[3].attachments[0].relativePath = "../outside.jpg";
    ASSERT_TRUE(QDir(workspace.media.path()).mkpath("journal-media/2026-03-01"));
    QFile here(QDir(workspace.media.path()).filePath("journal-media/2026-03-01/photo.jpg"));
    ASSERT_TRUE(here.open(QIODevice::WriteOnly));
    here.close();
    // A real file is put one level above the media root, so that a lookup following
    // "../outside.jpg" would find it. Three missing photos are still expected, which means that
    // path never counts as present.
    QFile outside(QDir(workspace.media.path()).filePath("../outside.jpg"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    writeFile("photos.json", encodeBackup(data).toUtf8());
    open("photos.json");
    ASSERT_TRUE(backup.confirming());
    EXPECT_EQ(backup.pendingMissingPhotos(), "3 photos in this backup are not on this device.");
    backup.cancelRestore();

    writeFile("none.json", encodeBackup(AppData{}).toUtf8());
    open("none.json");
    ASSERT_TRUE(backup.confirming());
    // With no photos at all, the text is empty rather than a count of zero.
    EXPECT_EQ(backup.pendingMissingPhotos(), "");
    // This file lies outside the temporary folder and is not removed with it.
    QFile::remove(outside.fileName());
}

TEST_F(BackupControllerTest, AFailedSaveOfTheRestoredNotebookIsReported)
{
    const AppData before{.notes = {StickyNote{.id = "kept", .text = "Kept"}}};
    workspace.data = notebookOfEveryKind();
    save("backup.json");
    workspace.data = before;
    // From here the host's save fails. The restore still makes one whole change attempt, and the
    // data stays as it was.
    workspace.stores = false;

    open("backup.json");
    ASSERT_TRUE(backup.confirming());
    confirm();
    EXPECT_EQ(workspace.wholeChanges.size(), 1);
    EXPECT_EQ(workspace.data, before);
    EXPECT_EQ(workspace.snacks.last(), BackupController::restoreFailedMessage);
}

TEST_F(BackupControllerTest, ASaveThatCannotBeWrittenIsReported)
{
    workspace.data = notebookOfEveryKind();
    // The folder does not exist, so the write fails, and no file may be left behind.
    save("no-such-folder/backup.json");
    EXPECT_TRUE(workspace.snacks.last().startsWith("Could not save the backup: "))
        << workspace.snacks.last().toStdString();
    EXPECT_FALSE(QFile::exists(path("no-such-folder/backup.json")));
}

// `says` is the expected opening of the message; `name` becomes the test's name.
struct BadFile {
    const char* name;
    QByteArray bytes;
    const char* says;
};

class BackupControllerBadFileTest : public BackupControllerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BackupControllerBadFileTest, GetsAClearMessageAndChangesNothing)
{
    const AppData before{.notes = {StickyNote{.id = "kept", .text = "Kept"}}};
    workspace.data = before;
    // Each file is written under the same name and opened through the same path as a real backup.
    writeFile("file.json", GetParam().bytes);
    open("file.json");
    EXPECT_FALSE(backup.confirming());
    ASSERT_FALSE(workspace.snacks.isEmpty());
    EXPECT_TRUE(workspace.snacks.last().startsWith(GetParam().says)) << workspace.snacks.last().toStdString();
    EXPECT_TRUE(workspace.snacks.last().endsWith("Nothing was changed.")) << workspace.snacks.last().toStdString();
    EXPECT_TRUE(workspace.wholeChanges.isEmpty());
    EXPECT_EQ(workspace.data, before);
}

// A fixed export time makes each call return the same text, which the truncated case needs because
// it calls this twice.
QByteArray goodBackup() { return encodeBackup(notebookOfEveryKind(), Instant::utc(2026, 3, 1)).toUtf8(); }

// Edits the encoded text in place, so it depends on the encoder writing that exact spacing; if
// `from` is not found, the file stays a good backup.
QByteArray goodBackupWith(const char* from, const char* to) { return goodBackup().replace(from, to); }

// The binary case gives its length explicitly because its bytes contain zeros, which a plain
// C-string constructor would stop at.
INSTANTIATE_TEST_SUITE_P(
    Files, BackupControllerBadFileTest,
    ::testing::Values(BadFile{"empty", "", "This file is empty, so there is nothing to restore."},
                      BadFile{"notJson", "Dear diary,\nnot JSON at all",
                              "This file is not a Varn backup: it is not JSON text."},
                      BadFile{"binary", QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11),
                              "This file is not a Varn backup: it is not text."},
                      BadFile{"notABackup", R"({"notes": [], "entries": []})", "This JSON file is not a Varn backup."},
                      BadFile{"newerVersion", goodBackupWith(R"("version": 1)", R"("version": 2)"),
                              "This backup was made by a newer version of Varn (version 2). Update Varn"},
                      BadFile{"wrongType", goodBackupWith(R"("text": "plain")", R"("text": ["plain"])"),
                              "This backup is damaged and cannot be restored ("},
                      BadFile{"truncated", goodBackup().left(goodBackup().size() / 2), "This backup is incomplete"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(BackupControllerTest, AMissingOrHugeFileChangesNothing)
{
    open("absent.json");
    EXPECT_TRUE(workspace.snacks.last().startsWith("Could not read the backup file: "))
        << workspace.snacks.last().toStdString();

    // Sparse: the size is there without the bytes.
    QFile huge(path("huge.json"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit, and sparse: the size is refused before any bytes are read.
    ASSERT_TRUE(huge.resize(maximumBackupBytes + 1));
    huge.close();
    open("huge.json");
    EXPECT_TRUE(workspace.snacks.last().startsWith("This file is too large to be a Varn backup."))
        << workspace.snacks.last().toStdString();
    EXPECT_TRUE(workspace.wholeChanges.isEmpty());
}

TEST_F(BackupControllerTest, WithoutItsSafetyCopyNothingIsRestored)
{
    writeFile("backup.json", encodeBackup(notebookOfEveryKind()).toUtf8());
    const AppData before{.darkMode = true};
    workspace.data = before;
    // A file where the folder of the safety copies would be.
    QFile blocker(QDir(workspace.media.path()).filePath("restore_backups"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open("backup.json");
    ASSERT_TRUE(backup.confirming());
    confirm();
    EXPECT_TRUE(workspace.wholeChanges.isEmpty());
    EXPECT_EQ(workspace.data, before);
    EXPECT_TRUE(workspace.snacks.last().startsWith(
        "Could not restore the backup: the copy of your notebook as it is could not be saved first ("))
        << workspace.snacks.last().toStdString();
    EXPECT_TRUE(workspace.snacks.last().endsWith("), so nothing was changed. Check that the disk has free space, "
                                                 "then try again."));
}

TEST_F(BackupControllerTest, TheConfirmationSaysWhatIsReplacedAndWhereTheSafetyCopyGoes)
{
    writeFile("backup.json", encodeBackup(notebookOfEveryKind()).toUtf8());
    // Native separators, as the warning shows the folder.
    const QString folder = QDir::toNativeSeparators(QDir(workspace.media.path()).filePath("restore_backups"));
    // The warning is built at open time from `linked`, so each pass opens the file again and
    // cancels at the end.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        workspace.linked = linked;
        open("backup.json");
        ASSERT_TRUE(backup.confirming());
        const QString warning = backup.pendingWarning();
        EXPECT_TRUE(warning.startsWith(linked ? "This replaces the notebook on this device and the notebook synced "
                                                "to your Varn account with the backup: at the next sync, or at your "
                                                "next sign-in when you are signed out."
                                              : "This replaces the notebook on this device with the backup."))
            << warning.toStdString();
        EXPECT_EQ(warning.contains("account"), linked);
        EXPECT_EQ(warning.contains("removed here and from your other devices"), linked);
        EXPECT_TRUE(warning.endsWith("First, Varn saves the notebook you have now as a backup file in " + folder
                                     + "; restoring that file undoes this."))
            << warning.toStdString();
        backup.cancelRestore();
    }
}

// A restore through the program's own root state and workspace: a change
// made while the backup is written is refused and said, and a failed write
// leaves the notebook on screen and on disk as it was, also for later saves.
TEST(BackupRestoreOverTheRealSave, IsAllOrNothingAndRefusesChangesWhileItIsWritten)
{
    // One pass with writes refused during the restore, one with writes allowed.
    for (const bool writesFail : {true, false}) {
        SCOPED_TRACE(writesFail);
        const AppData before{.notes = {StickyNote{.id = "kept", .text = "Kept"}}};
        const AppData restored{.notes = {StickyNote{.id = "restored", .text = "From the backup"}}};
        WorkspaceOnDisk disk(before);
        BackupController& backup = *disk.workspace->backup();
        const QString file = disk.folder.filePath("backup.json");
        writeBackupFile(file, encodeBackup(restored));
        backup.openBackup(QUrl::fromLocalFile(file));
        ASSERT_TRUE(QTest::qWaitFor([&] { return backup.confirming(); }, timeoutMs));

        // Writes are refused only after the backup has been read, so only the restore's own write
        // fails.
        if (writesFail)
            disk.refuseWrites();
        // Dark mode is switched on while "Restoring…" shows and the backup is being written.
        QString refusal;
        // The handler tries the toggle once, at the first snapshot change made while the app is
        // replacing, and keeps the refusal it shows.
        const QMetaObject::Connection toggling = QObject::connect(disk.app.get(), &KelpAppState::snapshotChanged, [&] {
            if (disk.app->replacing() && refusal.isEmpty()) {
                disk.workspace->settings()->setDarkMode(true);
                refusal = disk.app->storageFailure();
            }
        });
        backup.confirmRestore();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !backup.restoring() && !disk.snack().isEmpty(); }, timeoutMs));
        // Disconnected so the later save below does not trigger the toggle again.
        QObject::disconnect(toggling);
        EXPECT_EQ(refusal, "Your last change was not made: a backup is being restored. Try again once it is done.");
        EXPECT_FALSE(disk.app->darkMode());

        // A failed write leaves the earlier notebook both in memory and on disk; a successful one
        // leaves the backup in both.
        const AppData expected = writesFail ? before : restored;
        EXPECT_EQ(disk.app->snapshot(), expected);
        EXPECT_EQ(disk.stored(), expected);
        if (writesFail)
            EXPECT_EQ(disk.snack(), BackupController::restoreFailedMessage);
        else
            EXPECT_TRUE(disk.snack().startsWith("Backup restored.")) << disk.snack().toStdString();
        // A safety copy exists in both passes, since it is written before the restore's own save.
        EXPECT_EQ(QDir(disk.folder.filePath("restore_backups")).entryList({"*.json"}, QDir::Files).size(), 1);

        // Later saves store only themselves.
        disk.allowWrites();
        // With writes allowed again, the store must be exactly `expected` plus dark mode, so
        // neither the refused toggle nor the failed restore is written by this save.
        auto saving = disk.workspace->persist([](AppData data) { return data.copyWith({.darkMode = true}); });
        EXPECT_TRUE(await(saving));
        EXPECT_EQ(disk.stored(), expected.copyWith({.darkMode = true}));
    }
}

} // namespace
