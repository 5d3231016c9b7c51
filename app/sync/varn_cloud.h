#pragma once

#include "sync/supabase_client.h"
#include "sync/varn_session_preference.h"
#include "sync/varn_sync_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace varn {

class KeychainSecretStore;
class SecretStore;
class VarnSessionLocalStorage;

struct VarnCloudOptions {
    // Where preferences.json lives (the "Keep me logged in" choice); empty:
    // the application-support directory.
    QString preferencesDirectory;
    // Where the session is kept; null: the operating system's credential
    // store. It must outlive the cloud.
    SecretStore* secrets = nullptr;
};

// The process's one backend client and the sync controller over it. It is
// made before the root state and outlives it, so a run under way never
// outlives the client it talks through.
//
// The session is kept in the credential store while the user chooses to stay
// logged in (`sessionPreference()`). A build or environment that names no
// backend project leaves the client unconfigured and the notebook
// local-only; the credential store is then never touched.
class VarnCloud : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool sessionKeptInMemoryOnly READ sessionKeptInMemoryOnly NOTIFY sessionKeptInMemoryOnlyChanged)

public:
    // The client's session storage is the cloud's own: any given in
    // `clientOptions` is replaced.
    explicit VarnCloud(SupabaseSettings settings = SupabaseSettings::fromEnvironment(),
                       SupabaseClientOptions clientOptions = {}, SyncControllerOptions syncOptions = {},
                       VarnCloudOptions cloudOptions = {}, QObject* parent = nullptr);
    ~VarnCloud() override;

    // Restores a kept session, then ends it unless the user chose to stay
    // logged in.
    QCoro::Task<void> initialize();

    SupabaseClient& client() { return client_; }
    VarnSyncController& sync() { return sync_; }
    VarnSessionPreference& sessionPreference() { return preference_; }

    // Whether no credential store could be reached, so that a session lives
    // only until Varn quits, whatever the user chose.
    bool sessionKeptInMemoryOnly() const;

signals:
    void sessionKeptInMemoryOnlyChanged();

private:
    VarnSessionPreference preference_;
    std::unique_ptr<KeychainSecretStore> keychain_;
    std::unique_ptr<VarnSessionLocalStorage> sessionStorage_;
    SupabaseClient client_;
    VarnSyncController sync_;
};

} // namespace varn
