#pragma once

#include "sync/session_storage.h"

#include <QString>

namespace varn {

class SecretStore;
class VarnSessionPreference;

// Where the auth client keeps its session: in `secrets` under `sessionKey`,
// and only while the user chose to stay logged in. Every session operation
// asks the choice first; with it off, a stored session is removed instead of
// read or written, so nothing outlives the run. The verifier of a PKCE flow
// waiting for its code is kept under `sessionKey` + "-code-verifier" whatever
// the choice, since the flow may end in another run.
//
// Older builds kept the session as plain text in preferences.json, under the
// same key; `initialize` moves it into `secrets` (or drops it when the choice
// is off) and removes it from the file.
class VarnSessionLocalStorage final : public SessionStorage {
public:
    static constexpr const char* codeVerifierSuffix = "-code-verifier";

    // `secrets` and `preference` must outlive this storage.
    VarnSessionLocalStorage(SecretStore& secrets, VarnSessionPreference& preference, QString sessionKey);

    const QString& sessionKey() const { return sessionKey_; }
    QString codeVerifierKey() const { return sessionKey_ + QLatin1String(codeVerifierSuffix); }

    QCoro::Task<void> initialize() override;
    QCoro::Task<bool> hasAccessToken() override;
    QCoro::Task<std::optional<QString>> accessToken() override;
    QCoro::Task<void> persistSession(QString sessionText) override;
    QCoro::Task<void> removePersistedSession() override;

    QCoro::Task<std::optional<QString>> codeVerifier() override;
    QCoro::Task<void> persistCodeVerifier(QString verifier) override;
    QCoro::Task<void> removeCodeVerifier() override;

private:
    // The stored session when the user keeps it; otherwise none, and any
    // stored one is removed.
    QCoro::Task<std::optional<QString>> keptSession();

    SecretStore& secrets_;
    VarnSessionPreference& preference_;
    QString sessionKey_;
};

} // namespace varn
