// A device whose clock is hours off the Auth service's, and a service that
// rate-limits token refreshes. Loopback only: a canned answer stands in for
// the service, and both clocks are fixed by the test.
#include "canned_http_server.h"
#include "memory_session_storage.h"
#include "sync/backend_errors.h"
#include "sync/supabase_auth.h"
#include "sync/supabase_http.h"

#include "../unit/await_task.h"
#include "../unit/test_printers.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QNetworkAccessManager>

#include <functional>
#include <memory>

using namespace varn;
using namespace varn::test;

namespace {

constexpr std::int64_t serviceNow = 1'714'564'800; // the service's clock: 2024-05-01 12:00 UTC
constexpr std::int64_t lifetime = 3600;
constexpr std::int64_t twoHours = 2 * 3600;
// A token is refreshed a minute before it expires.
constexpr std::chrono::milliseconds refreshDueIn{(lifetime - SupabaseAuth::refreshMarginSeconds) * 1000};

// The service's token answer: its "expires_at" is on the service's clock.
QByteArray tokenAnswer(const char* accessToken, const char* refreshToken)
{
    const Json answer{{"access_token", accessToken},   {"token_type", "bearer"},
                      {"expires_in", lifetime},        {"expires_at", serviceNow + lifetime},
                      {"refresh_token", refreshToken}, {"user", {{"id", "user-1"}}}};
    return QByteArray::fromStdString(encodeJson(answer));
}

// Runs the event loop until `done()` holds (or five seconds passed).
bool waitUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(5'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

class SkewedClockTest : public ::testing::Test {
protected:
    CannedHttpServer service;
    QNetworkAccessManager network;
    SupabaseHttp http{{.url = QStringLiteral("http://127.0.0.1:%1").arg(service.port()), .anonKey = "anon"},
                      &network,
                      std::chrono::seconds(5)};
    // The device's clock, in Unix seconds.
    std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(serviceNow);

    Clock::Source clock() const
    {
        return [now = now] { return Instant::fromMicrosSinceEpoch(*now * 1'000'000, true); };
    }

    // Signs in with the timed refresh on; the answer comes at the device's `*now`.
    std::unique_ptr<SupabaseAuth> signedIn(SessionStorage* storage = nullptr)
    {
        auto auth = std::make_unique<SupabaseAuth>(http, storage, clock(), true);
        service.answerWith(200, tokenAnswer("access-1", "refresh-1"));
        await(auth->signInWithPassword("someone@varn.test", "a password"));
        return auth;
    }
};

TEST_F(SkewedClockTest, TheTokenIsRefreshedOncePerLifetimeWhateverTheDeviceClockSays)
{
    const struct {
        const char* what;
        std::int64_t skew;
    } cases[] = {{"two hours ahead", twoHours}, {"two hours behind", -twoHours}, {"on time", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        *now = serviceNow + c.skew;
        const int requestsBefore = service.requests().size();
        const auto auth = signedIn();
        ASSERT_TRUE(auth->currentSession());
        EXPECT_EQ(auth->currentSession()->expiresAt, *now + lifetime);

        // Not due: requests use the token as it is, and the timer waits for
        // the end of its lifetime (ahead it fired at once and kept refreshing;
        // behind it fired two hours after the service stopped taking it).
        ASSERT_TRUE(auth->nextRefreshIn());
        // Within a minute: a timer this long may round to whole seconds.
        EXPECT_NEAR(auth->nextRefreshIn()->count(), refreshDueIn.count(), 60'000);
        EXPECT_EQ(await(auth->bearerToken()), "access-1");
        EXPECT_EQ(service.requests().size(), requestsBefore + 1);

        // Due a minute before the end of its lifetime: refreshed once, and the
        // new token again lives its whole lifetime from its arrival.
        *now += lifetime - 30;
        service.answerWith(200, tokenAnswer("access-2", "refresh-2"));
        EXPECT_EQ(await(auth->bearerToken()), "access-2");
        EXPECT_EQ(await(auth->bearerToken()), "access-2");
        EXPECT_EQ(service.requests().size(), requestsBefore + 2);
        EXPECT_EQ(auth->currentSession()->expiresAt, *now + lifetime);
    }
}

TEST_F(SkewedClockTest, AStoredSessionKeepsTheExpiryThisDeviceGaveIt)
{
    *now = serviceNow + twoHours;
    MemorySessionStorage storage;
    const std::int64_t expiresAt = signedIn(&storage)->currentSession()->expiresAt;
    service.answerWith(200, tokenAnswer("access-2", "refresh-2"));

    SupabaseAuth restored(http, &storage, clock(), true);
    await(restored.initialize());
    ASSERT_TRUE(restored.currentSession());
    EXPECT_EQ(restored.currentSession()->expiresAt, expiresAt);
    EXPECT_EQ(restored.currentSession()->accessToken, "access-1") << "restoring it refreshed it";
}

TEST_F(SkewedClockTest, ARateLimitedRefreshKeepsTheSessionAndIsTriedAgainLater)
{
    MemorySessionStorage storage;
    const auto auth = signedIn(&storage);
    const std::optional<QString> stored = storage.session;
    std::vector<AuthChangeEvent> events;
    QObject::connect(auth.get(), &SupabaseAuth::authStateChanged, auth.get(),
                     [&](AuthChangeEvent event, const std::optional<AuthSession>&) { events.push_back(event); });
    service.answerWith(429,
                       R"({"code":429,"error_code":"over_request_rate_limit","msg":"Request rate limit reached"})");
    *now += lifetime - 30;

    // Asked for by a request: the caller hears of the limit, the session stays.
    try {
        await(auth->refreshSession());
        ADD_FAILURE() << "refreshed";
    } catch (const AuthError& error) {
        EXPECT_EQ(error.status(), 429);
        EXPECT_EQ(error.errorCode(), QString("over_request_rate_limit"));
    }
    ASSERT_TRUE(auth->currentSession());
    EXPECT_EQ(auth->currentSession()->refreshToken, "refresh-1");

    // The timed refresh: rate-limited, it waits and tries again.
    const int requestsBefore = service.requests().size();
    auth->startAutoRefresh(); // due now
    ASSERT_TRUE(waitUntil([&] {
        return service.requests().size() > requestsBefore && auth->nextRefreshIn()
               && *auth->nextRefreshIn() > std::chrono::milliseconds(SupabaseAuth::refreshRetryMilliseconds / 2);
    })) << "no later refresh was scheduled";
    ASSERT_TRUE(auth->currentSession());
    EXPECT_EQ(auth->currentSession()->refreshToken, "refresh-1");
    EXPECT_EQ(storage.session, stored);
    EXPECT_TRUE(events.empty()) << "the session ended";

    // Once the service takes it again, the same refresh token works.
    service.answerWith(200, tokenAnswer("access-2", "refresh-2"));
    EXPECT_EQ(await(auth->refreshSession()).accessToken, "access-2");
    EXPECT_EQ(events, std::vector{AuthChangeEvent::tokenRefreshed});
}

} // namespace
