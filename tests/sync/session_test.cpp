// Keeping, restoring and refreshing the session against the local server.
#include "server_fixture.h"

#include "sync/supabase_sync_backend.h"

#include <QEventLoop>
#include <QTimer>

using namespace varn;
using namespace varn::test;

namespace {

// A clock the test sets; it starts at the real time, as the server's does.
struct TestClock {
    // Shared, so every copy of source() handed to a client sees later set() calls.
    std::shared_ptr<Instant> now = std::make_shared<Instant>(Clock::systemNow());
    Clock::Source source() const
    {
        return [now = now] { return *now; };
    }
    // Moves the test's clock to a whole Unix second; only the client reads it, not the server.
    void set(std::int64_t unixSeconds) const { *now = Instant::fromMicrosSinceEpoch(unixSeconds * 1'000'000); }
};

class SessionTest : public ServerTest {
protected:
    // Started once for the suite, with tokens that live 600 s.
    static void SetUpTestSuite() { startServer({"--jwt-expiry", "600"}); }

    static std::int64_t due(const AuthSession& session)
    {
        // Inside the refresh margin: one minute (600 s tokens) before expiry.
        return session.expiresAt - 30;
    }

    // Sends a refresh straight to the service, bypassing the client. The tests use it to spend a
    // refresh token as someone else would.
    static RawResponse refreshRaw(const QString& refreshToken)
    {
        return rawRequest("POST", server().url + "/auth/v1/token?grant_type=refresh_token",
                          {{"apikey", server().anonKey.toUtf8()}, {"Content-Type", "application/json"}},
                          QByteArray::fromStdString(Json{{"refresh_token", refreshToken.toStdString()}}.dump()));
    }
};

TEST_F(SessionTest, StoredSessionIsRestoredByTheNextRun)
{
    MemorySessionStorage storage;
    QString userId;
    {
        // The first client is destroyed at the end of the block, and the session it stored in the
        // shared storage is what the next client restores.
        auto first = newClient(&storage);
        userId = createAccount(*first, freshEmail("restore")).user.id;
    }

    const std::optional<QString> stored = storage.session;

    auto next = newClient(&storage);
    AuthEvents seen(next->auth());
    await(next->initialize());

    // The client calls the storage's initialize exactly once when started.
    EXPECT_EQ(storage.initializeCalls, 1);
    EXPECT_EQ(storage.session, stored) << "restoring the session took it from the storage";
    ASSERT_TRUE(next->auth().currentUser());
    EXPECT_EQ(next->auth().currentUser()->id, userId);
    // Restoring raises exactly one initialSession event, and that event carries the session.
    EXPECT_EQ(seen.events, std::vector{AuthChangeEvent::initialSession});
    EXPECT_EQ(seen.withSession, std::vector{true});
    // The restored token is good for requests.
    EXPECT_EQ(await(next->auth().getUser()).id, userId);
}

TEST_F(SessionTest, StoredTextThatIsNoSessionIsRemovedAtStart)
{
    // Invalid JSON, an empty object, and an object with tokens but no other session fields. Each
    // is removed and reported as no session.
    for (const char* text : {"not json", "{}", R"({"access_token":"a","refresh_token":"r"})"}) {
        SCOPED_TRACE(text);
        MemorySessionStorage storage;
        storage.session = QString::fromLatin1(text);
        auto client = newClient(&storage);
        AuthEvents seen(client->auth());
        await(client->initialize());
        EXPECT_FALSE(client->auth().currentSession());
        EXPECT_FALSE(storage.session);
        EXPECT_EQ(seen.withSession, std::vector{false});
    }
}

TEST_F(SessionTest, TokenNearExpiryIsRefreshedOnceBeforeConcurrentRequests)
{
    const TestClock clock;
    MemorySessionStorage storage;
    auto client = newClient(&storage, clock.source());
    const AuthSession first = createAccount(*client, freshEmail("refresh"));
    AuthEvents seen(client->auth());
    SupabaseSyncBackend backend(client->rest());

    // Puts the client's clock inside the refresh margin, so the next request must refresh first.
    clock.set(due(first));
    // Both requests need the refresh; the second waits for the first's.
    auto one = backend.pull(0);
    auto two = backend.pull(0);
    EXPECT_TRUE(await(one).empty());
    EXPECT_TRUE(await(two).empty());

    // One tokenRefreshed event for the two pulls shows the refresh ran once.
    EXPECT_EQ(seen.events, std::vector{AuthChangeEvent::tokenRefreshed});
    const AuthSession refreshed = *client->auth().currentSession();
    EXPECT_NE(refreshed.accessToken, first.accessToken);
    EXPECT_NE(refreshed.refreshToken, first.refreshToken);
    // The storage holds the new refresh token, so a restart would continue from the refreshed
    // session.
    EXPECT_EQ(AuthSession::fromJson(parseJson(storage.session->toStdString()), 0).refreshToken, refreshed.refreshToken);
    // Refresh tokens are single-use: the first one is spent.
    EXPECT_EQ(refreshRaw(first.refreshToken).json()["error_code"], "refresh_token_already_used");
}

TEST_F(SessionTest, TimerRefreshesBeforeExpiry)
{
    const TestClock clock;
    // No storage is given, and the client gets the test clock.
    auto client = newClient(nullptr, clock.source(), true);
    const AuthSession first = createAccount(*client, freshEmail("timer"));

    QEventLoop loop;
    std::vector<AuthChangeEvent> seen;
    QObject::connect(&client->auth(), &SupabaseAuth::authStateChanged, &loop,
                     [&](AuthChangeEvent event, const std::optional<AuthSession>&) {
                         // Moving the clock back to real time makes the token no longer due, so
                         // the timer does not refresh again before the loop ends.
                         seen.push_back(event);
                         clock.set(Clock::systemNow().microsSinceEpoch() / 1'000'000); // no longer due
                         loop.quit();
                     });
    // A 20 s guard: if no event comes, the loop ends anyway and the check below fails.
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
    clock.set(due(first));
    client->auth().startAutoRefresh(); // reschedules for the moved clock: due now
    loop.exec();

    EXPECT_EQ(seen, std::vector{AuthChangeEvent::tokenRefreshed});
    EXPECT_NE(client->auth().currentSession()->refreshToken, first.refreshToken);
}

TEST_F(SessionTest, ExpiredAccessTokenIsRefusedUntilRefreshed)
{
    // The client's clock is never moved, so it sees no reason to refresh.
    const TestClock clock; // the client believes its token is fresh
    auto client = newClient(nullptr, clock.source());
    createAccount(*client, freshEmail("expired"));
    SupabaseSyncBackend backend(client->rest());

    // The server moves 601 s ahead, one second past the 600 s token lifetime.
    advanceServerClock(601);
    try {
        await(backend.pull(0));
        ADD_FAILURE() << "an expired token was accepted";
    } catch (const PostgrestError& error) {
        // The refusal comes from the REST call as a 401 and does not end the session; the explicit
        // refresh below then works.
        EXPECT_EQ(error.status(), 401);
    }
    await(client->auth().refreshSession());
    EXPECT_TRUE(await(backend.pull(0)).empty());
}

TEST_F(SessionTest, RefusedRefreshEndsTheSession)
{
    MemorySessionStorage storage;
    auto client = newClient(&storage);
    const AuthSession first = createAccount(*client, freshEmail("stolen"));
    AuthEvents seen(client->auth());
    // Someone else used the refresh token first.
    ASSERT_EQ(refreshRaw(first.refreshToken).status, 200);

    try {
        await(client->auth().refreshSession());
        ADD_FAILURE() << "refreshed";
    } catch (const NetworkError& error) {
        ADD_FAILURE() << error.what();
    } catch (const AuthError& error) {
        EXPECT_EQ(error.status(), 400);
        EXPECT_EQ(error.errorCode(), QString("refresh_token_already_used"));
    }
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_FALSE(storage.session);
    // The refusal clears both the session and the storage, and raises signedOut.
    EXPECT_EQ(seen.events, std::vector{AuthChangeEvent::signedOut});
}

TEST_F(SessionTest, ARefreshTheServiceRateLimitsKeepsTheSession)
{
    MemorySessionStorage storage;
    auto client = newClient(&storage);
    const AuthSession session = createAccount(*client, freshEmail("rate-limited"));
    AuthEvents seen(client->auth());
    // Another client at this address spends the refresh budget.
    QString spender = createAccount(*newClient(), freshEmail("spender")).refreshToken;
    int status = 200;
    for (int attempt = 0; attempt < 100 && status == 200; ++attempt) {
        const RawResponse answer = refreshRaw(spender);
        status = answer.status;
        spender = QString::fromStdString(answer.json().value("refresh_token", ""));
    }
    ASSERT_EQ(status, 429);

    // The client's refresh meets the same 429 rate limit.
    expectAuthFailure(discard(client->auth().refreshSession()), 429, "over_request_rate_limit");
    ASSERT_TRUE(client->auth().currentSession());
    // The session keeps its old refresh token: a rate limit does not count as a refusal.
    EXPECT_EQ(client->auth().currentSession()->refreshToken, session.refreshToken);
    EXPECT_TRUE(storage.session);
    EXPECT_TRUE(seen.events.empty()) << "the session ended";

    advanceServerClock(300); // the budget is back, and the kept token still works
    EXPECT_NE(await(client->auth().refreshSession()).refreshToken, session.refreshToken);
    EXPECT_EQ(seen.events, std::vector{AuthChangeEvent::tokenRefreshed});
}

class OfflineSessionTest : public ServerTest {
protected:
    // This suite starts its own server with default options, because the test stops it.
    static void SetUpTestSuite() { startServer(); }
};

TEST_F(OfflineSessionTest, StoppedServerIsANetworkErrorAndTheSessionStays)
{
    const TestClock clock;
    MemorySessionStorage storage;
    auto client = newClient(&storage, clock.source());
    const AuthSession session = createAccount(*client, freshEmail("offline"));
    SupabaseSyncBackend backend(client->rest());
    // Every operation after this point finds the service gone.
    server().stop();

    const struct {
        const char* what;
        std::function<QCoro::Task<void>()> operation;
    } cases[] = {
        {"pull", [&] { return discard(backend.pull(0)); }},
        {"push", [&] { return discard(backend.push({.entityType = "brain_node", .entityId = "b1"}, "device")); }},
        {"download", [&] { return discard(client->storage().download("varn-attachments", "u/a/f.jpg")); }},
        {"invoke", [&] { return discard(client->functions().invoke("delete-account")); }},
        {"refresh before a pull",
         [&] {
             // Moves the clock inside the margin, so the pull first tries a refresh, and that
             // refresh is what fails.
             clock.set(session.expiresAt - 30);
             return discard(backend.pull(0));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            await(c.operation());
            ADD_FAILURE() << "succeeded";
        } catch (const NetworkError& error) {
            // Not an Auth failure: being offline must not read as a bad session.
            EXPECT_EQ(dynamic_cast<const AuthError*>(&error), nullptr) << error.kind();
        }
    }
    // After all five failures the session and the stored copy are unchanged.
    EXPECT_EQ(client->auth().currentSession()->refreshToken, session.refreshToken);
    EXPECT_TRUE(storage.session);

    try {
        await(client->auth().signInWithPassword("someone@varn.test", password));
        ADD_FAILURE() << "signed in";
    } catch (const AuthNetworkError& error) {
        // A sign-in that cannot reach the service fails with no HTTP status.
        EXPECT_EQ(error.status(), std::nullopt);
    }
}

} // namespace
