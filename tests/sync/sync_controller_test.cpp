// The sync controller: when it syncs, what it tells the user, and whose
// bookkeeping it keeps, against the local server.
#include "fake_debounce.h"
#include "server_fixture.h"
#include "sync_device.h"

#include "data/database/storage_errors.h"
#include "data/files/journal_media_repository.h"
#include "sync/attachment_sync_service.h"
#include "sync/varn_sync_controller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

// Upper bound, in milliseconds, on every wait for a run to settle; a controller that never settles
// fails the test after 20 seconds rather than hanging it.
constexpr int timeoutMs = 20000;
using Status = VarnSyncStatus;

// The note's id is always "n1", so successive saves edit one note rather than adding new ones;
// this is why the burst test expects the remote to hold only "three".
AppData withNote(const QString& text)
{
    AppData data;
    data.notes.append(StickyNote{.id = "n1", .text = text});
    return data;
}

class SyncControllerTest : public ServerTest {
protected:
    static void SetUpTestSuite() { startServer(); }

    QTemporaryDir folder;
    // Members initialise in declaration order, so the temporary folder exists before the store
    // opens in it, and the client exists before SetUp builds the controller on it; reordering
    // these fields would break that.
    std::unique_ptr<SqliteKelpStore> store = await(SqliteKelpStore::open(folder.path()));
    std::unique_ptr<SupabaseClient> client = newClient();
    // Non-owning pointer into the timer whose ownership moves into the controller's options; it
    // stays valid only while `controller` lives.
    FakeDebounce* debounce = nullptr;
    std::unique_ptr<VarnSyncController> controller;
    int reloads = 0;

    void SetUp() override
    {
        ServerTest::SetUp();
        auto timer = std::make_unique<FakeDebounce>();
        debounce = timer.get();
        controller = std::make_unique<VarnSyncController>(
            *client, VarnSyncController::Options{.debounce = std::move(timer), .watchConnectivity = false});
        await(controller->attach(*store));
        controller->setReloadCallback([this]() -> QCoro::Task<void> {
            ++reloads;
            co_return;
        });
    }

    // Writes the snapshot first and captures it second, the same order `SyncDevice::save` uses, so
    // the capture compares against what is already stored.
    void save(const AppData& data)
    {
        await(store->write(data));
        await(controller->captureLocal(data, std::nullopt));
    }

    // Waits until no run is under way and the status is `expected`.
    void settlesAt(Status expected)
    {
        // `qWaitFor` keeps the event loop turning, so the controller's queued runs can finish
        // while the test waits; on timeout the message prints the status as an integer.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !controller->running() && controller->status() == expected; }, timeoutMs))
            << "status " << int(controller->status());
    }

    // The notes the account holds, as another device sees them.
    QList<StickyNote> remoteNotes(const QString& email)
    {
        // A separate client and a fresh device with an empty notebook pull everything the account
        // holds, so `read()` shows only server state and nothing of this controller's local store.
        auto other = newClient();
        await(other->auth().signInWithPassword(email, password));
        ManualClock clock;
        SyncDevice device(std::move(other), clock.source());
        device.sync();
        return device.read().notes;
    }

    std::int64_t outboxAttempts()
    {
        auto reading = store->database().run([](SqlConnection& c) {
            std::int64_t attempts = 0;
            // `max` over an empty outbox yields NULL, so `value_or(0)` turns "nothing queued" into
            // 0; the failure test relies on this once the outbox has drained.
            c.query("SELECT max(attempt_count) AS v FROM sync_outbox", {},
                    [&](const SqlRow& row) { attempts = row.optionalInteger("v").value_or(0); });
            return attempts;
        });
        return await(reading);
    }
};

TEST_F(SyncControllerTest, SignedOutSavesAreQueuedAndNothingIsSent)
{
    save(withNote("kept here"));
    EXPECT_EQ(controller->status(), Status::localOnly);
    EXPECT_EQ(controller->statusText(), "Local-only — changes saved on this device");
    // While signed out a save starts no debounce timer at all, not even one that would later find
    // no account.
    EXPECT_TRUE(debounce->starts.empty());
    await(controller->syncNow());
    EXPECT_EQ(controller->status(), Status::localOnly);
    EXPECT_EQ(reloads, 0);

    try {
        await(controller->deleteAccount());
        ADD_FAILURE() << "deleteAccount succeeded while signed out";
    } catch (const StateError& e) {
        EXPECT_STREQ(e.what(), "No authenticated Varn account.");
    }

    // A later sign-in sends what was saved meanwhile.
    const QString email = freshEmail("later");
    // Signing in on the client the controller watches starts a run by itself; the test never calls
    // `syncNow` and still expects the queued note to reach the server.
    createAccount(*client, email);
    settlesAt(Status::synced);
    EXPECT_EQ(controller->statusText(), "✓ Synced");
    EXPECT_EQ(remoteNotes(email), withNote("kept here").notes);
}

TEST_F(SyncControllerTest, ABurstOfSavesSyncsOnceAfterTheLast)
{
    const QString email = freshEmail("burst");
    createAccount(*client, email);
    settlesAt(Status::synced);
    // Reset after the sign-in run, so the counts below cover only the saves made in this test.
    reloads = 0;

    for (const char* text : {"one", "two", "three"})
        save(withNote(text));
    // Each of the three saves restarts the 2000 ms debounce, and no run happens until the fake
    // timer fires. That single firing gives exactly one reload.
    EXPECT_EQ(debounce->starts, std::vector<std::chrono::milliseconds>(3, std::chrono::milliseconds(2000)));
    EXPECT_EQ(reloads, 0);
    debounce->fire();
    settlesAt(Status::synced);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(remoteNotes(email), withNote("three").notes);
}

TEST_F(SyncControllerTest, RequestsDuringARunMakeExactlyOneFollowUp)
{
    createAccount(*client, freshEmail("overlap"));
    settlesAt(Status::synced);
    reloads = 0;

    // The task is not awaited, yet `running()` is already true on the next line. The test relies
    // on the call starting its run before it first suspends.
    controller->syncNow(false);
    EXPECT_TRUE(controller->running());
    controller->syncNow(false);
    // A request made during a run is done only when its follow-up is.
    await(controller->syncNow(true));
    EXPECT_FALSE(controller->running());
    // Two reloads: the run started first, plus one follow-up shared by both requests made during
    // it.
    EXPECT_EQ(reloads, 2);
    settlesAt(Status::synced);
}

TEST_F(SyncControllerTest, AFailedRunSaysWhyAndTheOutboxRecordsTheAttempt)
{
    const struct {
        int httpStatus;
        Status expected;
        const char* text;
    } cases[] = {
        {503, Status::offline, "Offline — changes saved locally"},
        {401, Status::needsAttention, "Needs attention"},
    };
    createAccount(*client, freshEmail("failing"));
    settlesAt(Status::synced);
    for (const auto& c : cases) {
        save(withNote(QStringLiteral("edit %1").arg(c.httpStatus)));
        // Fails only the next request under the RPC path, so each case has exactly one failing
        // push. The 503 case expects offline and the 401 case expects needs attention.
        server().failNext(c.httpStatus, 1, "/rest/v1/rpc");
        await(controller->syncNow());
        EXPECT_EQ(controller->status(), c.expected) << c.httpStatus;
        EXPECT_EQ(controller->statusText(), c.text);
    }
    // One, not two: the second case's save requeues n1 afresh, resetting its attempt count, so
    // each failure leaves the count at 1.
    EXPECT_EQ(outboxAttempts(), 1);
    await(controller->syncNow());
    EXPECT_EQ(controller->status(), Status::synced);
    // A successful run empties the outbox, and the helper's NULL-to-zero rule then reads 0.
    EXPECT_EQ(outboxAttempts(), 0);
}

// One row the server refuses does not make the run look offline: the others
// are sent, the pull comes in, and the user is told something needs attention
// rather than that all is synced.
TEST_F(SyncControllerTest, ARefusedRowNeedsAttentionYetTheRunPullsAndSendsTheRest)
{
    const QString email = freshEmail("refused");
    createAccount(*client, email);
    settlesAt(Status::synced);
    {
        auto other = newClient();
        await(other->auth().signInWithPassword(email, password));
        ManualClock clock;
        SyncDevice device(std::move(other), clock.source());
        device.save(withNote("from the other device"));
        device.sync();
    }

    AppData mine;
    mine.notes = {StickyNote{.id = "n2", .text = "sent"}, StickyNote{.id = "n3", .text = "refused"}};
    save(mine);
    await(store->database().run(
        [](SqlConnection& c) { c.execute("UPDATE sync_outbox SET position = 3000000000 WHERE entity_id = 'n3'"); }));
    const int reloadsBefore = reloads;
    await(controller->syncNow());
    EXPECT_EQ(controller->status(), Status::needsAttention);
    EXPECT_GT(reloads, reloadsBefore);
    // Three notes: n1 pulled from the other device, plus n2 and n3, which stay local whether or
    // not they were sent.
    EXPECT_EQ(await(store->read()).notes.size(), 3) << "the other device's note is pulled";
    QStringList remote;
    for (const StickyNote& note : remoteNotes(email))
        remote.append(note.id);
    EXPECT_EQ(remote, (QStringList{"n1", "n2"}));
    EXPECT_EQ(outboxAttempts(), 1);

    // A run that leaves the refused row for its retry still does not call it synced.
    await(controller->syncNow(false));
    EXPECT_EQ(controller->status(), Status::needsAttention);
    EXPECT_EQ(outboxAttempts(), 1);
}

TEST_F(SyncControllerTest, AnotherAccountOnThisNotebookGetsAllOfIt)
{
    const QString first = freshEmail("first-account");
    createAccount(*client, first);
    save(withNote("shared notebook"));
    // The sign-in has started a run already; this one follows it.
    controller->syncNow();
    settlesAt(Status::synced);

    // After sign-out the store keeps the notebook, and the next account's first run sends all of
    // it.
    await(controller->signOut());
    EXPECT_EQ(controller->status(), Status::localOnly);
    const QString second = freshEmail("second-account");
    createAccount(*client, second);
    settlesAt(Status::synced);
    EXPECT_EQ(remoteNotes(second), withNote("shared notebook").notes);
    EXPECT_EQ(controller->email(), second);
}

TEST_F(SyncControllerTest, ARefreshedTokenStartsNoRun)
{
    createAccount(*client, freshEmail("refreshed"));
    settlesAt(Status::synced);
    reloads = 0;

    // A token refresh changes the session but must not count as a sign-in, so no run starts and no
    // reload happens.
    await(client->auth().refreshSession());
    EXPECT_FALSE(controller->running());
    EXPECT_EQ(controller->status(), Status::synced);
    EXPECT_EQ(reloads, 0);
}

// A device of its own whose clock stands where the test puts it, with the
// timed token refresh on, as the application runs it.
struct ClockedDevice {
    // Shared so that every copy of the clock lambda reads the same instant; the test moves all of
    // them at once by assigning through `*now`.
    std::shared_ptr<Instant> now;
    QTemporaryDir folder;
    std::unique_ptr<SqliteKelpStore> store;
    std::unique_ptr<SupabaseClient> client;
    std::unique_ptr<VarnSyncController> sync;
    int runs = 0;

    ClockedDevice(std::int64_t skewSeconds,
                  const std::function<std::unique_ptr<SupabaseClient>(Clock::Source)>& newClient)
        : now(std::make_shared<Instant>(
            Instant::fromMicrosSinceEpoch(Clock::systemNow().microsSinceEpoch() + skewSeconds * 1'000'000)))
    {
        // Captures the shared pointer by value, so the store, client and controller all hold
        // clocks that follow `*now`.
        const Clock::Source clock = [now = now] { return *now; };
        store = await(SqliteKelpStore::open(folder.path(), clock));
        client = newClient(clock);
        sync = std::make_unique<VarnSyncController>(
            *client, VarnSyncController::Options{
                         .clock = clock, .debounce = std::make_unique<FakeDebounce>(), .watchConnectivity = false});
        await(sync->attach(*store));
        sync->setReloadCallback([this]() -> QCoro::Task<void> {
            ++runs;
            co_return;
        });
    }
    bool settles() const
    {
        return QTest::qWaitFor([&] { return !sync->running(); }, timeoutMs);
    }
};

TEST_F(SyncControllerTest, ADeviceClockTwoHoursOffSyncsOnceAndRefreshesNothingEarly)
{
    // The server's tokens live an hour; the timed refresh is due a minute before.
    constexpr std::chrono::seconds refreshDueIn{3600 - SupabaseAuth::refreshMarginSeconds};
    for (const std::int64_t skew : {2 * 3600, -2 * 3600}) {
        SCOPED_TRACE(skew);
        ClockedDevice device(skew, [this](Clock::Source clock) { return newClient(nullptr, clock, true); });
        AuthEvents seen(device.client->auth());

        createAccount(*device.client, freshEmail("skewed"));
        ASSERT_TRUE(device.settles());
        EXPECT_EQ(device.sync->status(), Status::synced);
        EXPECT_EQ(device.runs, 1);
        // The only event is the sign-in. A skewed clock that judged the fresh token expired would
        // have caused a refresh event as well.
        EXPECT_EQ(seen.events, std::vector{AuthChangeEvent::signedIn}) << "the token was refreshed early";
        const std::optional<std::chrono::milliseconds> nextRefresh = device.client->auth().nextRefreshIn();
        ASSERT_TRUE(nextRefresh);
        EXPECT_NEAR(std::chrono::duration<double>(*nextRefresh).count(), double(refreshDueIn.count()), 60);
    }
}

TEST_F(SyncControllerTest, ARateLimitedTokenRefreshLeavesTheRunOfflineAndTheAccountSignedIn)
{
    ClockedDevice device(0, [this](Clock::Source clock) { return newClient(nullptr, clock, false); });
    createAccount(*device.client, freshEmail("limited"));
    ASSERT_TRUE(device.settles());
    // The token is due, and the service answers its refresh with its rate limit.
    *device.now = Instant::fromMicrosSinceEpoch(device.now->microsSinceEpoch() + 3590LL * 1'000'000);
    server().failNext(429, 1, "/auth/v1/token");

    // The 429 on the refresh makes this run offline without signing the account out; the next run
    // refreshes normally and syncs.
    await(device.sync->syncNow());
    EXPECT_EQ(device.sync->status(), Status::offline);
    EXPECT_TRUE(device.sync->signedIn());
    await(device.sync->syncNow());
    EXPECT_EQ(device.sync->status(), Status::synced);
}

TEST_F(SyncControllerTest, PhotosThatCouldNotBeSentOrFetchedNeedAttentionAndTheNextRunRetriesThem)
{
    createAccount(*client, freshEmail("photos"));
    settlesAt(Status::synced);
    const auto photo = [](const char* id) {
        const QString name = QStringLiteral("%1.jpg").arg(QLatin1String(id));
        return JournalAttachment{.id = QLatin1String(id),
                                 .fileName = name,
                                 .relativePath = JournalMediaRepository::attachmentRelativePath(id, "2026-03-01", name),
                                 .addedAt = Instant::utc(2026, 3, 1, 9, 30),
                                 .mimeType = QStringLiteral("image/jpeg")};
    };
    // One photo is on this device; the other's file is on no device at all.
    const JournalAttachment here = photo("here");
    const JournalAttachment nowhere = photo("nowhere");
    // 20,000 bytes of one repeated letter; the download check at the end compares the stored
    // object against exactly these bytes.
    const QByteArray bytes(20'000, 'p');
    // The dereference assumes the relative path resolves inside the notebook folder; the
    // directories are created before the file is written.
    const QString path = *JournalMediaRepository::resolveAttachmentPath(folder.path(), here.relativePath);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    AppData data;
    data.entries.append(
        JournalEntry{.date = Instant::local(2026, 3, 1), .text = "day", .attachments = {here, nowhere}});
    save(data);
    reloads = 0;

    // Storage refuses everything (as without its bucket or policies): the
    // notebook syncs, the photos do not, and the card says how many.
    server().failNext(403, -1, "/storage/v1");
    await(controller->syncNow());
    EXPECT_EQ(controller->status(), Status::needsAttention);
    EXPECT_EQ(controller->statusText(), "Needs attention — 2 photos could not be sent or fetched");
    EXPECT_EQ(reloads, 1);

    // The next run sends the photo it could not send.
    server().failNext(0, 0, "/");
    await(controller->syncNow());
    EXPECT_EQ(controller->status(), Status::needsAttention);
    EXPECT_EQ(controller->statusText(), "Needs attention — 1 photo could not be sent or fetched");
    const QString userId = client->auth().currentUser()->id;
    EXPECT_EQ(await(client->storage().download(AttachmentSyncService::bucket,
                                               AttachmentSyncService::objectPath(userId, here))),
              bytes);

    // Removing the unfetchable photo from the entry leaves nothing pending, so the status returns
    // to synced.
    data.entries.first().attachments = {here};
    save(data);
    await(controller->syncNow());
    EXPECT_EQ(controller->status(), Status::synced);
    EXPECT_EQ(controller->statusText(), "✓ Synced");
}

// Keeps the session, but cannot remove it (a credential store that refuses).
struct StickySessionStorage final : MemorySessionStorage {
    // The `co_return` makes this a coroutine, so the throw is stored in the task and raised when
    // the caller awaits it, not when it calls.
    QCoro::Task<void> removePersistedSession() override
    {
        throw FileSystemError("The credential store refused to remove the session.");
        co_return;
    }
};

TEST_F(SyncControllerTest, ADeletedAccountEndsItsSessionHereEvenWhenTheSignOutStumbles)
{
    StickySessionStorage storage;
    auto keeping = newClient(&storage);
    // Never attached to a store; deleting the account needs only the client and its session.
    VarnSyncController owner(*keeping, VarnSyncController::Options{.watchConnectivity = false});
    const QString email = freshEmail("deleted");
    createAccount(*keeping, email);
    ASSERT_TRUE(owner.signedIn());

    await(owner.deleteAccount());
    EXPECT_FALSE(owner.signedIn());
    EXPECT_EQ(owner.status(), Status::localOnly);
    try {
        await(keeping->auth().signInWithPassword(email, password));
        ADD_FAILURE() << "the account still exists";
    } catch (const AuthError& error) {
        // Signing in again is refused with invalid credentials, which shows the account itself was
        // removed and not just signed out.
        EXPECT_EQ(error.errorCode(), QString("invalid_credentials"));
    }
}

TEST_F(SyncControllerTest, OfflineTheAccountStaysButSigningOutEndsTheSessionHere)
{
    MemorySessionStorage storage;
    createAccount(*newClient(&storage), freshEmail("offline-end"));
    ASSERT_TRUE(storage.session);
    // The same kept session, on a device that cannot reach the service.
    SupabaseClient offline({.url = "http://127.0.0.1:9", .anonKey = server().anonKey}, {.sessionStorage = &storage});
    await(offline.initialize());
    VarnSyncController owner(offline, VarnSyncController::Options{.watchConnectivity = false});
    ASSERT_TRUE(owner.signedIn());

    // A failed delete leaves both the signed-in state and the stored session in place, while
    // signing out afterwards still clears them locally.
    EXPECT_THROW(await(owner.deleteAccount()), NetworkError);
    EXPECT_TRUE(owner.signedIn());
    EXPECT_TRUE(storage.session);

    await(owner.signOut());
    EXPECT_FALSE(owner.signedIn());
    EXPECT_FALSE(storage.session);
    EXPECT_EQ(owner.status(), Status::localOnly);
}

} // namespace
