#pragma once

#include "model/clock.h"
#include "sync/supabase_auth.h"
#include "sync/supabase_functions.h"
#include "sync/supabase_http.h"
#include "sync/supabase_rest.h"
#include "sync/supabase_settings.h"
#include "sync/supabase_storage.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace varn {

class SessionStorage;

struct SupabaseClientOptions {
    // Keeps the session between runs; null keeps it in memory only.
    SessionStorage* sessionStorage = nullptr;
    // "Now" for token expiry.
    Clock::Source clock = Clock::now;
    bool autoRefreshToken = true;
    // A request that has not finished after this long fails with NetworkError.
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    // The network access to use; null makes one owned by the client.
    QNetworkAccessManager* network = nullptr;
};

// The backend client: Auth, the database REST interface, Storage and Functions
// of one Supabase project, sharing one session. With settings that name no
// project, `isConfigured()` is false and every operation fails with
// SyncNotConfiguredError without sending anything.
class SupabaseClient : public QObject {
    Q_OBJECT

public:
    explicit SupabaseClient(SupabaseSettings settings, SupabaseClientOptions options = {}, QObject* parent = nullptr);
    ~SupabaseClient() override;

    const SupabaseSettings& settings() const { return http_->settings(); }
    bool isConfigured() const { return settings().isConfigured(); }

    // Restores the stored session; see SupabaseAuth::initialize.
    QCoro::Task<void> initialize() { return auth_->initialize(); }

    SupabaseAuth& auth() { return *auth_; }
    SupabaseRest& rest() { return *rest_; }
    SupabaseStorage& storage() { return *storage_; }
    SupabaseFunctions& functions() { return *functions_; }

private:
    QPointer<QNetworkAccessManager> network_;
    std::unique_ptr<SupabaseHttp> http_;
    std::unique_ptr<SupabaseAuth> auth_;
    std::unique_ptr<SupabaseRest> rest_;
    std::unique_ptr<SupabaseStorage> storage_;
    std::unique_ptr<SupabaseFunctions> functions_;
};

} // namespace varn
