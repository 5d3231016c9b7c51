#include "kelp_app.h"

#include "runtime_paths.h"
#include "sqlite_kelp_store.h"

namespace varn {

std::unique_ptr<KelpAppState> createKelpApp(RootSyncController* sync)
{
    const QString directory = VarnRuntimePaths::appSupportDirectory();
    // A plain lambda returning the task: GCC 12 miscompiles captures of coroutine lambdas.
    auto openStore = [directory] { return SqliteKelpStore::open(directory); };
    return std::make_unique<KelpAppState>(openStore, sync, directory);
}

} // namespace varn
