#include "sync/varn_cloud.h"

#include "data/files/runtime_paths.h"
#include "sync/keychain_secret_store.h"
#include "sync/varn_session_local_storage.h"

#include <QPointer>

namespace varn {

namespace {

SyncControllerOptions forClient(const SupabaseClient& client, SyncControllerOptions options)
{
    // Without a backend project nothing will ever sync: loading the
    // platform's connectivity plugin would only slow the start.
    options.watchConnectivity = options.watchConnectivity && client.isConfigured();
    return options;
}

QString preferencesDirectoryOf(const VarnCloudOptions& options)
{
    return options.preferencesDirectory.isEmpty() ? VarnRuntimePaths::appSupportDirectory()
                                                  : options.preferencesDirectory;
}

// Without a backend project there is no session to keep: no storage, so that
// the credential store is never asked.
std::unique_ptr<KeychainSecretStore> keychainFor(const SupabaseSettings& settings, const VarnCloudOptions& options)
{
    if (!settings.isConfigured() || options.secrets)
        return nullptr;
    return std::make_unique<KeychainSecretStore>();
}

std::unique_ptr<VarnSessionLocalStorage> storageFor(const SupabaseSettings& settings, SecretStore* secrets,
                                                    VarnSessionPreference& preference)
{
    if (!settings.isConfigured() || !secrets)
        return nullptr;
    return std::make_unique<VarnSessionLocalStorage>(*secrets, preference, settings.sessionStorageKey());
}

SupabaseClientOptions withStorage(SupabaseClientOptions options, SessionStorage* storage)
{
    options.sessionStorage = storage;
    return options;
}

} // namespace

VarnCloud::VarnCloud(SupabaseSettings settings, SupabaseClientOptions clientOptions, SyncControllerOptions syncOptions,
                     VarnCloudOptions cloudOptions, QObject* parent)
    : QObject(parent), preference_(preferencesDirectoryOf(cloudOptions)),
      keychain_(keychainFor(settings, cloudOptions)),
      sessionStorage_(storageFor(settings, keychain_ ? keychain_.get() : cloudOptions.secrets, preference_)),
      client_(std::move(settings), withStorage(std::move(clientOptions), sessionStorage_.get())),
      sync_(client_, forClient(client_, std::move(syncOptions)))
{
    if (keychain_)
        connect(keychain_.get(), &KeychainSecretStore::inMemoryOnlyChanged, this,
                &VarnCloud::sessionKeptInMemoryOnlyChanged);
}

// Here, where the storage's type is complete.
VarnCloud::~VarnCloud() = default;

QCoro::Task<void> VarnCloud::initialize()
{
    QPointer<VarnCloud> self(this);
    co_await client_.initialize();
    // Unconfigured, no session can exist and the preferences stay unread.
    if (!self || !client_.isConfigured())
        co_return;
    co_await preference_.enforce(client_.auth());
}

bool VarnCloud::sessionKeptInMemoryOnly() const { return keychain_ && keychain_->inMemoryOnly(); }

} // namespace varn
