#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace varn {

// Where the auth client keeps its session between runs, as one text in the
// client's own format, and the PKCE verifier of a flow that still waits for
// its code. The application supplies the implementation (it decides whether
// and where anything is kept); the client never looks inside the store.
class SessionStorage {
public:
    virtual ~SessionStorage() = default;

    virtual QCoro::Task<void> initialize() = 0;
    virtual QCoro::Task<bool> hasAccessToken() = 0;
    // The stored session text, or none.
    virtual QCoro::Task<std::optional<QString>> accessToken() = 0;
    virtual QCoro::Task<void> persistSession(QString sessionText) = 0;
    virtual QCoro::Task<void> removePersistedSession() = 0;

    virtual QCoro::Task<std::optional<QString>> codeVerifier() = 0;
    virtual QCoro::Task<void> persistCodeVerifier(QString verifier) = 0;
    virtual QCoro::Task<void> removeCodeVerifier() = 0;
};

} // namespace varn
