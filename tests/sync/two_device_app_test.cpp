// Two installations of the application, each with its own data folder, signed
// into one account of the local server: what one writes, the other gets.
#include "app_device.h"
#include "sync_device.h"

#include "journal_media_repository.h"

#include <QDir>
#include <QFile>

using namespace varn;
using namespace varn::test;

namespace {

QByteArray photoBytes()
{
    QByteArray bytes(120'000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 13 + 5) % 251);
    return bytes;
}

QByteArray fileBytes(const QString& root, const JournalAttachment& attachment)
{
    QFile file(JournalMediaRepository(root).resolve(attachment).value_or(QString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class TwoDeviceAppTest : public ServerTest {
protected:
    static void SetUpTestSuite() { startServer(); }

    ManualClock clock;
};

TEST_F(TwoDeviceAppTest, TwoAppsOfOneAccountShareTheWholeNotebook)
{
    AppDevice laptop(newClient(), clock.source());
    AppDevice desktop(newClient(), clock.source());
    const QString email = freshEmail("two-apps");
    createAccount(*laptop.client, email);
    await(desktop.client->auth().signInWithPassword(email, password));

    // A photo as the journal imports it, into the laptop's media folder.
    QTemporaryDir picked;
    const QString pickedPath = picked.filePath(QStringLiteral("beach.jpg"));
    {
        QFile file(pickedPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photoBytes());
    }
    const JournalAttachment photo =
        await(JournalMediaRepository(laptop.root(), clock.source())
                  .importFile(QStringLiteral("2025-03-04"), pickedPath, QStringLiteral("beach.jpg")));

    AppData notebook;
    notebook.notes = {
        StickyNote{.id = "plan",
                   .text = "Plan the trip",
                   .status = NoteStatus::doing,
                   .steps = {TaskStep{.id = "s1", .text = "Book"}, TaskStep{.id = "s2", .text = "Pack"}}},
        StickyNote{.id = "call", .text = "Call Mia"},
    };
    notebook.entries = {JournalEntry{.date = Instant::local(2025, 3, 4, 12, 0),
                                     .text = "Sea and wind",
                                     .mood = Mood::joyful,
                                     .attachments = {photo}}};
    notebook.notebookNotes = {
        NotebookNote{.id = "page",
                     .title = "Ideas",
                     .body = "Long thoughts",
                     .doodles = {DoodleStroke{.points = {DoodlePoint{.x = 1, .y = 2}, DoodlePoint{.x = 3, .y = 4}}}}}};
    notebook.brainNodes = {BrainNode{.id = "idea", .text = "Garden"}, BrainNode{.id = "idea2", .text = "Seeds"}};
    notebook.brainEdges = {BrainEdge{.from = "idea", .to = "idea2"}};
    notebook.darkMode = true;
    notebook.paperTone = PaperTone::sage;
    laptop.save(notebook);

    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(desktop.entities(), laptop.entities());
    const AppData& received = desktop.snapshot();
    EXPECT_EQ(received.notes, notebook.notes);
    EXPECT_EQ(received.notebookNotes, notebook.notebookNotes);
    EXPECT_EQ(received.brainNodes, notebook.brainNodes);
    EXPECT_EQ(received.brainEdges, notebook.brainEdges);
    EXPECT_EQ(received.paperTone, PaperTone::sage);
    EXPECT_FALSE(received.darkMode) << "dark mode stays each device's own";
    ASSERT_EQ(received.entries.size(), 1);
    EXPECT_EQ(received.entries[0].text, notebook.entries[0].text);
    EXPECT_EQ(received.entries[0].mood, Mood::joyful);
    ASSERT_EQ(received.entries[0].attachments.size(), 1);
    EXPECT_EQ(fileBytes(desktop.root(), received.entries[0].attachments[0]), photoBytes());
    EXPECT_EQ(fileBytes(laptop.root(), laptop.snapshot().entries.value(0).attachments.value(0)), photoBytes())
        << "the laptop's photo keeps its own path";

    // The desktop deletes a note and edits the page; the laptop follows.
    AppData edited = desktop.snapshot();
    ASSERT_EQ(edited.notes.size(), 2);
    edited.notes.removeAt(1);
    edited.notebookNotes[0].body = QStringLiteral("Shorter thoughts");
    desktop.save(edited);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(laptop.entities(), desktop.entities());
    EXPECT_EQ(laptop.snapshot().notes, edited.notes);
    EXPECT_EQ(laptop.snapshot().notebookNotes, edited.notebookNotes);
}

TEST_F(TwoDeviceAppTest, ARestoredBackupReplacesTheSyncedNotebookAndWhatItLacksStaysGone)
{
    AppDevice laptop(newClient(), clock.source());
    AppDevice desktop(newClient(), clock.source());
    const QString email = freshEmail("restore");
    createAccount(*laptop.client, email);
    await(desktop.client->auth().signInWithPassword(email, password));

    AppData notebook;
    notebook.notes = {StickyNote{.id = "kept", .text = "Kept", .steps = {TaskStep{.id = "s1", .text = "Old step"}}},
                      StickyNote{.id = "after-backup", .text = "Written after the backup"}};
    notebook.brainNodes = {BrainNode{.id = "idea", .text = "Garden"}, BrainNode{.id = "idea2", .text = "Seeds"}};
    notebook.brainEdges = {BrainEdge{.from = "idea", .to = "idea2"}};
    notebook.collections = {KelpCollection{
        .id = "shelf",
        .references = {CollectionReference{.sourceId = "kept"}, CollectionReference{.sourceId = "gone"}}}};
    notebook.memories = {MemoryJarEntry{.id = "moment", .text = "Sunset", .createdAt = Instant::utc(2025, 6, 1)}};
    laptop.save(notebook);
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(desktop.entities(), laptop.entities());

    // The backup, as the laptop restores it: fewer records, one of them older.
    AppData backup;
    backup.notes = {StickyNote{.id = "kept", .text = "Kept, as it was"}};
    backup.brainNodes = {BrainNode{.id = "idea", .text = "Garden"}};
    backup.collections = {KelpCollection{.id = "shelf", .references = {CollectionReference{.sourceId = "kept"}}}};
    auto restoring = laptop.app->saveOrRevert(backup);
    ASSERT_TRUE(await(restoring));
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(laptop.snapshot().notes, backup.notes);

    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(desktop.entities(), laptop.entities());
    EXPECT_EQ(desktop.snapshot().notes, backup.notes);
    EXPECT_EQ(desktop.snapshot().brainNodes, backup.brainNodes);
    EXPECT_TRUE(desktop.snapshot().brainEdges.isEmpty());
    EXPECT_TRUE(desktop.snapshot().memories.isEmpty());
    EXPECT_EQ(desktop.snapshot().collections, backup.collections);

    // Later runs on both sides bring nothing back.
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(laptop.snapshot().notes, backup.notes);
    EXPECT_EQ(desktop.snapshot().notes, backup.notes);
    EXPECT_TRUE(laptop.snapshot().memories.isEmpty());
    EXPECT_EQ(desktop.entities(), laptop.entities());

    // A new device signing in later gets the restored notebook only.
    AppDevice tablet(newClient(), clock.source());
    await(tablet.client->auth().signInWithPassword(email, password));
    ASSERT_EQ(tablet.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(tablet.entities(), laptop.entities());
}

} // namespace
