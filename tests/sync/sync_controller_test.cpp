// The sync controller: when it syncs, what it tells the user, and whose
// bookkeeping it keeps, against the local server.
#include "fake_debounce.h"
#include "server_fixture.h"
#include "sync_device.h"

#include "storage_errors.h"
#include "varn_sync_controller.h"

#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

constexpr int timeoutMs = 20000;
using Status = VarnSyncStatus;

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
    std::unique_ptr<SqliteKelpStore> store = await(SqliteKelpStore::open(folder.path()));
    std::unique_ptr<SupabaseClient> client = newClient();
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

    void save(const AppData& data)
    {
        await(store->write(data));
        await(controller->captureLocal(data, std::nullopt));
    }

    // Waits until no run is under way and the status is `expected`.
    void settlesAt(Status expected)
    {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !controller->running() && controller->status() == expected; }, timeoutMs))
            << "status " << int(controller->status());
    }

    // The notes the account holds, as another device sees them.
    QList<StickyNote> remoteNotes(const QString& email)
    {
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
    reloads = 0;

    for (const char* text : {"one", "two", "three"})
        save(withNote(text));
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

    controller->syncNow(false);
    EXPECT_TRUE(controller->running());
    controller->syncNow(false);
    // A request made during a run is done only when its follow-up is.
    await(controller->syncNow(true));
    EXPECT_FALSE(controller->running());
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
        server().failNext(c.httpStatus, 1, "/rest/v1/rpc");
        await(controller->syncNow());
        EXPECT_EQ(controller->status(), c.expected) << c.httpStatus;
        EXPECT_EQ(controller->statusText(), c.text);
    }
    EXPECT_EQ(outboxAttempts(), 1);
    await(controller->syncNow());
    EXPECT_EQ(controller->status(), Status::synced);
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

    await(controller->signOut());
    EXPECT_EQ(controller->status(), Status::localOnly);
    const QString second = freshEmail("second-account");
    createAccount(*client, second);
    settlesAt(Status::synced);
    EXPECT_EQ(remoteNotes(second), withNote("shared notebook").notes);
    EXPECT_EQ(controller->email(), second);
}

// Keeps the session, but cannot remove it (a credential store that refuses).
struct StickySessionStorage final : MemorySessionStorage {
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

    EXPECT_THROW(await(owner.deleteAccount()), NetworkError);
    EXPECT_TRUE(owner.signedIn());
    EXPECT_TRUE(storage.session);

    await(owner.signOut());
    EXPECT_FALSE(owner.signedIn());
    EXPECT_FALSE(storage.session);
    EXPECT_EQ(owner.status(), Status::localOnly);
}

} // namespace
