// Accounts: every failure a user can cause answers GoTrue's status and error code; codes are
// sent and verified; sessions refresh with rotating tokens and end at sign-out.
#include <gtest/gtest.h>

#include <functional>

#include "jwt.h"
#include "shared_server.h"

namespace varn::test {
namespace {

// It is the same literal that confirmedAccount uses as the password, so accounts made there can
// sign in with kPassword, and setting kPassword again counts as reusing the current password.
constexpr const char* kPassword = "correct horse battery";

// Changes only the first character, to '0' or to '1', so the result always differs from the code
// and keeps its length: "123456" becomes "023456" and "012345" becomes "112345". The code must not
// be empty.
std::string otherCode(const std::string& code)
{
    auto wrong = code;
    wrong[0] = code[0] == '0' ? '1' : '0';
    return wrong;
}

// One row of the table-driven test. act performs the failing requests on the given backend and
// returns the reply to be checked. status is compared both to the HTTP status and to the numeric
// "code" field in the body.
struct FailureCase {
    const char* what;
    std::function<Reply(const BackendClient&)> act;
    int status;
    const char* errorCode;
    const char* message; // nullptr: not fixed by GoTrue
};

TEST(AuthFailures, AnswerGoTrueStatusesAndCodes)
{
    // Each case creates its own address or account, so the cases can run one after another on the
    // shared server without one's mail, rate limits or accounts touching another's.
    const std::vector<FailureCase> cases = {
        {"wrong password",
         [](const BackendClient& backend) {
             // The account is confirmed, so the refusal can only come from the password and not
             // from email_not_confirmed.
             const auto account = backend.confirmedAccount("wrong-password");
             return backend.signIn(account.email, "not the password");
         },
         400, "invalid_credentials", "Invalid login credentials"},
        {"unknown e-mail",
         [](const BackendClient& backend) { return backend.signIn(BackendClient::uniqueEmail("nobody"), kPassword); },
         400, "invalid_credentials", "Invalid login credentials"},
        {"unconfirmed e-mail",
         [](const BackendClient& backend) {
             // The address signs up but its code is never verified, so the correct password still
             // fails on confirmation.
             const auto email = BackendClient::uniqueEmail("unconfirmed");
             backend.signUp(email, kPassword);
             return backend.signIn(email, kPassword);
         },
         400, "email_not_confirmed", "Email not confirmed"},
        {"wrong code",
         [](const BackendClient& backend) {
             const auto email = BackendClient::uniqueEmail("wrong-code");
             backend.signUp(email, kPassword);
             // mailedCode fetches the real code, and otherCode changes it by one character, so the
             // server sees a code that matches no issued one.
             return backend.verify(email, otherCode(backend.mailedCode(email)));
         },
         403, "otp_expired", "Token has expired or is invalid"},
        {"expired code",
         [](const BackendClient& backend) {
             const auto email = BackendClient::uniqueEmail("expired-code");
             backend.signUp(email, kPassword);
             const auto code = backend.mailedCode(email);
             // Moves the server clock one second past an hour, which is also the session's
             // expires_in, so the correct code, still unused, gets the same refusal as a wrong
             // one.
             backend.advanceClock(3601);
             return backend.verify(email, code);
         },
         403, "otp_expired", "Token has expired or is invalid"},
        {"weak password",
         [](const BackendClient& backend) { return backend.signUp(BackendClient::uniqueEmail("weak"), "short"); }, 422,
         "weak_password", nullptr},
        {"malformed e-mail", [](const BackendClient& backend) { return backend.signUp("name@nodot", kPassword); }, 400,
         "validation_failed", nullptr},
        {"code resent within the minute",
         [](const BackendClient& backend) {
             const auto email = BackendClient::uniqueEmail("resend-soon");
             backend.signUp(email, kPassword);
             // The resend comes straight after the sign-up mail with no clock advance, so it falls
             // inside the one-minute mail window.
             return backend.post("/auth/v1/resend", {{"type", "signup"}, {"email", email}});
         },
         429, "over_email_send_rate_limit", nullptr},
        {"too many sign-in attempts",
         [](const BackendClient& backend) {
             const auto account = backend.confirmedAccount("many-attempts");
             Reply last;
             // Only the reply to the 31st attempt is checked. The earlier attempts just use up the
             // sign-in budget for this address.
             for (int attempt = 0; attempt < 31; ++attempt)
                 last = backend.signIn(account.email, "guess");
             return last;
         },
         429, "over_request_rate_limit", "Request rate limit reached"},
    };
    // A copy of the client for the shared server, taken by reference into each case's act.
    const auto backend = sharedBackend();
    for (const auto& failure : cases) {
        // Labels every failed expectation in this iteration with the case name, because all cases
        // share one test body.
        SCOPED_TRACE(failure.what);
        const auto reply = failure.act(backend);
        EXPECT_EQ(reply.status, failure.status) << reply.text;
        // ASSERT ends the whole test if the body is not a JSON object. Json::value throws on any
        // other type, so the following checks could not run anyway.
        ASSERT_TRUE(reply.json.is_object()) << reply.text;
        // The default of 0 makes a missing field fail the comparison instead of throwing.
        EXPECT_EQ(reply.json.value("code", 0), failure.status);
        EXPECT_EQ(reply.json.value("error_code", ""), failure.errorCode);
        if (failure.message != nullptr) {
            EXPECT_EQ(reply.json.value("msg", ""), failure.message);
        }
    }
}

TEST(AuthFailures, CurrentClientsGetTheVersionedErrorShape)
{
    const auto backend = sharedBackend();
    // Sending the version header switches the error body to a different shape: the string error
    // code goes under "code" and the text under "message". The server must echo the header back.
    const auto reply = backend.post("/auth/v1/token?grant_type=password",
                                    {{"email", BackendClient::uniqueEmail("versioned")}, {"password", kPassword}}, {},
                                    {{"X-Supabase-Api-Version", "2024-01-01"}});
    EXPECT_EQ(reply.status, 400);
    // The whole body is compared, so any extra field, such as a numeric code or a msg, fails the
    // test.
    EXPECT_EQ(reply.json, (Json{{"code", "invalid_credentials"}, {"message", "Invalid login credentials"}}));
    EXPECT_EQ(reply.header("X-Supabase-Api-Version"), "2024-01-01");
}

TEST(AuthSignUp, AnswersAUserWithoutSessionUntilTheMailedCodeIsVerified)
{
    const auto backend = sharedBackend();
    // The label has uppercase letters, so the test can check that the stored address is
    // lowercased.
    const auto email = BackendClient::uniqueEmail("Mixed.Case");
    // The surrounding spaces check that the server trims the address before storing it. The reply
    // must show the trimmed, lowercased form built below.
    const auto created = backend.signUp("  " + email + " ", kPassword);
    ASSERT_EQ(created.status, 200) << created.text;
    EXPECT_FALSE(created.json.contains("access_token"));
    // The cast to unsigned char keeps std::tolower from receiving a negative value for bytes above
    // 127.
    std::string lowerCase = email;
    for (auto& c : lowerCase)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(created.json["email"], lowerCase);
    EXPECT_TRUE(created.json["email_confirmed_at"].is_null());

    const auto code = backend.mailedCode(email);
    // The code is expected to have six characters.
    EXPECT_EQ(code.size(), 6u);
    const auto session = backend.verify(email, code);
    ASSERT_EQ(session.status, 200) << session.text;
    EXPECT_EQ(session.json["token_type"], "bearer");
    // One hour in seconds, the same span the expiry tests step past with advanceClock(3601).
    EXPECT_EQ(session.json["expires_in"], 3600);
    EXPECT_EQ(session.json["user"]["id"], created.json["id"]);
    EXPECT_FALSE(session.json["user"]["email_confirmed_at"].is_null());
    // A code works once.
    EXPECT_EQ(backend.verify(email, code).status, 403);

    // The access token from the verified session is sent as the bearer for the user lookup.
    const auto user = backend.get("/auth/v1/user", session.json["access_token"]);
    EXPECT_EQ(user.status, 200);
    EXPECT_EQ(user.json["email"], created.json["email"]);
}

TEST(AuthSignUp, AResentCodeReplacesTheFirstOneAfterTheWindow)
{
    const auto backend = sharedBackend();
    const auto email = BackendClient::uniqueEmail("resend");
    backend.signUp(email, kPassword);
    const auto first = backend.mailedCode(email);
    // 61 seconds is past the one-minute mail window;
    // AnotherCodeIsRefusedForAMinuteWithTheSecondsLeft shows a resend at 60 s is accepted.
    backend.advanceClock(61);
    const auto resent = backend.post("/auth/v1/resend", {{"type", "signup"}, {"email", email}});
    ASSERT_EQ(resent.status, 200) << resent.text;
    const auto second = backend.mailedCode(email);
    // The server may resend the same code. Only when a new code was issued must the first one be
    // refused.
    if (second != first) {
        EXPECT_EQ(backend.verify(email, first).status, 403);
    }
    EXPECT_EQ(backend.verify(email, second).status, 200);
}

TEST(AuthSignUp, ARepeatedSignUpOfAConfirmedAddressLooksLikeANewOneAndMailsNothing)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("existing");
    // The last mail to the address is a recovery code: a sign-up mail would replace it.
    ASSERT_EQ(backend.post("/auth/v1/recover", {{"email", account.email}}).status, 200);
    // Snapshot of the mailbox before the repeated sign-up, compared below to prove no new mail was
    // sent.
    const auto mailBefore = backend.get("/__dev/mailbox?email=" + urlEncode(account.email));

    const auto repeated = backend.signUp(account.email, "another password");
    ASSERT_EQ(repeated.status, 200) << repeated.text;
    EXPECT_FALSE(repeated.json.contains("access_token"));
    EXPECT_EQ(repeated.json["email"], account.email);
    // The reply has the shape of a fresh sign-up but carries an id other than the real user's, so
    // it does not reveal that the address exists.
    EXPECT_NE(repeated.json["id"], account.userId);
    // The empty identities array is the only field that sets this reply apart from a real new
    // sign-up.
    EXPECT_EQ(repeated.json["identities"], Json::array());
    EXPECT_TRUE(repeated.json["email_confirmed_at"].is_null());
    EXPECT_EQ(backend.get("/__dev/mailbox?email=" + urlEncode(account.email)).json, mailBefore.json);
    EXPECT_EQ(mailBefore.json["type"], "recovery");
    // The account is untouched.
    EXPECT_EQ(backend.signIn(account.email, account.password).status, 200);
    // The password sent with the repeated sign-up was not stored.
    EXPECT_EQ(backend.signIn(account.email, "another password").status, 400);
}

TEST(AuthSignUp, ARepeatedSignUpOfAnUnconfirmedAddressKeepsTheFirstPassword)
{
    const auto backend = sharedBackend();
    const auto email = BackendClient::uniqueEmail("repeated");
    const auto first = backend.signUp(email, kPassword);
    ASSERT_EQ(first.status, 200) << first.text;
    // Waits out the mail window so the second sign-up is not refused with 429 before the server
    // can decide how to handle the password.
    backend.advanceClock(61);
    const auto repeated = backend.signUp(email, "a second password");
    ASSERT_EQ(repeated.status, 200) << repeated.text;
    EXPECT_EQ(repeated.json["id"], first.json["id"]);

    // The latest mailed code confirms the account, after which only the first password signs in.
    ASSERT_EQ(backend.verify(email, backend.mailedCode(email)).status, 200);
    EXPECT_EQ(backend.signIn(email, kPassword).status, 200);
    const auto second = backend.signIn(email, "a second password");
    EXPECT_EQ(second.status, 400);
    EXPECT_EQ(second.json["error_code"], "invalid_credentials");
}

// Steps along the clock after a sign-up mail and checks each resend against the window and the
// seconds the message reports.
TEST(AuthSignUp, AnotherCodeIsRefusedForAMinuteWithTheSecondsLeft)
{
    const auto backend = sharedBackend();
    const auto email = BackendClient::uniqueEmail("mail-window");
    ASSERT_EQ(backend.signUp(email, kPassword).status, 200);
    // The server's clock runs on while the test moves it, so a wait may read a second less.
    const struct {
        // Total seconds since the sign-up. Each step moves the clock only by the difference from
        // the step before.
        long long advance; // seconds, in all since the last mail
        int status;
        int wait;
    } steps[] = {{25, 429, 35}, {58, 429, 2}, {60, 200, 0}, {90, 429, 30}};
    long long moved = 0;
    for (const auto& step : steps) {
        // Turns the running total into a delta: for the second step, 58 minus 25 moves the clock
        // 33 s.
        backend.advanceClock(step.advance - moved);
        moved = step.advance;
        const auto reply = backend.post("/auth/v1/resend", {{"type", "signup"}, {"email", email}});
        EXPECT_EQ(reply.status, step.status) << reply.text;
        // Accepted resends carry no message to parse.
        if (step.status != 429)
            continue;
        EXPECT_EQ(reply.json["error_code"], "over_email_send_rate_limit");
        const std::string message = reply.json.value("msg", "");
        const std::string prefix = "For security purposes, you can only request this after ";
        // rfind from position 0 returns 0 only when the message starts with the prefix, so this is
        // a starts-with check.
        ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
        // std::stoi reads the leading digits and stops at the following space.
        const int wait = std::stoi(message.substr(prefix.size()));
        EXPECT_TRUE(wait == step.wait || wait == step.wait - 1) << message;
        // The prefix check above ensures the message is longer than nine characters, so the substr
        // start cannot underflow.
        EXPECT_EQ(message.substr(message.size() - 9), " seconds.") << message;
    }
}

TEST(AuthRecovery, MailsARecoveryCodeWithTheRedirectAddress)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("recover");
    // The redirect address is percent-encoded into the query, and the mail must report it decoded.
    const auto sent = backend.post("/auth/v1/recover?redirect_to=" + urlEncode("https://varn.example/reset"),
                                   {{"email", account.email}});
    ASSERT_EQ(sent.status, 200) << sent.text;
    // The development mailbox is called through send with no key, just as mailedCode calls it.
    const auto mail = backend.send("GET", "/__dev/mailbox?email=" + urlEncode(account.email), {}, {}, {});
    EXPECT_EQ(mail.json["type"], "recovery");
    EXPECT_EQ(mail.json["redirect_to"], "https://varn.example/reset");
    // verify always sends type "signup", so a recovery code is verified through post with type
    // "recovery".
    const auto session =
        backend.post("/auth/v1/verify", {{"type", "recovery"}, {"email", account.email}, {"token", mail.json["code"]}});
    EXPECT_EQ(session.status, 200) << session.text;
    // An unknown address is answered alike, and nothing is sent.
    const auto unknown = BackendClient::uniqueEmail("unknown-recover");
    EXPECT_EQ(backend.post("/auth/v1/recover", {{"email", unknown}}).status, 200);
    // 404 from the mailbox means no mail was recorded for the address, the same answer as before
    // any mail.
    EXPECT_EQ(backend.send("GET", "/__dev/mailbox?email=" + urlEncode(unknown), {}, {}, {}).status, 404);
}

TEST(AuthRecovery, TheRecoveredSessionSetsANewPasswordAndEndsEveryOtherSession)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("new-password");
    ASSERT_EQ(backend.post("/auth/v1/recover", {{"email", account.email}}).status, 200);
    // Verifying the recovery code yields a new session alongside the one confirmedAccount opened.
    const auto recovered =
        backend.post("/auth/v1/verify",
                     {{"type", "recovery"}, {"email", account.email}, {"token", backend.mailedCode(account.email)}});
    ASSERT_EQ(recovered.status, 200) << recovered.text;
    const std::string token = recovered.json["access_token"];

    // Sends a PUT, which post cannot do. The bearer header is left out when bearer is empty, which
    // gives the not-signed-in case.
    const auto update = [&](const Json& body, const std::string& bearer) {
        httplib::Headers headers{{"apikey", backend.anonKey()}};
        if (!bearer.empty())
            headers.emplace("Authorization", "Bearer " + bearer);
        return backend.send("PUT", "/auth/v1/user", body.dump(), "application/json", headers);
    };
    // Requests that must change nothing. A 73-character password is refused with 400 as too long,
    // while one that is too short gets 422. kPassword is the account's current password, so it
    // counts as the same one.
    const struct {
        const char* what;
        Json body;
        std::string bearer;
        int status;
        const char* errorCode;
    } refusals[] = {
        {"too short", {{"password", "short"}}, token, 422, "weak_password"},
        {"too long", {{"password", std::string(73, 'x')}}, token, 400, "validation_failed"},
        {"the same", {{"password", kPassword}}, token, 422, "same_password"},
        {"not signed in", {{"password", "a new password"}}, {}, 401, "no_authorization"},
        {"another e-mail", {{"email", BackendClient::uniqueEmail("moved")}}, token, 422, "validation_failed"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        const auto reply = update(refusal.body, refusal.bearer);
        EXPECT_EQ(reply.status, refusal.status) << reply.text;
        EXPECT_EQ(reply.json.value("error_code", ""), refusal.errorCode);
    }
    // After all the refusals the old password still signs in, so none of them changed it.
    EXPECT_EQ(backend.signIn(account.email, kPassword).status, 200);

    const auto changed = update({{"password", "a new password"}}, token);
    ASSERT_EQ(changed.status, 200) << changed.text;
    EXPECT_EQ(changed.json["email"], account.email);
    // The old password now fails with invalid_credentials, the same code as any wrong password.
    EXPECT_EQ(backend.signIn(account.email, kPassword).json["error_code"], "invalid_credentials");
    EXPECT_EQ(backend.signIn(account.email, "a new password").status, 200);
    // The session that changed it goes on; the one from before the change has ended.
    EXPECT_EQ(backend.get("/auth/v1/user", token).status, 200);
    // account.accessToken belongs to the session confirmedAccount opened before the change.
    EXPECT_EQ(backend.get("/auth/v1/user", account.accessToken).json["error_code"], "session_not_found");
    EXPECT_EQ(backend.refresh(account.refreshToken).json["error_code"], "refresh_token_not_found");
}

TEST(AuthSessions, RefreshTokensRotateAndAReusedOneEndsTheSession)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("rotate");
    // Refreshing must hand out a new refresh token as well as a working access token.
    const auto refreshed = backend.refresh(account.refreshToken);
    ASSERT_EQ(refreshed.status, 200) << refreshed.text;
    const std::string next = refreshed.json["refresh_token"];
    EXPECT_NE(next, account.refreshToken);
    EXPECT_EQ(backend.get("/auth/v1/user", refreshed.json["access_token"]).status, 200);

    // The first token was already exchanged above, so presenting it again counts as reuse.
    const auto reused = backend.refresh(account.refreshToken);
    EXPECT_EQ(reused.status, 400);
    EXPECT_EQ(reused.json["error_code"], "refresh_token_already_used");
    EXPECT_EQ(reused.json["msg"], "Invalid Refresh Token: Already Used");
    // The reuse may be a thief's: the token handed out after it no longer works either.
    EXPECT_EQ(backend.refresh(next).json["error_code"], "refresh_token_already_used");

    // A token the server never issued gets a different code from a reused one.
    const auto unknown = backend.refresh("no-such-token");
    EXPECT_EQ(unknown.status, 400);
    EXPECT_EQ(unknown.json["error_code"], "refresh_token_not_found");
}

TEST(AuthSessions, AnExpiredAccessTokenIsRefusedUntilRefreshed)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("expiry");
    // One second past the session's 3600-second lifetime.
    backend.advanceClock(3601);

    // Each service refuses the expired token in its own way: auth with 403 and bad_jwt, REST with
    // 401 and PGRST303, storage with 400 and InvalidJWT.
    const auto user = backend.get("/auth/v1/user", account.accessToken);
    EXPECT_EQ(user.status, 403);
    EXPECT_EQ(user.json["error_code"], "bad_jwt");
    const auto rows = backend.pull(account.accessToken, 0);
    EXPECT_EQ(rows.status, 401);
    EXPECT_EQ(rows.json["code"], "PGRST303");
    EXPECT_EQ(rows.json["message"], "JWT expired");
    // The object path starts with the user's id, so the refusal can only come from the token.
    const auto upload = backend.upload(account.accessToken, account.userId + "/a/b.txt", "x", "text/plain", true);
    EXPECT_EQ(upload.status, 400);
    EXPECT_EQ(upload.json["error"], "InvalidJWT");

    // The refresh token outlives the expired access token and yields a new one the REST service
    // accepts.
    const auto refreshed = backend.refresh(account.refreshToken);
    ASSERT_EQ(refreshed.status, 200) << refreshed.text;
    EXPECT_EQ(backend.pull(refreshed.json["access_token"], 0).status, 200);
}

TEST(AuthSessions, ATokenSignedWithAnotherSecretIsRefused)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("forged");
    // The claims name the real user and the expected role and audience, so only the signature is
    // wrong.
    const auto forged =
        varn::local::signJwt({{"sub", account.userId}, {"role", "authenticated"}, {"aud", "authenticated"}},
                             "a secret that is not the server's secret");
    const auto user = backend.get("/auth/v1/user", forged);
    EXPECT_EQ(user.status, 403);
    EXPECT_EQ(user.json["error_code"], "bad_jwt");
    const auto rows = backend.pull(forged, 0);
    EXPECT_EQ(rows.status, 401);
    // A bad signature gets PGRST301, whereas an expired token gets PGRST303 in the test above.
    EXPECT_EQ(rows.json["code"], "PGRST301");
}

TEST(AuthSessions, RefreshesBeyondTheRateLimitAreAnsweredLikeGoTrueAndSpendNothing)
{
    // Two refreshes per five minutes: a bucket of two that gains one every 150 s.
    const ServerProcess server({"--dev", "--port", "0", "--token-refresh-rate-limit", "2"});
    const BackendClient backend(server);
    const auto account = backend.confirmedAccount("refresh-limit");
    std::string token = account.refreshToken;
    // These two refreshes spend the whole bucket of two, each one moving on to the newly issued
    // token.
    for (int refresh = 0; refresh < 2; ++refresh) {
        const auto refreshed = backend.refresh(token);
        ASSERT_EQ(refreshed.status, 200) << refreshed.text;
        token = refreshed.json["refresh_token"];
    }

    // The third refresh in the same instant is over the budget.
    const auto limited = backend.refresh(token);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.json,
              (Json{{"code", 429}, {"error_code", "over_request_rate_limit"}, {"msg", "Request rate limit reached"}}));
    // The same refusal in the body shape selected by the version header.
    const auto versioned = backend.post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", token}}, {},
                                        {{"X-Supabase-Api-Version", "2024-01-01"}});
    EXPECT_EQ(versioned.status, 429);
    EXPECT_EQ(versioned.json, (Json{{"code", "over_request_rate_limit"}, {"message", "Request rate limit reached"}}));

    // The refused requests spent neither the token nor the budget.
    backend.advanceClock(150);
    // 150 seconds restore one refresh. The token refused twice above still works, so the refusals
    // used neither it nor the budget.
    const auto later = backend.refresh(token);
    EXPECT_EQ(later.status, 200) << later.text;
    // That refresh used the budget again, so the next one is refused. value falls back to an empty
    // token if later carried none.
    EXPECT_EQ(backend.refresh(later.json.value("refresh_token", "")).status, 429);
}

TEST(AuthSessions, SignOutEndsTheSessionAndItsRefreshToken)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("logout");
    // Sign-out takes the session's access token as bearer and answers 204 with no body.
    EXPECT_EQ(backend.post("/auth/v1/logout", Json::object(), account.accessToken).status, 204);
    const auto user = backend.get("/auth/v1/user", account.accessToken);
    EXPECT_EQ(user.status, 403);
    EXPECT_EQ(user.json["error_code"], "session_not_found");
    // Sign-out also ends the refresh token, which now counts as unknown rather than already used.
    EXPECT_EQ(backend.refresh(account.refreshToken).json["error_code"], "refresh_token_not_found");
}

} // namespace
} // namespace varn::test
