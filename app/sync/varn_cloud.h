#pragma once

#include "supabase_client.h"
#include "varn_sync_controller.h"

#include <QCoroTask>

#include <memory>

namespace varn {

// The process's one backend client and the sync controller over it. It is
// made before the root state and outlives it, so a run under way never
// outlives the client it talks through.
//
// Until the sign-in arrives the session is kept in memory only; a build or
// environment that names no backend project leaves the client unconfigured,
// and the notebook stays local-only.
class VarnCloud {
public:
    explicit VarnCloud(SupabaseSettings settings = SupabaseSettings::fromEnvironment(),
                       SupabaseClientOptions clientOptions = {}, SyncControllerOptions syncOptions = {});

    // Restores a kept session before the root state starts.
    QCoro::Task<void> initialize();

    SupabaseClient& client() { return client_; }
    VarnSyncController& sync() { return sync_; }

private:
    SupabaseClient client_;
    VarnSyncController sync_;
};

} // namespace varn
