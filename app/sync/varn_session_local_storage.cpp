#include "sync/varn_session_local_storage.h"

#include "data/files/preferences_store.h"
#include "sync/secret_store.h"
#include "sync/varn_session_preference.h"

#include <exception>
#include <string>
#include <utility>

namespace varn {

// No coroutine here touches a member after its first co_await: what it needs
// later is copied before, so the storage may go while the secrets are busy.

VarnSessionLocalStorage::VarnSessionLocalStorage(SecretStore& secrets, VarnSessionPreference& preference,
                                                 QString sessionKey)
    : secrets_(secrets), preference_(preference), sessionKey_(std::move(sessionKey))
{
}

QCoro::Task<void> VarnSessionLocalStorage::initialize()
{
    const bool keep = preference_.load();
    const QString directory = preference_.directory();
    const std::string key = sessionKey_.toStdString();
    PreferencesStore preferences = PreferencesStore::open(directory);
    const std::optional<QString> legacy = preferences.string(key);
    if (!legacy) {
        // Whatever else an older build left there is no session this one reads.
        preferences.remove(key);
        co_return;
    }
    std::exception_ptr failure;
    if (keep) {
        try {
            co_await secrets_.write(sessionKey_, *legacy);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The plain text goes even when the credential store refused it: better
    // signed out than a session readable on disk. Opened afresh, as the file
    // may have changed while the store worked.
    PreferencesStore::open(directory).remove(key);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<std::optional<QString>> VarnSessionLocalStorage::keptSession()
{
    if (!preference_.load()) {
        co_await secrets_.remove(sessionKey_);
        co_return std::nullopt;
    }
    co_return co_await secrets_.read(sessionKey_);
}

QCoro::Task<bool> VarnSessionLocalStorage::hasAccessToken()
{
    const std::optional<QString> session = co_await keptSession();
    co_return session.has_value();
}

QCoro::Task<std::optional<QString>> VarnSessionLocalStorage::accessToken() { return keptSession(); }

QCoro::Task<void> VarnSessionLocalStorage::persistSession(QString sessionText)
{
    if (preference_.load())
        co_await secrets_.write(sessionKey_, std::move(sessionText));
    else
        co_await secrets_.remove(sessionKey_);
}

QCoro::Task<void> VarnSessionLocalStorage::removePersistedSession() { return secrets_.remove(sessionKey_); }

QCoro::Task<std::optional<QString>> VarnSessionLocalStorage::codeVerifier() { return secrets_.read(codeVerifierKey()); }

QCoro::Task<void> VarnSessionLocalStorage::persistCodeVerifier(QString verifier)
{
    return secrets_.write(codeVerifierKey(), std::move(verifier));
}

QCoro::Task<void> VarnSessionLocalStorage::removeCodeVerifier() { return secrets_.remove(codeVerifierKey()); }

} // namespace varn
