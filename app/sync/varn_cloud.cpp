#include "varn_cloud.h"

namespace varn {

namespace {

SyncControllerOptions forClient(const SupabaseClient& client, SyncControllerOptions options)
{
    // Without a backend project nothing will ever sync: loading the
    // platform's connectivity plugin would only slow the start.
    options.watchConnectivity = options.watchConnectivity && client.isConfigured();
    return options;
}

} // namespace

VarnCloud::VarnCloud(SupabaseSettings settings, SupabaseClientOptions clientOptions, SyncControllerOptions syncOptions)
    : client_(std::move(settings), clientOptions), sync_(client_, forClient(client_, std::move(syncOptions)))
{
}

QCoro::Task<void> VarnCloud::initialize() { return client_.initialize(); }

} // namespace varn
