#pragma once

#include "fake_debounce.h"
#include "server_fixture.h"

#include "kelp_app_state.h"
#include "sqlite_kelp_store.h"
#include "sync_document_codec.h"
#include "varn_sync_controller.h"

#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

namespace varn::test {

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
    std::unique_ptr<VarnSyncController> sync;
    std::unique_ptr<KelpAppState> app;

    AppDevice(std::unique_ptr<SupabaseClient> backendClient, Clock::Source clock) : client(std::move(backendClient))
    {
        auto timer = std::make_unique<FakeDebounce>();
        debounce = timer.get();
        sync = std::make_unique<VarnSyncController>(
            *client, SyncControllerOptions{.clock = clock, .debounce = std::move(timer), .watchConnectivity = false});
        const QString directory = folder.path();
        auto opener = [directory, clock] { return SqliteKelpStore::open(directory, clock); };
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
