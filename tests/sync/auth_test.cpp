// Account operations of the backend client against the local server.
#include "server_fixture.h"

using namespace varn;
using namespace varn::test;

namespace {

// Tests run against a local server started once per suite with these options; each test makes its
// own clients and fresh addresses.
class AuthTest : public ServerTest {
protected:
    // One e-mail per address and hour; codes live ten minutes.
    static void SetUpTestSuite() { startServer({"--email-rate-window", "3600", "--otp-expiry", "600"}); }
};

TEST_F(AuthTest, SignUpWithCodeThenSignOutAndSignInAgain)
{
    MemorySessionStorage storage;
    auto client = newClient(&storage);
    AuthEvents seen(client->auth());
    const QString email = freshEmail("flow");

    // Signing up an address that is not yet confirmed returns the user but no session. Nothing is
    // stored or signed in until the mailed code is verified.
    const AuthResponse created = await(client->auth().signUp(email, password));
    ASSERT_TRUE(created.user);
    EXPECT_EQ(created.user->email, email);
    EXPECT_FALSE(created.session);
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_FALSE(storage.session);

    // The code is read from the server's mailbox for this address. Verifying it yields the
    // session, which is then also in the storage.
    const AuthResponse verified =
        await(client->auth().verifyOtp(EmailOtpType::signup, email, server().mailboxCode(email)));
    ASSERT_TRUE(verified.session);
    EXPECT_EQ(client->auth().currentUser()->id, created.user->id);
    EXPECT_EQ(await(client->auth().getUser()).email, email);
    ASSERT_TRUE(storage.session);
    // The stored text is parsed back, and both tokens must match the verified session.
    const AuthSession stored = AuthSession::fromJson(parseJson(storage.session->toStdString()), 0);
    EXPECT_EQ(stored.accessToken, verified.session->accessToken);
    EXPECT_EQ(stored.refreshToken, verified.session->refreshToken);

    await(client->auth().signOut());
    EXPECT_FALSE(client->auth().currentSession());
    EXPECT_FALSE(storage.session);
    // The service ended the session too: its refresh token is worthless now.
    const RawResponse reuse = rawRequest(
        "POST", server().url + "/auth/v1/token?grant_type=refresh_token",
        {{"apikey", server().anonKey.toUtf8()}, {"Content-Type", "application/json"}},
        QByteArray::fromStdString(Json{{"refresh_token", verified.session->refreshToken.toStdString()}}.dump()));
    // The 400 shows the server refuses the old refresh token, so the sign-out ended the session on
    // the service and not only in the client.
    EXPECT_EQ(reuse.status, 400) << reuse.body.toStdString();

    const AuthResponse signedIn = await(client->auth().signInWithPassword(email, password));
    ASSERT_TRUE(signedIn.session);
    EXPECT_EQ(signedIn.session->user.id, created.user->id);

    // Sign-up emits no event. Verifying, signing out and signing in give three events, with a
    // session present, absent and present again.
    EXPECT_EQ(seen.events,
              (std::vector{AuthChangeEvent::signedIn, AuthChangeEvent::signedOut, AuthChangeEvent::signedIn}));
    EXPECT_EQ(seen.withSession, (std::vector{true, false, true}));
}

TEST_F(AuthTest, EveryFailureAUserCanCauseIsATypedAuthError)
{
    auto client = newClient();
    const QString confirmed = freshEmail("confirmed");
    createAccount(*client, confirmed);
    await(client->auth().signOut());

    const QString pending = freshEmail("pending");
    await(client->auth().signUp(pending, password));
    const QString code = server().mailboxCode(pending);
    // Only the first digit changes, to 2 if it was 1 and to 1 otherwise, so the wrong code always
    // differs from the real one; "123456" becomes "223456".
    const QString wrongCode = QString(code).replace(0, 1, code[0] == QLatin1Char('1') ? "2" : "1");

    const struct {
        const char* what;
        std::function<QCoro::Task<void>()> operation;
        int status;
        const char* code;
    } cases[] = {
        {"wrong password", [&] { return discard(client->auth().signInWithPassword(confirmed, "wrong-password")); }, 400,
         "invalid_credentials"},
        {"unknown account", [&] { return discard(client->auth().signInWithPassword(freshEmail("nobody"), password)); },
         400, "invalid_credentials"},
        {"e-mail not confirmed", [&] { return discard(client->auth().signInWithPassword(pending, password)); }, 400,
         "email_not_confirmed"},
        {"wrong code", [&] { return discard(client->auth().verifyOtp(EmailOtpType::signup, pending, wrongCode)); }, 403,
         "otp_expired"},
        {"resend within the rate window", [&] { return client->auth().resend(EmailOtpType::signup, pending); }, 429,
         "over_email_send_rate_limit"},
        {"malformed e-mail", [&] { return discard(client->auth().signUp("not-an-email", password)); }, 400,
         "validation_failed"},
    };
    // Each operation is checked against its expected HTTP status and error code, and the trace
    // names the failing case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectAuthFailure(c.operation(), c.status, c.code);
    }
    // Nor is an address that has an account: its sign-up answers as a new one would, without a session.
    const AuthResponse again = await(client->auth().signUp(confirmed, password));
    EXPECT_FALSE(again.session);
    ASSERT_TRUE(again.user);
    EXPECT_EQ(again.user->email, confirmed);
    EXPECT_FALSE(client->auth().currentSession());
}

TEST_F(AuthTest, ExpiredCodeIsRefusedAndAResentOneWorks)
{
    auto client = newClient();
    const QString email = freshEmail("expired");
    await(client->auth().signUp(email, password));
    const QString first = server().mailboxCode(email);

    advanceServerClock(3601); // past the code's ten minutes and the hour of the mail limit
    // The first code is now past its lifetime and gets the same 403 otp_expired as a wrong code.
    expectAuthFailure(discard(client->auth().verifyOtp(EmailOtpType::signup, email, first)), 403, "otp_expired");

    // The resend passes only because the jump also moved past the one-hour mail window; within it,
    // resend answers 429.
    await(client->auth().resend(EmailOtpType::signup, email));
    const AuthResponse verified =
        await(client->auth().verifyOtp(EmailOtpType::signup, email, server().mailboxCode(email)));
    EXPECT_TRUE(verified.session);
}

TEST_F(AuthTest, PasswordRecoveryMailsTheRedirectAndKeepsThePkceVerifier)
{
    MemorySessionStorage storage;
    auto client = newClient(&storage);
    AuthEvents seen(client->auth());
    const QString email = freshEmail("recovery");
    createAccount(*client, email);
    await(client->auth().signOut());
    // Clearing the verifier lets the later check show that the reset request stored one of its
    // own.
    storage.verifier.reset();

    // The redirect holds a query string and a space, so the check on the mail shows it arrives
    // unchanged.
    const QString redirect = QStringLiteral("https://varn.test/reset?from=app&x=a b");
    await(client->auth().resetPasswordForEmail(email, redirect));

    const Json mail = server().mailbox(email);
    EXPECT_EQ(mail["type"], "recovery");
    EXPECT_EQ(mail["redirect_to"], redirect.toStdString());
    EXPECT_TRUE(storage.verifier);
    EXPECT_FALSE(client->auth().currentSession());

    const AuthResponse recovered = await(client->auth().verifyOtp(
        EmailOtpType::recovery, email, QString::fromStdString(mail["code"].get<std::string>())));
    EXPECT_TRUE(recovered.session);
    // Verifying a recovery code emits passwordRecovery as the latest event.
    EXPECT_EQ(seen.events.back(), AuthChangeEvent::passwordRecovery);
}

TEST_F(AuthTest, ANewPasswordKeepsThisSessionAndEndsTheOthers)
{
    // A client without a session gets an AuthError when it tries to change the password.
    EXPECT_THROW(await(newClient()->auth().updatePassword("signed-out-8")), AuthError);

    MemorySessionStorage storage;
    auto client = newClient(&storage);
    const QString email = freshEmail("new-password");
    createAccount(*client, email);
    auto other = newClient();
    ASSERT_TRUE(await(other->auth().signInWithPassword(email, password)).session);
    AuthEvents seen(client->auth());

    // Reusing the current password fails with 422 same_password, and leaves the session in place
    // and no event emitted.
    expectAuthFailure(discard(client->auth().updatePassword(password)), 422, "same_password");
    EXPECT_TRUE(client->auth().currentSession());
    EXPECT_TRUE(seen.events.empty());

    const QString newPassword = QStringLiteral("another-password-9");
    const AuthUser user = await(client->auth().updatePassword(newPassword));
    EXPECT_EQ(user.email, email);
    EXPECT_EQ(seen.events, std::vector{AuthChangeEvent::userUpdated});
    EXPECT_EQ(seen.withSession, std::vector{true});
    ASSERT_TRUE(storage.session);
    // The persisted session's user is rewritten with the updated user's raw data.
    EXPECT_EQ(AuthSession::fromJson(parseJson(storage.session->toStdString()), 0).user.raw, user.raw);
    EXPECT_EQ(await(client->auth().getUser()).id, user.id);

    // The other client's refresh token no longer exists on the server, and the old password is
    // refused; only the new one signs in.
    expectAuthFailure(discard(other->auth().refreshSession()), 400, "refresh_token_not_found");
    expectAuthFailure(discard(newClient()->auth().signInWithPassword(email, password)), 400, "invalid_credentials");
    EXPECT_TRUE(await(newClient()->auth().signInWithPassword(email, newPassword)).session);
}

TEST_F(AuthTest, ServerFailureOfTheAuthServiceKeepsItsStatus)
{
    auto client = newClient();
    const QString email = freshEmail("unavailable");
    createAccount(*client, email);
    await(client->auth().signOut());

    server().failNext(503, 1, "/auth/v1");
    // The 503 must arrive as an AuthError carrying that status. AuthNetworkError is caught first,
    // so receiving one counts as a failure.
    try {
        await(client->auth().signInWithPassword(email, password));
        ADD_FAILURE() << "signed in";
    } catch (const AuthNetworkError& error) {
        ADD_FAILURE() << error.what();
    } catch (const AuthError& error) {
        EXPECT_EQ(error.status(), 503);
    }
    // Only the one request failed.
    EXPECT_TRUE(await(client->auth().signInWithPassword(email, password)).session);
}

} // namespace
