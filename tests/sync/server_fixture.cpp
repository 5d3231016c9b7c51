/*
 * Starts one local server per suite and keeps it in the static `server_`, with any start error
 * kept in `startFailure_`. `startServer` runs from a suite's `SetUpTestSuite`, and `SetUp` then
 * skips or fails each test depending on that shared state. Tests build clients, fresh addresses
 * and verified accounts against the running server, and can move its clock forward.
 */
#include "server_fixture.h"

#include <QCoreApplication>

#include <atomic>

namespace varn::test {

void ServerTest::startServer(const QStringList& arguments)
{
    // Cleared first so a start that throws leaves `server_` null, which `SetUp` reports together
    // with `startFailure_`.
    server_.reset();
    startFailure_.clear();
    // Without the server in the build, `server_` stays null and `SetUp` skips the test before
    // asserting.
    if (!LocalSupabase::available())
        return;
    try {
        server_ = LocalSupabase::start(arguments);
    } catch (const std::exception& error) {
        startFailure_ = error.what();
    }
}

void ServerTest::TearDownTestSuite() { server_.reset(); }

void ServerTest::SetUp()
{
    if (!LocalSupabase::available())
        GTEST_SKIP() << "the local Supabase server (varn_local_supabase) is not part of this build";
    ASSERT_TRUE(server_) << "the local Supabase server did not start: " << startFailure_;
}

std::unique_ptr<SupabaseClient> ServerTest::newClient(SessionStorage* storage, Clock::Source clock, bool autoRefresh)
{
    return std::make_unique<SupabaseClient>(
        server_->settings(),
        SupabaseClientOptions{.sessionStorage = storage, .clock = std::move(clock), .autoRefreshToken = autoRefresh});
}

QString ServerTest::freshEmail(const char* name)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2@varn.test").arg(QLatin1String(name)).arg(++counter);
}

AuthSession ServerTest::createAccount(SupabaseClient& client, const QString& email)
{
    const AuthResponse created = await(client.auth().signUp(email, password));
    // Sign-up must not give a session yet; only the mailbox code checked below signs the client
    // in.
    EXPECT_FALSE(created.session) << "the server confirmed the e-mail without a code";
    const QString code = server_->mailboxCode(email);
    const AuthResponse verified = await(client.auth().verifyOtp(EmailOtpType::signup, email, code));
    if (!verified.session)
        throw std::runtime_error("verification made no session");
    return *verified.session;
}

void ServerTest::advanceServerClock(int seconds)
{
    const RawResponse response =
        rawRequest("POST", server_->url + QStringLiteral("/__dev/clock"), {{"Content-Type", "application/json"}},
                   QByteArray::fromStdString(Json{{"advance_seconds", seconds}}.dump()));
    if (response.status != 200)
        throw std::runtime_error("the server's clock did not move: " + response.body.toStdString());
}

void expectAuthFailure(QCoro::Task<void> task, int status, const char* code)
{
    try {
        await(task);
        ADD_FAILURE() << "succeeded";
    } catch (const AuthNetworkError& error) {
        ADD_FAILURE() << "the service was out of reach: " << error.what();
    } catch (const AuthError& error) {
        EXPECT_EQ(error.status(), status) << error.what();
        EXPECT_EQ(error.errorCode(), QString::fromLatin1(code)) << error.what();
        EXPECT_FALSE(error.message().isEmpty());
        EXPECT_STREQ(error.kind(), "AuthError");
    }
}

} // namespace varn::test
