#pragma once

#include "local_supabase.h"
#include "memory_session_storage.h"
#include "sync/backend_errors.h"
#include "sync/supabase_client.h"

#include "../unit/await_task.h"
#include "../unit/test_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace varn::test {

// Test suites that talk to a local server of their own. Each suite chooses
// the server's options in `SetUpTestSuite` (through `startServer`); its tests
// make their own accounts, so no test depends on another one's data.
class ServerTest : public ::testing::Test {
protected:
    static constexpr const char* password = "correct-horse-7";

    static void startServer(const QStringList& arguments = {});
    static void TearDownTestSuite();
    void SetUp() override;

    static LocalSupabase& server() { return *server_; }

    // A client of the suite's server; `clock` defaults to the system clock.
    std::unique_ptr<SupabaseClient> newClient(SessionStorage* storage = nullptr, Clock::Source clock = Clock::now,
                                              bool autoRefresh = false);
    // An address no other test of the run uses.
    static QString freshEmail(const char* name);
    // Signs up, reads the code from the server's mailbox and verifies it: the
    // client is then signed in.
    AuthSession createAccount(SupabaseClient& client, const QString& email);
    // Moves the server's clock forward.
    static void advanceServerClock(int seconds);

private:
    static inline std::unique_ptr<LocalSupabase> server_;
    static inline std::string startFailure_;
};

// Records the auth state changes a client reports.
struct AuthEvents {
    std::vector<AuthChangeEvent> events;
    std::vector<bool> withSession;

    explicit AuthEvents(SupabaseAuth& auth)
    {
        QObject::connect(&auth, &SupabaseAuth::authStateChanged, &auth,
                         [this](AuthChangeEvent event, const std::optional<AuthSession>& session) {
                             events.push_back(event);
                             withSession.push_back(session.has_value());
                         });
    }
};

// Fails the test unless `task` fails with an Auth error of that status and
// code (and not because the service was out of reach).
void expectAuthFailure(QCoro::Task<void> task, int status, const char* code);

template <typename T> QCoro::Task<void> discard(QCoro::Task<T> task) { co_await task; }

} // namespace varn::test
