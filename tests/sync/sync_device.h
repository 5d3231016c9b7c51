#pragma once

#include "data/repositories/sqlite_kelp_store.h"
#include "stored_integer.h"
#include "sync/device_identity_store.h"
#include "sync/supabase_client.h"
#include "sync/supabase_sync_backend.h"
#include "sync/sync_engine.h"

#include "../unit/await_task.h"

#include <QTemporaryDir>

#include <memory>

namespace varn::test {

// A clock the test moves by hand.
struct ManualClock {
    Instant now = Instant::local(2025, 3, 5, 9, 0);

    Clock::Source source()
    {
        return [this] { return now; };
    }
    void advanceSeconds(std::int64_t seconds)
    {
        now = Instant::fromMicrosSinceEpoch(now.microsSinceEpoch() + seconds * 1'000'000);
    }
};

// One installation: its own notebook folder and database, its own backend
// client and its sync engine. The sync benchmark uses it too.
struct SyncDevice {
    QTemporaryDir folder;
    std::unique_ptr<SqliteKelpStore> store;
    std::unique_ptr<SupabaseClient> client;
    std::unique_ptr<SupabaseSyncBackend> backend;
    std::unique_ptr<SyncEngine> engine;
    QString deviceId;

    SyncDevice(std::unique_ptr<SupabaseClient> backendClient, Clock::Source clock) : client(std::move(backendClient))
    {
        store = await(SqliteKelpStore::open(folder.path(), clock));
        backend = std::make_unique<SupabaseSyncBackend>(client->rest());
        DeviceIdentityStore identity(store->database(), clock);
        deviceId = await(identity.getOrCreate());
        engine = std::make_unique<SyncEngine>(store->database(), *backend, deviceId, clock);
    }

    // What the user does: the snapshot is written, then captured.
    void save(const AppData& data)
    {
        await(store->write(data));
        await(engine->captureLocal(data));
    }
    AppData read() { return await(store->read()); }
    void sync(bool force = false) { await(engine->syncNow(force)); }

    // One integer of the database.
    std::int64_t integer(const std::string& sql) { return storedInteger(store->database(), sql); }
    std::vector<std::string> texts(const std::string& sql)
    {
        auto querying = store->database().run([sql](SqlConnection& connection) {
            std::vector<std::string> values;
            connection.query(sql, {}, [&](const SqlRow& row) { values.push_back(row.text("v")); });
            return values;
        });
        return await(querying);
    }
};

} // namespace varn::test
