#pragma once

#include "app_models.h"

#include <QCoroTask>

#include <functional>

namespace varn {

class SqliteKelpStore;

// What the root state needs from the sync controller: it is attached to the
// open store, told about every saved snapshot, asked to sync when the
// application comes back to the foreground, and reloads the snapshot through
// the callback after remote changes were merged.
class RootSyncController {
public:
    using ReloadCallback = std::function<QCoro::Task<void>()>;

    virtual ~RootSyncController() = default;
    virtual QCoro::Task<void> attach(SqliteKelpStore& store) = 0;
    virtual void setReloadCallback(ReloadCallback callback) = 0;
    virtual QCoro::Task<void> captureLocal(AppData data) = 0;
    virtual QCoro::Task<void> syncNow(bool force) = 0;
};

// The backend client's set-up that the entry point awaits before the root is
// shown: the client with its persisted session, then the "Keep me logged in"
// preference enforced.
class BackendSetup {
public:
    virtual ~BackendSetup() = default;
    virtual QCoro::Task<void> initialize() = 0;
    virtual QCoro::Task<void> enforceSessionPreference() = 0;
};

} // namespace varn
