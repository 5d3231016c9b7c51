#pragma once

#include "session_storage.h"

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace varn::test {

// Keeps what the client stores in plain members, like MemorySessionStorage,
// but stops once at the operation named in `holdAt` until the test calls
// `release()`, so the test can act while the client waits for its storage.
class HeldSessionStorage final : public SessionStorage {
public:
    std::optional<QString> session;
    std::optional<QString> verifier;
    // "initialize", "persistSession", ... (empty: nowhere).
    QString holdAt;
    // Makes the next persistSession fail with this message once.
    std::optional<std::string> persistFailure;

    // Whether an operation waits for `release()`.
    bool holding() const { return !waiting_.empty(); }
    void release()
    {
        const std::vector<std::coroutine_handle<>> waiting = std::move(waiting_);
        waiting_.clear();
        for (const std::coroutine_handle<> handle : waiting)
            handle.resume();
    }

    QCoro::Task<void> initialize() override { co_await stop("initialize"); }
    QCoro::Task<bool> hasAccessToken() override
    {
        co_await stop("hasAccessToken");
        co_return session.has_value();
    }
    QCoro::Task<std::optional<QString>> accessToken() override
    {
        co_await stop("accessToken");
        co_return session;
    }
    QCoro::Task<void> persistSession(QString sessionText) override
    {
        co_await stop("persistSession");
        if (persistFailure) {
            const std::string message = *persistFailure;
            persistFailure.reset();
            throw std::runtime_error(message);
        }
        session = std::move(sessionText);
    }
    QCoro::Task<void> removePersistedSession() override
    {
        co_await stop("removePersistedSession");
        session.reset();
    }
    QCoro::Task<std::optional<QString>> codeVerifier() override
    {
        co_await stop("codeVerifier");
        co_return verifier;
    }
    QCoro::Task<void> persistCodeVerifier(QString value) override
    {
        co_await stop("persistCodeVerifier");
        verifier = std::move(value);
    }
    QCoro::Task<void> removeCodeVerifier() override
    {
        co_await stop("removeCodeVerifier");
        verifier.reset();
    }

private:
    struct Stop {
        HeldSessionStorage* storage;
        bool held;

        bool await_ready() const noexcept { return !held; }
        void await_suspend(std::coroutine_handle<> handle) { storage->waiting_.push_back(handle); }
        void await_resume() const noexcept {}
    };

    Stop stop(const char* operation)
    {
        const bool held = holdAt == QLatin1String(operation);
        if (held)
            holdAt.clear();
        return Stop{this, held};
    }

    std::vector<std::coroutine_handle<>> waiting_;
};

} // namespace varn::test
