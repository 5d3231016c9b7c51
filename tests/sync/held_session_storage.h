#pragma once

#include "sync/session_storage.h"

#include <coroutine>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace varn::test {

// Keeps what the client stores in plain members, like MemorySessionStorage,
// but stops once at the operation named in `holdAt` until the test calls
// `release()`, so the test can act while the client waits for its storage,
// and fails the operation named in `failAt` once.
class HeldSessionStorage final : public SessionStorage {
public:
    std::optional<QString> session;
    std::optional<QString> verifier;
    // "initialize", "persistSession", ... (empty: nowhere).
    QString holdAt;
    QString failAt;
    // The message of that failure.
    std::string failure = "the storage failed";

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
        const std::optional<QString> stored = session; // copied: GCC 12 moves from a member named in co_return
        co_return stored;
    }
    QCoro::Task<void> persistSession(QString sessionText) override
    {
        co_await stop("persistSession");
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
        const std::optional<QString> stored = verifier; // copied: GCC 12 moves from a member named in co_return
        co_return stored;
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
        std::optional<std::string> failure;

        bool await_ready() const noexcept { return !held; }
        void await_suspend(std::coroutine_handle<> handle) { storage->waiting_.push_back(handle); }
        void await_resume() const
        {
            if (failure)
                throw std::runtime_error(*failure);
        }
    };

    Stop stop(const char* operation)
    {
        const bool held = holdAt == QLatin1String(operation);
        if (held)
            holdAt.clear();
        std::optional<std::string> failing;
        if (failAt == QLatin1String(operation)) {
            failAt.clear();
            failing = failure;
        }
        return Stop{this, held, std::move(failing)};
    }

    std::vector<std::coroutine_handle<>> waiting_;
};

} // namespace varn::test
