#include "ui/kelp_app.h"

#include "data/files/runtime_paths.h"
#include "data/repositories/sqlite_kelp_store.h"

#include <exception>

namespace varn {

namespace {

// The store opening that fails with why the notebook's folder is unknown.
QCoro::Task<std::unique_ptr<SqliteKelpStore>> failedOpening(std::exception_ptr failure)
{
    std::rethrow_exception(failure);
    co_return std::unique_ptr<SqliteKelpStore>();
}

} // namespace

std::unique_ptr<KelpAppState> createKelpApp(RootSyncController* sync)
{
    return createKelpApp(sync, &VarnRuntimePaths::appSupportDirectory);
}

std::unique_ptr<KelpAppState> createKelpApp(RootSyncController* sync, const std::function<QString()>& directory)
{
    QString folder;
    std::exception_ptr failure;
    try {
        folder = directory();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A plain lambda returning the task: GCC 12 miscompiles captures of coroutine lambdas.
        auto failOpening = [failure] { return failedOpening(failure); };
        return std::make_unique<KelpAppState>(failOpening, sync, QString());
    }
    auto openStore = [folder] { return SqliteKelpStore::open(folder); };
    return std::make_unique<KelpAppState>(openStore, sync, folder);
}

} // namespace varn
