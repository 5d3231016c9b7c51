#pragma once

#include "model/app_models.h"

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>

namespace varn {

class SqliteKelpStore;

// What the root state needs from the sync controller: it is attached to the
// open store, told about every saved snapshot, asked to sync when the
// application comes back to the foreground, and reloads the snapshot through
// the callback after remote changes were merged. It is detached before the
// store closes.
class RootSyncController {
public:
    using ReloadCallback = std::function<QCoro::Task<void>()>;

    virtual ~RootSyncController() = default;
    virtual QCoro::Task<void> attach(SqliteKelpStore& store) = 0;
    // The store is about to close: nothing may touch it any more.
    virtual void detach() = 0;
    virtual void setReloadCallback(ReloadCallback callback) = 0;
    // `data` as it was written, when the store had seen `outsideWritesAtWrite`
    // sync merges (none: `data` is what is stored).
    virtual QCoro::Task<void> captureLocal(AppData data, std::optional<std::uint64_t> outsideWritesAtWrite) = 0;
    virtual QCoro::Task<void> syncNow(bool force) = 0;
    // Whether this notebook has been synced with an account: what changes
    // here reaches that account at its next sync, also after a sign-out.
    virtual bool linkedToAccount() const = 0;
};

} // namespace varn
