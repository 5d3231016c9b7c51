#pragma once

#include "fake_debounce.h"
#include "server_fixture.h"
#include "stored_integer.h"

#include "data/repositories/sqlite_kelp_store.h"
#include "sync/supabase_sync_backend.h"
#include "sync/sync_document_codec.h"
#include "sync/varn_sync_controller.h"
#include "ui/kelp_app_state.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace varn::test {

// Opens the store and keeps a pointer to it for the test's own look into the database.
inline QCoro::Task<std::unique_ptr<SqliteKelpStore>> openKept(QString directory, Clock::Source clock,
                                                              SqliteKelpStore** kept)
{
    std::unique_ptr<SqliteKelpStore> store = co_await SqliteKelpStore::open(directory, clock);
    *kept = store.get();
    co_return store;
}

// One installation as the application runs it: its own data folder, the real
// root state, sync controller, engine and photo mirror, and its own client.
// Only the debounce timer is the test's, so runs start when the test says.
struct AppDevice {
    static constexpr int timeoutMs = 60000;

    // In this order, so the root state goes first and detaches sync before
    // its store closes, and the client goes after the controller.
    QTemporaryDir folder;
    std::unique_ptr<SupabaseClient> client;
    FakeDebounce* debounce = nullptr;
    // The time zone the device is in, as far as sync is concerned (none: the
    // process's own); `moveTo` changes it.
    std::shared_ptr<QTimeZone> zone;
    SqliteKelpStore* store = nullptr;
    std::unique_ptr<VarnSyncController> sync;
    std::unique_ptr<KelpAppState> app;

    AppDevice(std::unique_ptr<SupabaseClient> backendClient, Clock::Source clock,
              std::optional<QTimeZone> inZone = std::nullopt)
        : client(std::move(backendClient)), zone(inZone ? std::make_shared<QTimeZone>(*inZone) : nullptr)
    {
        auto timer = std::make_unique<FakeDebounce>();
        debounce = timer.get();
        std::function<QTimeZone()> zoneSource;
        if (zone)
            zoneSource = [zone = zone] { return *zone; };
        sync = std::make_unique<VarnSyncController>(*client, SyncControllerOptions{.clock = clock,
                                                                                   .debounce = std::move(timer),
                                                                                   .watchConnectivity = false,
                                                                                   .zone = std::move(zoneSource)});
        const QString directory = folder.path();
        auto opener = [directory, clock, kept = &store] { return openKept(directory, clock, kept); };
        app = std::make_unique<KelpAppState>(opener, sync.get(), directory);
        app->start();
        EXPECT_TRUE(QTest::qWaitFor([this] { return app->loaded(); }, timeoutMs)) << app->loadFailure().toStdString();
    }

    QString root() const { return folder.path(); }
    const AppData& snapshot() const { return app->snapshot(); }
    void save(AppData data) { await(app->save(std::move(data))); }

    // A forced run (after any run under way), then the reload it asks for.
    // Returns the status it ended with.
    VarnSyncStatus syncAndReload()
    {
        sync->syncNow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !sync->running(); }, timeoutMs));
        await(app->reloadFromStore());
        return sync->status();
    }

    // Only for a device made with a zone.
    void moveTo(const QTimeZone& there) { *zone = there; }

    // One integer of the database (the column "v").
    std::int64_t integer(const std::string& sql) { return storedInteger(store->database(), sql); }

    // Quiet: a run from here sends nothing and receives nothing. Its pull
    // finds no change after this device's cursor, before the run and after
    // it (a row it had sent would be one), the cursor stays, the outbox stays
    // empty and the notebook the same.
    void expectQuietRun()
    {
        const std::int64_t cursor = integer("SELECT pull_cursor AS v FROM sync_state");
        SupabaseSyncBackend backend(client->rest());
        EXPECT_TRUE(await(backend.pull(cursor)).empty()) << "changes wait for this device";
        const auto before = entities();
        EXPECT_EQ(syncAndReload(), VarnSyncStatus::synced);
        EXPECT_TRUE(await(backend.pull(cursor)).empty()) << "the run sent changes";
        EXPECT_EQ(integer("SELECT pull_cursor AS v FROM sync_state"), cursor);
        EXPECT_EQ(integer("SELECT count(*) AS v FROM sync_outbox"), 0);
        EXPECT_EQ(entities(), before);
    }

    // The notebook as sync sees it: every entity's key and fingerprint.
    std::map<QString, std::string> entities() const
    {
        std::map<QString, std::string> result;
        for (const SyncEntity& entity : SyncDocumentCodec::encode(snapshot()))
            result.emplace(SyncDocumentCodec::key(entity), SyncDocumentCodec::fingerprint(entity));
        return result;
    }
};

} // namespace varn::test
