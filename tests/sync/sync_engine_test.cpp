// The sync engine: capture into the outbox, push, pull and their
// bookkeeping, on real notebook files and against the local server.
#include "server_fixture.h"
#include "sync_device.h"

#include "sync/sync_document_codec.h"

using namespace varn;
using namespace varn::test;

namespace {

using Codec = SyncDocumentCodec;

StickyNote note(const QString& id, const QString& text, QList<TaskStep> steps = {})
{
    return {.id = id, .text = text, .steps = std::move(steps)};
}

AppData withNotes(QList<StickyNote> notes)
{
    AppData data;
    data.notes = std::move(notes);
    return data;
}

JournalEntry entryWithPhotos(const QStringList& ids)
{
    JournalEntry entry{.date = Instant::local(2025, 3, 4), .text = "Day"};
    for (const QString& id : ids)
        entry.attachments.append({.id = id, .fileName = id + ".png", .addedAt = Instant::local(2025, 3, 4, 10)});
    return entry;
}

// Capture needs no backend: it only compares the snapshot with the metadata.
class SyncCaptureTest : public ::testing::Test {
protected:
    ManualClock clock;
    SyncDevice device{std::make_unique<SupabaseClient>(SupabaseSettings{}), clock.source()};

    std::int64_t queued() { return device.integer("SELECT count(*) AS v FROM sync_outbox"); }
};

TEST_F(SyncCaptureTest, QueuesExactlyWhatChangedOrVanished)
{
    AppData data = withNotes({note("n1", "Plan", {{.id = "s1", .text = "Book"}, {.id = "s2", .text = "Pack"}})});
    data.entries = {entryWithPhotos({"a1", "a2"})};
    device.save(data);
    // Task, two steps, entry, two photos; an appearance never chosen is no change.
    EXPECT_EQ(queued(), 6);

    // Nothing changed: nothing queued.
    await(device.store->database().run([](SqlConnection& c) { c.execute("DELETE FROM sync_outbox"); }));
    device.save(data);
    EXPECT_EQ(queued(), 0);

    // One step's text: one upsert of that step.
    AppData edited = data;
    edited.notes[0] = edited.notes[0].copyWith(
        {.steps = QList<TaskStep>{{.id = "s1", .text = "Book"}, {.id = "s2", .text = "Pack bags"}}});
    device.save(edited);
    EXPECT_EQ(device.texts("SELECT entity_id || ':' || operation AS v FROM sync_outbox"),
              std::vector<std::string>{"s2:upsert"});

    // The entry with its two photos is removed: three tombstones.
    AppData removed = edited;
    removed.entries.clear();
    device.save(removed);
    EXPECT_EQ(device.texts("SELECT entity_type || ':' || payload AS v FROM sync_outbox WHERE operation = 'delete' "
                           "ORDER BY entity_type"),
              (std::vector<std::string>{"journal_attachment:{}", "journal_attachment:{}", "journal_entry:{}"}));
    EXPECT_EQ(device.integer("SELECT count(*) AS v FROM sync_metadata WHERE deleted_at IS NOT NULL"), 3);

    // A tombstone is queued once; the entity coming back is queued again.
    device.save(removed);
    EXPECT_EQ(queued(), 4);
    device.save(edited);
    AppData styled = edited;
    styled.writingStyle = WritingStyle::clean;
    device.save(styled);
    EXPECT_EQ(device.integer("SELECT count(*) AS v FROM sync_outbox WHERE entity_type = 'sync_setting'"), 1);
    EXPECT_EQ(device.integer("SELECT count(*) AS v FROM sync_outbox WHERE operation = 'delete'"), 0);
}

TEST_F(SyncCaptureTest, RetryDelaysGrowAndRequeueingStartsAfresh)
{
    EXPECT_EQ(SyncEngine::retryDelaySeconds(1), 60);
    EXPECT_EQ(SyncEngine::retryDelaySeconds(2), 300);
    EXPECT_EQ(SyncEngine::retryDelaySeconds(3), 900);
    EXPECT_EQ(SyncEngine::retryDelaySeconds(7), 900);

    device.save(withNotes({note("n1", "Plan")}));
    await(device.store->database().run([](SqlConnection& c) {
        c.execute("UPDATE sync_outbox SET attempt_count = 2, last_error = 'NetworkError', next_retry_at = 99");
    }));
    device.save(withNotes({note("n1", "Plan more")}));
    EXPECT_EQ(device.integer("SELECT count(*) AS v FROM sync_outbox WHERE attempt_count = 0 AND last_error IS NULL "
                             "AND next_retry_at IS NULL AND entity_id = 'n1'"),
              1);
}

TEST(SyncRefusalTest, OnlyARefusalOfWhatWasSentIsTheData)
{
    const auto refused = [](auto error) { return SyncEngine::refusedForItsData(std::make_exception_ptr(error)); };
    const struct {
        int status;
        bool aboutTheData;
    } cases[] = {{400, true},  {409, true},  {413, true},  {422, true},  {401, false},
                 {403, false}, {404, false}, {429, false}, {500, false}, {503, false}};
    for (const auto& c : cases)
        EXPECT_EQ(refused(PostgrestError(c.status, "{}")), c.aboutTheData) << c.status;
    EXPECT_FALSE(refused(NetworkError("offline", false)));
    EXPECT_FALSE(refused(StorageError(400, "{}")));
    EXPECT_FALSE(refused(FormatError("Varn sync batch returned 0 rows for 2 entities.")));
}

class SyncEngineTest : public ServerTest {
protected:
    static void SetUpTestSuite() { startServer(); }

    ManualClock clock;

    // A device signed into `email` (the account is made by the first one).
    std::unique_ptr<SyncDevice> device(const QString& email)
    {
        auto client = newClient();
        if (accounts_.contains(email)) {
            await(client->auth().signInWithPassword(email, password));
        } else {
            createAccount(*client, email);
            accounts_.insert(email);
        }
        return std::make_unique<SyncDevice>(std::move(client), clock.source());
    }

    std::int64_t lastSync(SyncDevice& d) { return d.integer("SELECT last_sync_at AS v FROM sync_state"); }

private:
    QSet<QString> accounts_;
};

TEST_F(SyncEngineTest, TwoDevicesExchangeChangesAndDeletions)
{
    const QString email = freshEmail("exchange");
    auto a = device(email);
    auto b = device(email);

    AppData data = withNotes({note("n1", "Plan", {{.id = "s1", .text = "Book"}}), note("n2", "Water")});
    data.brainNodes = {BrainNode{.id = "b1", .text = "Idea"}};
    data.paperTone = PaperTone::peach;
    a->save(data);
    a->sync();
    EXPECT_EQ(a->integer("SELECT count(*) AS v FROM sync_outbox"), 0);
    EXPECT_EQ(a->integer("SELECT count(*) AS v FROM sync_metadata WHERE sync_status = 'pending'"), 0);

    b->sync();
    AppData onB = b->read();
    EXPECT_EQ(onB.notes, data.notes);
    EXPECT_EQ(onB.brainNodes, data.brainNodes);
    EXPECT_EQ(onB.paperTone, PaperTone::peach);
    // What was pulled is not sent back.
    b->save(onB);
    EXPECT_EQ(b->integer("SELECT count(*) AS v FROM sync_outbox"), 0);

    AppData changed = onB;
    changed.notes.removeFirst();
    changed.notes[0] = changed.notes[0].copyWith({.text = QString("Water all")});
    b->save(changed);
    b->sync();
    a->sync();
    EXPECT_EQ(a->read().notes, changed.notes);
    EXPECT_EQ(a->integer("SELECT count(*) AS v FROM sync_outbox"), 0);
    EXPECT_GT(lastSync(*a), 0);
}

TEST_F(SyncEngineTest, FailedPushesWaitLongerEachTimeUnlessForced)
{
    auto a = device(freshEmail("retry"));
    a->save(withNotes({note("n1", "Plan")}));
    const std::int64_t start = toUnixSeconds(clock.now);

    for (int attempt = 1; attempt <= 3; ++attempt) {
        server().failNext(503, 1, "/rest/v1/rpc");
        EXPECT_THROW(a->sync(true), HttpServiceError);
        EXPECT_EQ(a->integer("SELECT attempt_count AS v FROM sync_outbox WHERE entity_id = 'n1'"), attempt);
        EXPECT_EQ(a->integer("SELECT next_retry_at AS v FROM sync_outbox WHERE entity_id = 'n1'"),
                  start + SyncEngine::retryDelaySeconds(attempt));
    }
    EXPECT_EQ(a->texts("SELECT last_error AS v FROM sync_outbox WHERE entity_id = 'n1'"),
              std::vector<std::string>{"PostgrestError"});
    EXPECT_EQ(lastSync(*a), -1);

    // Not yet due: an automatic run leaves it, and the run still completes.
    a->sync(false);
    EXPECT_EQ(a->integer("SELECT count(*) AS v FROM sync_outbox"), 1);
    EXPECT_EQ(lastSync(*a), start);
    clock.advanceSeconds(SyncEngine::retryDelaySeconds(3));
    a->sync(false);
    EXPECT_EQ(a->integer("SELECT count(*) AS v FROM sync_outbox"), 0);
}

TEST_F(SyncEngineTest, AChangeQueuedWhilePushingStaysQueued)
{
    const QString email = freshEmail("inflight");
    auto a = device(email);
    a->save(withNotes({note("n1", "first")}));

    // The push reads the outbox, then waits for the server; the save and
    // capture of the newer text are queued on the database in between.
    auto syncing = a->engine->syncNow(true);
    const AppData newer = withNotes({note("n1", "second")});
    auto writing = a->store->write(newer);
    auto capturing = a->engine->captureLocal(newer);
    await(syncing);
    await(writing);
    await(capturing);

    // The newer text is neither cleared by the push of the older one nor
    // taken back by the pull: the same run sends it after the pull.
    EXPECT_EQ(a->read().notes, newer.notes);
    EXPECT_EQ(a->integer("SELECT count(*) AS v FROM sync_outbox"), 0);
    auto b = device(email);
    b->sync();
    EXPECT_EQ(b->read().notes, newer.notes);
}

TEST_F(SyncEngineTest, APullKeepsLocalChangesThatHaveNotReachedTheBackend)
{
    const QString email = freshEmail("keep");
    auto a = device(email);
    auto b = device(email);
    a->save(withNotes({note("n1", "v1"), note("n2", "v1")}));
    a->sync();
    b->sync();
    b->save(withNotes({note("n1", "from b"), note("n2", "from b")}));
    b->sync();

    // On a: n1 saved but not captured yet; n2 queued, its push not due.
    await(a->store->write(withNotes({note("n1", "from a"), note("n2", "v1")})));
    a->save(withNotes({note("n1", "from a"), note("n2", "from a")}));
    await(a->store->database().run(
        [](SqlConnection& c) { c.execute("UPDATE sync_outbox SET next_retry_at = 4102444800"); }));
    await(a->store->write(withNotes({note("n1", "from a, later"), note("n2", "from a")})));
    a->sync(false);
    EXPECT_EQ(a->read().notes, withNotes({note("n1", "from a, later"), note("n2", "from a")}).notes);

    // Both go out with the next forced run and win on b.
    a->save(a->read());
    a->sync(true);
    b->sync();
    EXPECT_EQ(b->read().notes, a->read().notes);
}

TEST_F(SyncEngineTest, ACaptureOfASnapshotWrittenBeforeAPullDoesNotUndoThePull)
{
    const QString email = freshEmail("stale-capture");
    auto a = device(email);
    auto b = device(email);
    a->save(withNotes({note("n1", "v1")}));
    a->sync();
    b->sync();
    b->save(withNotes({note("n1", "from b")}));
    b->sync();

    // On a, a change is written; a pull merges b's edit before it is captured.
    const TrackedSnapshot shown = await(a->store->readTracked());
    const AppData mine = withNotes({note("n1", "v1"), note("n2", "mine")});
    const WrittenChange written = await(a->store->writeChange(shown.data, mine, shown.outsideWrites));
    a->sync();
    await(a->engine->captureLocal(mine, written.outsideWrites));
    // Only the new note is queued: the older text of n1 is never sent, not
    // even for a moment.
    EXPECT_EQ(a->texts("SELECT entity_id AS v FROM sync_outbox"), std::vector<std::string>{"n2"});
    a->sync();

    b->sync();
    EXPECT_EQ(b->read().notes, withNotes({note("n1", "from b"), note("n2", "mine")}).notes);
    EXPECT_EQ(a->read().notes, b->read().notes);
}

TEST_F(SyncEngineTest, DarkModeSwitchedDuringAMergeKeepsThePulledPaperTone)
{
    const QString email = freshEmail("appearance-rebase");
    auto a = device(email);
    auto b = device(email);
    AppData sage;
    sage.paperTone = PaperTone::sage;
    b->save(sage);
    b->sync();

    // On a, dark mode is switched on the snapshot shown before a pull merged b's paper tone.
    const TrackedSnapshot shown = await(a->store->readTracked());
    a->sync();
    AppData mine = shown.data;
    mine.darkMode = true;
    const WrittenChange written = await(a->store->writeChange(shown.data, mine, shown.outsideWrites));
    ASSERT_TRUE(written.rebased.has_value());
    await(a->engine->captureLocal(*written.rebased, written.outsideWrites));

    // Dark mode stays this device's own: nothing goes out, and the pulled tone stands.
    EXPECT_EQ(a->integer("SELECT count(*) AS v FROM sync_outbox"), 0);
    EXPECT_TRUE(a->read().darkMode);
    EXPECT_EQ(a->read().paperTone, PaperTone::sage);
    a->sync();
    b->sync();
    EXPECT_EQ(b->read().paperTone, PaperTone::sage);
}

TEST_F(SyncEngineTest, StepsMovedByADeletionDoNotUndoTheOtherDevicesEdits)
{
    const QString email = freshEmail("moves");
    auto a = device(email);
    auto b = device(email);
    const TaskStep one{.id = "s1", .text = "one"};
    const TaskStep two{.id = "s2", .text = "two"};
    const TaskStep three{.id = "s3", .text = "three"};
    a->save(withNotes({note("n1", "Plan", {one, two, three})}));
    a->sync();
    b->sync();

    // a deletes the first step, which moves the other two; b ticks the last.
    a->save(withNotes({note("n1", "Plan", {two, three})}));
    TaskStep ticked = three;
    ticked.completed = true;
    b->save(withNotes({note("n1", "Plan", {one, two, ticked})}));
    b->sync();
    a->sync();
    b->sync();

    const AppData expected = withNotes({note("n1", "Plan", {two, ticked})});
    EXPECT_EQ(a->read().notes, expected.notes);
    EXPECT_EQ(b->read().notes, expected.notes);
}

TEST_F(SyncEngineTest, ANoteDeletedHereBeforeAPullGoesWithItsSteps)
{
    const QString email = freshEmail("deleted-before-pull");
    auto a = device(email);
    auto b = device(email);
    a->save(withNotes({note("n1", "Plan", {{.id = "s1", .text = "Book"}}), note("n2", "Water")}));
    a->sync();
    b->sync();
    b->save(withNotes({note("n1", "Plan", {{.id = "s1", .text = "Book"}}), note("n2", "Water, edited")}));
    b->sync();

    // a deletes the note; a pull comes before the deletion is captured.
    await(a->store->write(withNotes({note("n2", "Water")})));
    a->sync();
    await(a->engine->captureStored());
    a->sync();
    b->sync();

    EXPECT_EQ(b->read().notes, withNotes({note("n2", "Water, edited")}).notes);
    EXPECT_EQ(a->integer("SELECT count(*) AS v FROM sync_metadata WHERE deleted_at IS NULL AND entity_id = 's1'"), 0);
}

TEST_F(SyncEngineTest, AnotherAccountIsPulledFirstAndGetsOnlyWhatItLacks)
{
    const QString home = freshEmail("switch-home");
    auto desktop = device(home);
    auto laptop = device(freshEmail("switch-work"));
    laptop->save(withNotes({note("shared", "Work copy"), note("same", "Alike"), note("gone", "Deleted at work")}));
    laptop->sync();
    laptop->save(withNotes({note("shared", "Work copy"), note("same", "Alike"), note("work", "Only at work")}));
    laptop->sync();
    desktop->save(withNotes({note("shared", "Home form"), note("same", "Alike")}));
    desktop->sync();

    await(laptop->client->auth().signOut());
    await(laptop->client->auth().signInWithPassword(home, password));
    await(laptop->engine->switchAccount());
    laptop->sync();
    EXPECT_EQ(laptop->read().notes,
              withNotes({note("shared", "Home form"), note("same", "Alike"), note("work", "Only at work")}).notes);
    // Home never held the deleted note: its tombstone is forgotten, and the
    // next runs push before they pull again.
    EXPECT_EQ(laptop->integer("SELECT count(*) AS v FROM sync_metadata WHERE entity_id = 'gone'"), 0);
    EXPECT_EQ(laptop->integer("SELECT count(*) AS v FROM sync_metadata WHERE sync_status = 'unconfirmed'"), 0);
    EXPECT_EQ(laptop->integer("SELECT count(*) AS v FROM sync_outbox"), 0);
    // A copy home already held in the same form is not sent again.
    const std::string sameRevision = "SELECT remote_revision AS v FROM sync_metadata WHERE entity_id = 'same'";
    EXPECT_EQ(laptop->integer(sameRevision), desktop->integer(sameRevision));
    desktop->sync();
    EXPECT_EQ(desktop->read().notes, laptop->read().notes);
}

// A check-in this device synced with its account, took along to another
// account, and brought back unchanged is a copy: the account's newer form of
// it replaces it rather than being joined with it.
TEST_F(SyncEngineTest, ACheckInBroughtBackFromAnotherAccountGivesWayToTheAccountsNewerForm)
{
    const QString home = freshEmail("switch-check-in-home");
    const QString work = freshEmail("switch-check-in-work");
    const auto notebookWith = [](const char* text) {
        AppData notebook;
        notebook.entries.append(JournalEntry{.date = Instant::local(2025, 3, 5), .text = text});
        return notebook;
    };
    auto desktop = device(home);
    auto laptop = device(home);
    auto phone = device(work);
    laptop->save(notebookWith("Walked to the sea and back"));
    laptop->sync();
    desktop->sync();

    await(laptop->client->auth().signOut());
    await(laptop->client->auth().signInWithPassword(work, password));
    await(laptop->engine->switchAccount());
    laptop->sync();
    desktop->save(notebookWith("Beach"));
    desktop->sync();

    await(laptop->client->auth().signOut());
    await(laptop->client->auth().signInWithPassword(home, password));
    await(laptop->engine->switchAccount());
    laptop->sync();
    ASSERT_EQ(laptop->read().entries.size(), 1);
    EXPECT_EQ(laptop->read().entries.front().text, "Beach");
    desktop->sync();
    EXPECT_EQ(desktop->read().entries, laptop->read().entries);
}

TEST_F(SyncEngineTest, ANewDeviceGetsTheWholeNotebookInOneRun)
{
    const QString email = freshEmail("whole");
    auto a = device(email);
    QList<StickyNote> notes;
    for (int i = 0; i < 1200; ++i)
        notes.append(note(QStringLiteral("n%1").arg(i), QStringLiteral("note %1").arg(i)));
    a->save(withNotes(notes));
    a->sync();

    auto b = device(email);
    b->sync();
    EXPECT_EQ(b->read().notes, notes);
    const std::int64_t cursor = b->integer("SELECT pull_cursor AS v FROM sync_state");
    EXPECT_EQ(cursor, a->integer("SELECT pull_cursor AS v FROM sync_state"));
    // Nothing new: nothing pulled, nothing written, yet the run is recorded.
    clock.advanceSeconds(60);
    b->sync();
    EXPECT_EQ(b->integer("SELECT pull_cursor AS v FROM sync_state"), cursor);
    EXPECT_EQ(lastSync(*b), toUnixSeconds(clock.now));
}

TEST_F(SyncEngineTest, AnUnreadableRemoteEntityChangesNothingHere)
{
    const QString email = freshEmail("unreadable");
    auto a = device(email);
    a->save(withNotes({note("n1", "Plan")}));
    a->sync();
    const SyncEntity broken{.entityType = "brain_edge", .entityId = "e", .payload = Json::parse(R"({"from":1})")};
    await(a->backend->push(broken, "other"));
    const std::int64_t cursor = a->integer("SELECT pull_cursor AS v FROM sync_state");

    auto b = device(email);
    EXPECT_THROW(b->sync(), FormatError);
    EXPECT_TRUE(b->read().notes.isEmpty());
    EXPECT_EQ(b->integer("SELECT pull_cursor AS v FROM sync_state"), -1);
    EXPECT_THROW(a->sync(), FormatError);
    EXPECT_EQ(a->integer("SELECT pull_cursor AS v FROM sync_state"), cursor);
}

// Both devices make the same edit of the steps, so the rows that come back
// to the first are what it already knows; its later reorder is made on the
// rows as they now stand and reaches the other device.
TEST_F(SyncEngineTest, AReorderAfterTheSameEditOnBothDevicesReachesTheOther)
{
    const QString email = freshEmail("same-edit-reorder");
    auto a = device(email);
    auto b = device(email);
    a->save(withNotes({note("n1", "Plan", {{.id = "s1", .text = "one"}, {.id = "s2", .text = "two"}})}));
    a->sync();
    b->sync();

    const TaskStep first{.id = "s1", .text = "first"};
    const TaskStep second{.id = "s2", .text = "second"};
    const AppData edited = withNotes({note("n1", "Plan", {first, second})});
    b->save(edited);
    b->sync();
    a->save(edited);
    a->sync();
    b->sync();

    const AppData swapped = withNotes({note("n1", "Plan", {second, first})});
    b->save(swapped);
    b->sync();
    a->sync();
    EXPECT_EQ(a->read().notes, swapped.notes);
    EXPECT_EQ(b->read().notes, swapped.notes);
    EXPECT_EQ(b->integer("SELECT count(*) AS v FROM sync_outbox"), 0);
}

// A move the backend refuses (the row is newer than the one the move was made
// on) is not taken for sent: the backend's row wins here too, even when this
// device had pulled it already, so both devices end with one order.
TEST_F(SyncEngineTest, ARefusedMoveTakesTheBackendsRowAndTheDevicesAgree)
{
    const QString email = freshEmail("refused-move");
    auto a = device(email);
    auto b = device(email);
    const TaskStep one{.id = "s1", .text = "one"};
    const TaskStep two{.id = "s2", .text = "two"};
    a->save(withNotes({note("n1", "Plan", {one, two})}));
    a->sync();
    b->sync();
    // b believes the rows older than they are.
    await(b->store->database().run([](SqlConnection& c) {
        c.execute("UPDATE sync_metadata SET remote_revision = remote_revision + 5 WHERE entity_type = 'sticky_step'");
    }));

    b->save(withNotes({note("n1", "Plan", {two, one})}));
    b->sync();
    a->sync();
    EXPECT_EQ(b->read().notes, a->read().notes);
    EXPECT_EQ(b->integer("SELECT count(*) AS v FROM sync_outbox"), 0);
    EXPECT_EQ(b->integer("SELECT count(*) AS v FROM sync_metadata WHERE sync_status <> 'synced'"), 0);

    // A later reorder, made on the rows as they stand, goes through.
    b->save(withNotes({note("n1", "Plan", {two, one})}));
    b->sync();
    a->sync();
    EXPECT_EQ(a->read().notes, withNotes({note("n1", "Plan", {two, one})}).notes);
    EXPECT_EQ(b->read().notes, a->read().notes);
}

// The server refuses one row of a batch: the rows beside it are stored, the
// refused one records its own failure (once per run), and the run goes on to
// pull and completes.
TEST_F(SyncEngineTest, ARowTheServerRefusesFailsAloneAndTheRunGoesOn)
{
    const QString email = freshEmail("refused-row");
    auto a = device(email);
    auto b = device(email);
    b->save(withNotes({note("from-b", "Written on b")}));
    b->sync();

    QList<StickyNote> notes;
    for (int i = 0; i < 9; ++i)
        notes.append(note(QStringLiteral("n%1").arg(i), QStringLiteral("note %1").arg(i)));
    a->save(withNotes(notes));
    // A position beyond the server's integer column: the server refuses it.
    await(a->store->database().run(
        [](SqlConnection& c) { c.execute("UPDATE sync_outbox SET position = 3000000000 WHERE entity_id = 'n5'"); }));

    EXPECT_EQ(await(a->engine->syncNow(true)), 1u);
    EXPECT_EQ(a->texts("SELECT entity_id || ':' || attempt_count || ':' || last_error AS v FROM sync_outbox"),
              std::vector<std::string>{"n5:1:Refused"});
    EXPECT_EQ(a->integer("SELECT count(*) AS v FROM sync_metadata WHERE sync_status = 'pending'"), 1);
    EXPECT_EQ(lastSync(*a), toUnixSeconds(clock.now));
    QList<StickyNote> pulled = a->read().notes;
    EXPECT_TRUE(std::any_of(pulled.begin(), pulled.end(), [](const StickyNote& n) { return n.id == "from-b"; }));

    b->sync();
    QStringList expected{"from-b"};
    for (const StickyNote& stored : notes)
        if (stored.id != "n5")
            expected.append(stored.id);
    QStringList onB;
    for (const StickyNote& received : b->read().notes)
        onB.append(received.id);
    expected.sort();
    onB.sort();
    EXPECT_EQ(onB, expected);
}

} // namespace
