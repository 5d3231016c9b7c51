#pragma once

#include "sync/session_storage.h"

#include <optional>

namespace varn::test {

// Keeps what the client stores in plain members, so a test can look at it,
// hand it to a second client (a restart) or plant something else in it.
class MemorySessionStorage : public SessionStorage {
public:
    std::optional<QString> session;
    std::optional<QString> verifier;
    int initializeCalls = 0;

    QCoro::Task<void> initialize() override
    {
        ++initializeCalls;
        co_return;
    }
    QCoro::Task<bool> hasAccessToken() override { co_return session.has_value(); }
    QCoro::Task<std::optional<QString>> accessToken() override
    {
        const std::optional<QString> stored = session; // copied: GCC 12 moves from a member named in co_return
        co_return stored;
    }
    QCoro::Task<void> persistSession(QString sessionText) override
    {
        session = std::move(sessionText);
        co_return;
    }
    QCoro::Task<void> removePersistedSession() override
    {
        session.reset();
        co_return;
    }
    QCoro::Task<std::optional<QString>> codeVerifier() override
    {
        const std::optional<QString> stored = verifier; // copied: GCC 12 moves from a member named in co_return
        co_return stored;
    }
    QCoro::Task<void> persistCodeVerifier(QString value) override
    {
        verifier = std::move(value);
        co_return;
    }
    QCoro::Task<void> removeCodeVerifier() override
    {
        verifier.reset();
        co_return;
    }
};

} // namespace varn::test
