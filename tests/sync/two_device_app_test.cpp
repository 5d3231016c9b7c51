// Two installations of the application, each with its own data folder, signed
// into one account of the local server: what one writes, the other gets.
#include "app_device.h"
#include "sync_device.h"

#include "data/files/journal_media_repository.h"

#include <QDir>
#include <QFile>

#include <map>

using namespace varn;
using namespace varn::test;

namespace {

// Builds a deterministic 120,000-byte pattern. The "% 251" keeps each value inside one byte, and
// because 251 is prime and does not divide 13, the pattern repeats only every 251 bytes. A shifted
// or truncated copy therefore compares unequal.
QByteArray photoBytes()
{
    QByteArray bytes(120'000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 13 + 5) % 251);
    return bytes;
}

// Resolves the attachment against the given device's media root. An unresolved attachment yields
// an empty path, whose open fails, and the "<missing>" marker then makes the comparison fail
// visibly instead of comparing two empty arrays.
QByteArray fileBytes(const QString& root, const JournalAttachment& attachment)
{
    QFile file(JournalMediaRepository(root).resolve(attachment).value_or(QString()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The notes of a notebook, text by id.
std::map<QString, QString> noteTexts(const AppData& data)
{
    // emplace keeps the first note when an id repeats. The std::map orders entries by id, so two
    // notebooks compare equal whatever the order of their notes.
    std::map<QString, QString> texts;
    for (const StickyNote& note : data.notes)
        texts.emplace(note.id, note.text);
    return texts;
}

// The notebook with one note's text changed.
AppData withNoteText(AppData data, const QString& id, const QString& text)
{
    // Every note with that id takes the new text, and an unknown id leaves the notebook unchanged.
    for (StickyNote& note : data.notes)
        if (note.id == id)
            note.text = text;
    return data;
}

// What the desktop does at home: the note "edited" gets a second draft and the note "deleted" goes.
AppData withOneNoteEditedAndAnotherDeleted(AppData data)
{
    // Both of the last two tests call this, so the home desktop makes the same edit and the same
    // deletion in each.
    data = withNoteText(std::move(data), QStringLiteral("edited"), QStringLiteral("Second draft"));
    data.notes.removeIf([](const StickyNote& note) { return note.id == "deleted"; });
    return data;
}

// One local server serves the whole suite and is started once, so each test keeps its data apart
// by creating fresh accounts through freshEmail. Each test gets its own ManualClock, which is
// handed to every device and to the media repository as their time source.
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
    // The laptop creates the account, and the desktop signs into it with the shared test password.
    await(desktop.client->auth().signInWithPassword(email, password));

    // A photo as the journal imports it, into the laptop's media folder.
    QTemporaryDir picked;
    const QString pickedPath = picked.filePath(QStringLiteral("beach.jpg"));
    {
        QFile file(pickedPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photoBytes());
    }
    // The photo is copied into the laptop's media folder under the journal date, and the returned
    // attachment is what the entry stores.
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
    // save writes only locally, so nothing reaches the server until a syncAndReload run.
    laptop.save(notebook);

    // The laptop must push before the desktop pulls, or the desktop would find nothing to fetch.
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(desktop.entities(), laptop.entities());
    const AppData& received = desktop.snapshot();
    EXPECT_EQ(received.notes, notebook.notes);
    EXPECT_EQ(received.notebookNotes, notebook.notebookNotes);
    EXPECT_EQ(received.brainNodes, notebook.brainNodes);
    EXPECT_EQ(received.brainEdges, notebook.brainEdges);
    EXPECT_EQ(received.paperTone, PaperTone::sage);
    // darkMode was set to true on the laptop but arrives false, while paperTone arrives, so only
    // some settings are synced.
    EXPECT_FALSE(received.darkMode) << "dark mode stays each device's own";
    ASSERT_EQ(received.entries.size(), 1);
    EXPECT_EQ(received.entries[0].text, notebook.entries[0].text);
    EXPECT_EQ(received.entries[0].mood, Mood::joyful);
    ASSERT_EQ(received.entries[0].attachments.size(), 1);
    // The desktop gets the photo bytes into its own media folder, and the laptop's attachment
    // still resolves under its own root.
    EXPECT_EQ(fileBytes(desktop.root(), received.entries[0].attachments[0]), photoBytes());
    EXPECT_EQ(fileBytes(laptop.root(), laptop.snapshot().entries.value(0).attachments.value(0)), photoBytes())
        << "the laptop's photo keeps its own path";

    // The desktop deletes a note and edits the page; the laptop follows.
    AppData edited = desktop.snapshot();
    ASSERT_EQ(edited.notes.size(), 2);
    // Removes the second note, "call", so the laptop must see that deletion as well as the page
    // edit.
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
    // The backup lacks the note written after it, the node idea2, the edge, the memory and the
    // collection's "gone" reference, and its "kept" note has no steps. The awaited result must be
    // true for the restore to count.
    auto restoring = laptop.app->saveOrRevert(backup);
    ASSERT_TRUE(await(restoring));
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(laptop.snapshot().notes, backup.notes);

    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(desktop.entities(), laptop.entities());
    EXPECT_EQ(desktop.snapshot().notes, backup.notes);
    EXPECT_EQ(desktop.snapshot().brainNodes, backup.brainNodes);
    // Records missing from the backup are removed on the other device rather than merged back in.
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

TEST_F(TwoDeviceAppTest, SigningBackIntoAnAccountKeepsWhatItChangedMeanwhile)
{
    AppDevice laptop(newClient(), clock.source());
    AppDevice desktop(newClient(), clock.source());
    AppDevice workPhone(newClient(), clock.source());
    const QString home = freshEmail("home");
    const QString work = freshEmail("work");
    createAccount(*laptop.client, home);
    await(desktop.client->auth().signInWithPassword(home, password));
    // The work account gets its own device and notebook, so it holds the "quarter" note that the
    // home account never had.
    createAccount(*workPhone.client, work);

    AppData notebook;
    notebook.notes = {
        StickyNote{.id = "edited", .text = "First draft"}, StickyNote{.id = "deleted", .text = "Soon gone"},
        StickyNote{.id = "copied", .text = "As home has it"}, StickyNote{.id = "typed", .text = "Before the trip"}};
    laptop.save(notebook);
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
    AppData workNotebook;
    workNotebook.notes = {StickyNote{.id = "quarter", .text = "Quarterly plan"}};
    workPhone.save(workNotebook);
    ASSERT_EQ(workPhone.syncAndReload(), VarnSyncStatus::synced);

    // The laptop visits the work account, where a copy of a home note is edited.
    await(laptop.sync->signOut());
    await(laptop.client->auth().signInWithPassword(work, password));
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(workPhone.syncAndReload(), VarnSyncStatus::synced);
    workPhone.save(withNoteText(workPhone.snapshot(), QStringLiteral("copied"), QStringLiteral("Changed at work")));
    ASSERT_EQ(workPhone.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    // The laptop must hold work's edit of "copied" before it goes home, so any later loss of that
    // edit comes from the merge.
    ASSERT_EQ(noteTexts(laptop.snapshot())["copied"], "Changed at work");

    // Meanwhile at home the desktop edits one note and deletes another.
    const AppData atHome = withOneNoteEditedAndAnotherDeleted(desktop.snapshot());
    desktop.save(atHome);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);

    // Signed out, the laptop's owner writes, then signs in at home again.
    await(laptop.sync->signOut());
    AppData offline = withNoteText(laptop.snapshot(), QStringLiteral("typed"), QStringLiteral("After the trip"));
    offline.notes.append(StickyNote{.id = "new", .text = "Written offline"});
    laptop.save(offline);
    // The run the sign-in starts fails to pull, and so sends nothing.
    server().failNext(503, 1, QStringLiteral("/rest/v1/varn_entities"));
    await(laptop.client->auth().signInWithPassword(home, password));
    // Sign-in starts a run without waiting for it, so the test polls until that run ends, for up
    // to timeoutMs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !laptop.sync->running(); }, AppDevice::timeoutMs));
    EXPECT_EQ(laptop.sync->status(), VarnSyncStatus::offline);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
    EXPECT_EQ(noteTexts(desktop.snapshot()), noteTexts(atHome));

    // Home keeps its newer edit and its deletion over the laptop's copies, and
    // gets what was written offline and what only the work account held.
    const std::map<QString, QString> expected{{"edited", "Second draft"},
                                              {"copied", "As home has it"},
                                              {"typed", "After the trip"},
                                              {"new", "Written offline"},
                                              {"quarter", "Quarterly plan"}};
    // Two rounds show the merged state holds steady: nothing deleted comes back, and no text flips
    // on a later run.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
        ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
        EXPECT_EQ(noteTexts(laptop.snapshot()), expected) << "round " << round;
        EXPECT_EQ(desktop.entities(), laptop.entities()) << "round " << round;
    }
}

TEST_F(TwoDeviceAppTest, CopiesTheVisitedAccountNeverGotGiveWayToHomesNewerForms)
{
    AppDevice laptop(newClient(), clock.source());
    AppDevice desktop(newClient(), clock.source());
    const QString home = freshEmail("home-unsent");
    const QString work = freshEmail("work-unsent");
    createAccount(*laptop.client, home);
    await(desktop.client->auth().signInWithPassword(home, password));
    // A throwaway client creates the work account, so that account starts with no notes at all.
    createAccount(*newClient(), work);

    AppData notebook;
    notebook.notes = {StickyNote{.id = "edited", .text = "First draft"},
                      StickyNote{.id = "deleted", .text = "Soon gone"},
                      StickyNote{.id = "typed", .text = "Before the trip"}};
    laptop.save(notebook);
    ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);

    // At work the laptop's first run queues the home notes the account lacks,
    // and fails to send them. Then one of them is changed there.
    await(laptop.sync->signOut());
    // Only the next RPC call fails, so the pull succeeds but sending the queued home notes does
    // not, and they stay in sync_outbox, as the count checks.
    server().failNext(503, 1, QStringLiteral("/rest/v1/rpc"));
    await(laptop.client->auth().signInWithPassword(work, password));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !laptop.sync->running(); }, AppDevice::timeoutMs));
    ASSERT_EQ(laptop.sync->status(), VarnSyncStatus::offline);
    ASSERT_GT(laptop.integer("SELECT count(*) AS v FROM sync_outbox"), 0);
    // This edit is made while the outbox still holds the unsent copies, so it is the laptop's own
    // change made at work.
    laptop.save(withNoteText(laptop.snapshot(), QStringLiteral("typed"), QStringLiteral("Typed at work")));

    // Meanwhile at home the desktop edits one note and deletes another.
    const AppData atHome = withOneNoteEditedAndAnotherDeleted(desktop.snapshot());
    desktop.save(atHome);
    ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);

    // Back at home the unsent copies are no changes of the laptop's: home's
    // edit and deletion stand, and what the laptop wrote at work arrives.
    await(laptop.sync->signOut());
    await(laptop.client->auth().signInWithPassword(home, password));
    // "deleted" stays gone and "edited" keeps home's second draft, because the queued copies do
    // not count as the laptop's changes. "typed" carries the edit made at work.
    const std::map<QString, QString> expected{{"edited", "Second draft"}, {"typed", "Typed at work"}};
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(laptop.syncAndReload(), VarnSyncStatus::synced);
        ASSERT_EQ(desktop.syncAndReload(), VarnSyncStatus::synced);
        EXPECT_EQ(noteTexts(laptop.snapshot()), expected) << "round " << round;
        EXPECT_EQ(desktop.entities(), laptop.entities()) << "round " << round;
    }
}

} // namespace
