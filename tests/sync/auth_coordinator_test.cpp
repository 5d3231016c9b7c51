// The sign-in coordinator: validation, the classification of failures into
// messages, the resend countdown and the flows, against a scripted gateway
// and against the local server.
#include "data/files/preferences_store.h"
#include "server_fixture.h"
#include "sync/accounts/supabase_varn_auth_gateway.h"
#include "sync/accounts/varn_auth_coordinator.h"
#include "sync/accounts/varn_auth_gateway.h"
#include "sync/varn_session_preference.h"
#include "sync_device.h"
#include "ui/settings/auth_dialog_state.h"

#include "data/database/storage_errors.h"

#include <deque>

using namespace varn;
using namespace varn::test;

namespace {

using enum VarnAuthFailureCategory;
using Operation = VarnAuthOperation;

// A gateway that records what it was asked and answers from a script.
struct ScriptedGateway final : VarnAuthGateway {
    // One recorded request: the operation's name and the email as it reached the gateway, so tests
    // can check both the order of calls and that the coordinator trimmed what was typed.
    struct Call {
        QString operation;
        QString email;
    };
    std::vector<Call> calls;
    std::deque<std::function<bool()>> answers; // each answers "a session came back" or throws
    // What hasSession() reports; scripted answers set it to true to play a service that has just
    // made a session.
    bool session = false;

    // Every request is recorded before it is answered, so refused or failing calls still show up
    // in `calls`. With an empty script the answer is false, meaning "no session". An answer that
    // throws sends its exception out through the coroutine to the coordinator.
    bool next(const char* operation, const QString& email)
    {
        calls.push_back({QString::fromLatin1(operation), email});
        if (answers.empty())
            return false;
        // The answer is moved out and popped before it runs, so anything it triggers while running
        // already sees only the rest of the script.
        auto answer = std::move(answers.front());
        answers.pop_front();
        return answer();
    }
    // The password arguments are ignored here; only the operation and email are kept.
    QCoro::Task<bool> signIn(QString email, QString) override { co_return next("signIn", email); }
    QCoro::Task<bool> signUp(QString email, QString) override { co_return next("signUp", email); }
    QCoro::Task<bool> verifySignupCode(QString email, QString) override { co_return next("verify", email); }
    // The void operations drop the scripted bool, so only a throwing answer changes their outcome,
    // though a non-throwing answer is still used up.
    QCoro::Task<void> resendSignupCode(QString email) override
    {
        next("resend", email);
        co_return;
    }
    QCoro::Task<void> sendPasswordReset(QString email, QString) override
    {
        next("reset", email);
        co_return;
    }
    QCoro::Task<bool> verifyRecoveryCode(QString email, QString) override { co_return next("verifyRecovery", email); }
    QCoro::Task<void> updatePassword(QString) override
    {
        // updatePassword gets no email, so its call is recorded with an empty one.
        next("updatePassword", {});
        co_return;
    }
    bool hasSession() const override { return session; }
};

// Holds the coordinator's callback instead of running a timer, so a test advances ManualClock and
// calls tick() itself. running() is true exactly while a callback is held, and stop() clears it.
struct FakeTicker final : AuthResendTicker {
    std::function<void()> tick;
    void start(std::function<void()> callback) override { tick = std::move(callback); }
    void stop() override { tick = {}; }
    bool running() const override { return bool(tick); }
};

// Builds a coordinator over the scripted gateway, a manual clock and a fake ticker. The
// coordinator owns the ticker, and `ticker` stays a usable pointer to it for as long as these
// parts live.
struct CoordinatorParts {
    std::shared_ptr<ScriptedGateway> gateway = std::make_shared<ScriptedGateway>();
    ManualClock clock;
    FakeTicker* ticker = nullptr;
    int authenticatedCalls = 0;
    std::unique_ptr<VarnAuthCoordinator> coordinator;

    CoordinatorParts()
    {
        // The raw pointer is taken before the unique_ptr is moved into the options, because
        // afterwards the coordinator owns the ticker.
        auto fakeTicker = std::make_unique<FakeTicker>();
        ticker = fakeTicker.get();
        coordinator = std::make_unique<VarnAuthCoordinator>(
            gateway,
            [this]() -> QCoro::Task<void> {
                // Counts each completed sign-in the coordinator reports; the tests expect it to
                // stay 0 after every failure.
                ++authenticatedCalls;
                co_return;
            },
            QStringLiteral("https://varn.test/reset"),
            VarnAuthCoordinatorOptions{.clock = clock.source(), .ticker = std::move(fakeTicker)});
    }
    // An absent message reads as an empty string, so comparisons need no optional handling.
    QString message() const { return coordinator->message().value_or(QString()); }
};

// Makes a scripted answer that throws AuthError with the given text, status and code, the way a
// service failure comes up. Captures by value, so the answer outlives the arguments.
std::function<bool()> failsWith(std::string message, std::optional<int> status, std::optional<QString> code)
{
    return [=]() -> bool { throw AuthError(message, status, code); };
}

TEST(AuthCoordinatorTest, ValidatesEmailsAndCodesAsTyped)
{
    const struct {
        const char* email;
        bool valid;
    } emails[] = {
        {"ada@example.org", true},   {"a@b.c", true},         {"ada@example", false}, {"ada example@x.org", false},
        {"ada@@example.org", false}, {"@example.org", false}, {"ada@.org", false},    {"", false},
        {"ada@exorg.", false},       {"ada@ex.co.uk", true},
    };
    for (const auto& c : emails)
        EXPECT_EQ(VarnAuthCoordinator::isValidEmail(QString::fromUtf8(c.email)), c.valid) << c.email;

    const struct {
        const char* code;
        bool valid;
    } codes[] = {
        {"123456", true},  {" 123456 ", true}, {"12345", false},  {"1234567", false},
        {"12a456", false}, {"", false},        {"١٢٣٤٥٦", false}, // Arabic-Indic digits are not 0–9
    };
    for (const auto& c : codes)
        EXPECT_EQ(VarnAuthCoordinator::isValidCode(QString::fromUtf8(c.code)), c.valid) << c.code;
}

// Every case fails local validation, so the scripted gateway must see no call at all. The view
// also stays on sign-in.
TEST(AuthCoordinatorTest, RefusedInputNeverReachesTheService)
{
    CoordinatorParts parts;
    auto& coordinator = *parts.coordinator;
    const struct {
        std::function<QCoro::Task<void>()> submit;
        const char* message;
    } cases[] = {
        {[&] { return coordinator.createAccount("ada@example", "long-enough", "long-enough"); },
         "Enter a valid email address."},
        {[&] { return coordinator.createAccount("ada@example.org", "seven77", "seven77"); },
         "Use at least 8 characters for your password."},
        {[&] { return coordinator.createAccount("ada@example.org", "eight888", "eight889"); },
         "Passwords do not match."},
        {[&] { return coordinator.signIn("ada@example", "password"); }, "Enter your email and password."},
        {[&] { return coordinator.signIn("ada@example.org", ""); }, "Enter your email and password."},
        {[&] { return coordinator.requestPasswordReset("nobody"); }, "Enter a valid email address."},
    };
    // The cases run on one coordinator in order, and each message replaces the last. Sign-in
    // answers an invalid email and an empty password with the same message, whereas account
    // creation and reset name the bad email.
    for (const auto& c : cases) {
        await(c.submit());
        EXPECT_EQ(parts.message(), QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(parts.gateway->calls.empty());
    EXPECT_EQ(coordinator.view(), VarnAuthView::signIn);
}

// The table pins down the order of the rules. On sign-up, "rate limit exceeded; user already
// exists" at 429 is accountAlreadyExists, so the account rule comes before the rate-limit rule.
// "invalid login credentials (network)" at 400 is network, so network wording outranks
// credentials. weak_password counts as passwordRejected only for setNewPassword.
TEST(AuthCoordinatorTest, ClassifiesFailuresByTheFirstMatchingRule)
{
    const struct {
        Operation operation;
        const char* message;
        std::optional<int> status;
        std::optional<QString> code;
        VarnAuthFailureCategory category;
    } cases[] = {
        {Operation::signUp, "User Already Registered", 422, "user_already_exists", accountAlreadyExists},
        {Operation::signUp,
         "A user with this email address has already been registered",
         422,
         {},
         accountAlreadyExists},
        {Operation::signIn, "User already registered", 400, {}, unknown}, // the account rule is for sign-up only
        {Operation::signUp, "rate limit exceeded; user already exists", 429, {}, accountAlreadyExists},
        {Operation::signIn, "whatever", 429, {}, rateLimited},
        {Operation::verifyCode, "whatever", 400, "over_request_rate_limit", rateLimited},
        {Operation::resendCode, "Too Many Requests", {}, {}, rateLimited},
        {Operation::signIn, "invalid login credentials (network)", 400, {}, network},
        {Operation::passwordReset, "x", 408, {}, network},
        {Operation::signUp, "Service unavailable", 503, {}, network},
        {Operation::signIn, "socket closed", {}, {}, network},
        {Operation::signIn, "x", 400, "invalid_credentials", invalidCredentials},
        {Operation::signIn, "Wrong password", 401, {}, invalidCredentials},
        {Operation::signIn, "Email not confirmed", 400, "email_not_confirmed", emailNotConfirmed},
        {Operation::signIn, "the email has not been confirmed", 400, {}, emailNotConfirmed},
        {Operation::verifyCode, "Token has expired or is invalid", 403, "otp_expired", expiredCode},
        {Operation::verifyCode, "nope", 403, "invalid_code", invalidCode},
        {Operation::verifyCode, "Incorrect", 403, {}, invalidCode},
        {Operation::signUp, "x", 400, "validation_failed", malformedRequest},
        {Operation::passwordReset, "Invalid email", 400, {}, malformedRequest},
        {Operation::passwordReset, "Invalid email", 422, {}, unknown}, // malformed needs status 400
        {Operation::signUp, "x", 400, "made_up_code", unknown},        // unknown codes are not trusted
        {Operation::resendCode, "x", {}, {}, unknown},
        {Operation::setNewPassword, "Token has expired or is invalid", 403, "otp_expired", expiredCode},
        {Operation::setNewPassword, "nope", 403, "invalid_code", invalidCode},
        {Operation::setNewPassword, "Password should be at least 8 characters.", 422, "weak_password",
         passwordRejected},
        {Operation::setNewPassword, "New password should be different from the old password.", 422, "same_password",
         passwordRejected},
        {Operation::setNewPassword, "Request rate limit reached", 429, "over_request_rate_limit", rateLimited},
        {Operation::signUp, "Password should be at least 8 characters.", 422, "weak_password", unknown},
    };
    for (const auto& c : cases) {
        // The message is lowercased here, the way the coordinator's facts arrive, so "User Already
        // Registered" matches. The code passes through safeAuthErrorCode, and a code it does not
        // know, such as "made_up_code", ends as unknown.
        const AuthFailureFacts facts{QString::fromUtf8(c.message).toLower(), c.status, safeAuthErrorCode(c.code)};
        EXPECT_EQ(classifyAuthFailure(facts, c.operation), c.category) << c.message;
    }
}

// One category reads differently per operation. For example, network on sign-in says "sign in
// right now", on verifyCode "verify right now", and on signUp no connection hint at all. For
// verifyCode, unknown shares network's text.
TEST(AuthCoordinatorTest, EveryOperationAndCategoryHasItsMessage)
{
    const struct {
        Operation operation;
        VarnAuthFailureCategory category;
        const char* message;
    } cases[] = {
        {Operation::signIn, invalidCredentials, "Email or password is incorrect."},
        {Operation::signIn, emailNotConfirmed, "This email still needs to be verified."},
        {Operation::signIn, network, "Couldn't sign in right now. Check your connection and try again."},
        {Operation::signIn, rateLimited, "Too many attempts. Try again shortly."},
        {Operation::signIn, malformedRequest, "Couldn't sign in. Please try again."},
        {Operation::verifyCode, expiredCode, "That code has expired. Send a new one."},
        {Operation::verifyCode, invalidCode, "That code doesn't look right. Try again."},
        {Operation::verifyCode, rateLimited, "Too many attempts. Try again shortly."},
        {Operation::verifyCode, network, "Couldn't verify right now. Check your connection and try again."},
        {Operation::verifyCode, unknown, "Couldn't verify right now. Check your connection and try again."},
        {Operation::signUp, accountAlreadyExists, "An account already exists for this email. Sign in instead."},
        {Operation::signUp, unknown, "Couldn't create the account. Please try again."},
        {Operation::signUp, network, "Couldn't complete that request. Please try again."},
        {Operation::resendCode, network, "Couldn't resend the code right now. Check your connection and try again."},
        {Operation::resendCode, rateLimited, "Couldn't resend the code. Please try again."},
        {Operation::passwordReset, network, "Couldn't complete that request. Please try again."},
        {Operation::setNewPassword, expiredCode, "That code has expired. Send a new one."},
        {Operation::setNewPassword, invalidCode, "That code doesn't look right. Try again."},
        {Operation::setNewPassword, passwordRejected, "That password can't be used. Choose another one."},
        {Operation::setNewPassword, rateLimited, "Too many attempts. Try again shortly."},
        {Operation::setNewPassword, network,
         "Couldn't reset the password right now. Check your connection and try again."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(authFailureMessage(c.operation, c.category), QString::fromUtf8(c.message));
}

TEST(AuthCoordinatorTest, AFailureBecomesItsMessageAndDiagnosticsWithoutWhatWasTyped)
{
    CoordinatorParts parts;
    auto& coordinator = *parts.coordinator;
    // Records busy() at each `changed` signal. The expected {true, false} means exactly two
    // notifications: one as the operation starts and one after it ends.
    std::vector<bool> busyWhenNotified;
    QObject::connect(&coordinator, &VarnAuthCoordinator::changed,
                     [&] { busyWhenNotified.push_back(coordinator.busy()); });

    parts.gateway->answers.push_back(failsWith("Invalid login credentials", 400, "invalid_credentials"));
    // The padded email must reach the gateway trimmed.
    await(coordinator.signIn("  ada@example.org ", "secret-password-1"));
    EXPECT_EQ(parts.message(), "Email or password is incorrect.");
    EXPECT_EQ(parts.gateway->calls.at(0).email, "ada@example.org");
    EXPECT_EQ(busyWhenNotified, (std::vector{true, false}));
    // Diagnostics keep category, status, code and the exception's type name, and describe() must
    // leave out both the password and the email that were typed.
    ASSERT_TRUE(coordinator.diagnostics());
    const VarnAuthFailureDiagnostics& diagnostics = *coordinator.diagnostics();
    EXPECT_EQ(diagnostics.category, invalidCredentials);
    EXPECT_EQ(diagnostics.status, 400);
    EXPECT_EQ(diagnostics.code, "invalid_credentials");
    EXPECT_EQ(diagnostics.failureType, "AuthError");
    EXPECT_FALSE(diagnostics.describe().contains("secret-password-1"));
    EXPECT_FALSE(diagnostics.describe().contains("ada@example.org"));
    EXPECT_EQ(coordinator.view(), VarnAuthView::signIn);

    // A sign-in the service answered without a session is no sign-in.
    parts.gateway->answers.push_back([] { return false; });
    // A sign-in that returns no session is turned into a StateError failure with the generic
    // sign-in message, and the authenticated callback is not run.
    await(coordinator.signIn("ada@example.org", "secret-password-1"));
    EXPECT_EQ(parts.message(), "Couldn't sign in. Please try again.");
    EXPECT_EQ(coordinator.diagnostics()->failureType, "StateError");
    EXPECT_EQ(parts.authenticatedCalls, 0);
}

TEST(AuthCoordinatorTest, AccountCreationWaitsForTheCodeThenSignsInWithThePasswordTyped)
{
    CoordinatorParts parts;
    auto& coordinator = *parts.coordinator;
    // The leading space is trimmed. The empty script makes signUp return false (no session), so
    // the coordinator moves to verifyEmail and waits for the mailed code.
    await(coordinator.createAccount(" ada@example.org", "eight888", "eight888"));
    EXPECT_EQ(coordinator.view(), VarnAuthView::verifyEmail);
    EXPECT_EQ(parts.message(), "We sent a verification code to ada@example.org.");
    EXPECT_EQ(coordinator.pendingEmail(), "ada@example.org");
    // The service has just mailed a code: another waits a minute.
    EXPECT_FALSE(coordinator.canResend());
    // The countdown starts at the full 60 seconds right after the mail.
    EXPECT_EQ(coordinator.resendSecondsRemaining(), 60);

    // Five digits are refused locally, so the call count stays at the one sign-up.
    await(coordinator.verifyCode("12345"));
    EXPECT_EQ(parts.message(), "That code doesn't look right. Try again.");
    EXPECT_EQ(parts.gateway->calls.size(), 1u);

    // Verified without a session: the password typed at creation signs in.
    parts.gateway->answers.push_back([] { return false; });
    // The second answer serves the follow-up sign-in: it sets the session and returns true.
    parts.gateway->answers.push_back([&] { return parts.gateway->session = true; });
    await(coordinator.verifyCode(" 123456 "));
    // The calls are signUp, verify, then signIn with the stored password.
    ASSERT_EQ(parts.gateway->calls.size(), 3u);
    EXPECT_EQ(parts.gateway->calls[1].operation, "verify");
    EXPECT_EQ(parts.gateway->calls[2].operation, "signIn");
    EXPECT_EQ(coordinator.view(), VarnAuthView::authenticated);
    EXPECT_EQ(parts.message(), "✓ Varn Sync is ready");
    EXPECT_EQ(parts.authenticatedCalls, 1);
}

TEST(AuthCoordinatorTest, AVerificationThatMakesNoSessionFailsAndACodeWithoutAPendingEmailReturnsToSignIn)
{
    CoordinatorParts parts;
    auto& coordinator = *parts.coordinator;
    await(coordinator.createAccount("ada@example.org", "eight888", "eight888"));
    parts.gateway->answers.push_back([] { return false; }); // verify
    parts.gateway->answers.push_back([] { return false; }); // sign-in
    // With both verify and the fallback sign-in returning false, the coordinator stays on
    // verifyEmail and shows verifyCode's network/unknown text.
    await(coordinator.verifyCode("123456"));
    EXPECT_EQ(coordinator.view(), VarnAuthView::verifyEmail);
    EXPECT_EQ(parts.message(), "Couldn't verify right now. Check your connection and try again.");

    // Leaving verification for sign-up drops the pending email.
    coordinator.switchToSignUp();
    EXPECT_EQ(coordinator.view(), VarnAuthView::signUp);
    EXPECT_FALSE(coordinator.pendingEmail());
    // With no pending email, a code sends the view back to sign-in without calling the gateway;
    // the count stays at 3.
    await(coordinator.verifyCode("123456"));
    EXPECT_EQ(coordinator.view(), VarnAuthView::signIn);
    EXPECT_EQ(parts.gateway->calls.size(), 3u);
}

TEST(AuthCoordinatorTest, EveryMailIsFollowedByAMinutesCountdownOnTheTicker)
{
    CoordinatorParts parts;
    auto& coordinator = *parts.coordinator;
    await(coordinator.createAccount("ada@example.org", "eight888", "eight888"));
    EXPECT_TRUE(parts.ticker->running());
    EXPECT_FALSE(coordinator.offersSignIn());
    // The resend falls inside the countdown, so it never reaches the gateway.
    await(coordinator.resendCode()); // refused during the wait
    EXPECT_EQ(parts.gateway->calls.size(), 1u);

    // Ticks every second, a fraction of a second after the mail.
    const auto countDown = [&] {
        parts.clock.now = Instant::fromMicrosSinceEpoch(parts.clock.now.microsSinceEpoch() + 200'000);
        std::vector<int> shown;
        while (parts.ticker->running()) {
            parts.clock.advanceSeconds(1);
            parts.ticker->tick();
            shown.push_back(coordinator.canResend() ? -1 : coordinator.resendSecondsRemaining());
        }
        return shown;
    };
    std::vector<int> expected;
    // 58 down to 0 plus the final -1 makes 60 entries, one per tick.
    for (int second = 58; second >= 0; --second)
        expected.push_back(second);
    expected.push_back(-1);
    int notified = 0;
    // One `changed` per tick, so 60 for the 60 ticks.
    QObject::connect(&coordinator, &VarnAuthCoordinator::changed, [&] { ++notified; });
    EXPECT_EQ(countDown(), expected);
    EXPECT_EQ(notified, 60);
    EXPECT_TRUE(coordinator.canResend());
    // No code came in the minute: the address may already have an account.
    EXPECT_TRUE(coordinator.offersSignIn());

    // Once the countdown is over, the resend reaches the gateway and the full 60-second wait
    // starts again.
    await(coordinator.resendCode());
    EXPECT_EQ(parts.gateway->calls.size(), 2u);
    EXPECT_EQ(parts.message(), "New code sent.");
    EXPECT_EQ(coordinator.resendSecondsRemaining(), 60);
    EXPECT_EQ(countDown(), expected);
    EXPECT_TRUE(coordinator.offersSignIn());

    // Switching to sign-in stops the ticker and drops the pending email, which also withdraws the
    // sign-in offer.
    coordinator.switchToSignIn();
    EXPECT_FALSE(parts.ticker->running());
    EXPECT_FALSE(coordinator.pendingEmail());
    EXPECT_FALSE(coordinator.offersSignIn());
    coordinator.switchToSignUp();
    await(coordinator.createAccount("ada@example.org", "eight888", "eight888"));
    EXPECT_FALSE(coordinator.offersSignIn()) << "a new verification waits anew";
}

// When the service refuses a resend as too soon, the wait is one second more than the number in
// its text: 35 gives 36 and 1 gives 2. Rate-limit text without a number waits 60. A 503 or a
// missing status sets no wait, whatever the error code.
TEST(AuthCoordinatorTest, AResendRefusedAsTooSoonWaitsAsLongAsTheServiceAsks)
{
    const struct {
        const char* message;
        std::optional<int> status;
        bool waits;
        int seconds;
    } cases[] = {
        {"For security purposes, you can only request this after 35 seconds.", 429, true, 36},
        {"For security purposes, you can only request this after 1 seconds.", 429, true, 2},
        {"email rate limit exceeded", 429, true, 60},
        {"Service unavailable", 503, false, 0},
        {"socket closed", {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CoordinatorParts parts;
        auto& coordinator = *parts.coordinator;
        await(coordinator.createAccount("ada@example.org", "eight888", "eight888"));
        // Ends the first countdown so that this resend actually reaches the gateway.
        parts.clock.advanceSeconds(60);
        parts.ticker->tick();
        // Every row carries the same error code, so the wait depends only on the status and
        // message.
        parts.gateway->answers.push_back(failsWith(c.message, c.status, "over_email_send_rate_limit"));
        await(coordinator.resendCode());
        EXPECT_EQ(parts.gateway->calls.size(), 2u);
        EXPECT_NE(parts.message(), "New code sent.");
        EXPECT_EQ(coordinator.canResend(), !c.waits);
        EXPECT_EQ(coordinator.resendSecondsRemaining(), c.seconds);
        EXPECT_EQ(parts.ticker->running(), c.waits);
    }
}

TEST(AuthCoordinatorTest, APasswordResetAsksForTheMailedCodeAndANewPasswordThenSignsIn)
{
    CoordinatorParts parts;
    auto& coordinator = *parts.coordinator;
    // Surrounding spaces are trimmed from the email before the reset is sent.
    await(coordinator.requestPasswordReset(" ada@example.org "));
    EXPECT_EQ(coordinator.view(), VarnAuthView::resetPassword);
    EXPECT_EQ(parts.message(), "We sent a password reset code to ada@example.org.");
    EXPECT_EQ(coordinator.pendingEmail(), "ada@example.org");
    // The service mails again only after its wait, so the countdown starts with the first mail.
    EXPECT_FALSE(coordinator.canResend());
    EXPECT_EQ(coordinator.resendSecondsRemaining(), VarnAuthCoordinator::resendCooldownSeconds);
    // The clock moves without a tick, yet the resend goes through, so permission to resend is
    // judged from the clock itself and not only from the ticker.
    parts.clock.advanceSeconds(VarnAuthCoordinator::resendCooldownSeconds);
    await(coordinator.resendCode());
    EXPECT_EQ(parts.message(), "New code sent.");

    const struct {
        const char* code;
        const char* password;
        const char* confirmation;
        const char* message;
    } refused[] = {
        {"12345", "eight888", "eight888", "That code doesn't look right. Try again."},
        {"123456", "seven77", "seven77", "Use at least 8 characters for your password."},
        {"123456", "eight888", "eight889", "Passwords do not match."},
    };
    // All three are refused locally: a short code, a short password, mismatched passwords. The
    // gateway keeps only its two "reset" calls.
    for (const auto& c : refused) {
        await(coordinator.resetPassword(c.code, c.password, c.confirmation));
        EXPECT_EQ(parts.message(), QString::fromUtf8(c.message));
    }
    ASSERT_EQ(parts.gateway->calls.size(), 2u);
    EXPECT_EQ(parts.gateway->calls[1].operation, "reset");

    // The code is good but the service refuses the password: the recovery
    // session stays, so the next try only sets a password.
    parts.gateway->answers.push_back([&] { return parts.gateway->session = true; });
    parts.gateway->answers.push_back(
        failsWith("New password should be different from the old password.", 422, QString("same_password")));
    await(coordinator.resetPassword(" 123456 ", "eight888", "eight888"));
    EXPECT_EQ(parts.message(), "That password can't be used. Choose another one.");
    EXPECT_EQ(coordinator.view(), VarnAuthView::resetPassword);
    EXPECT_EQ(parts.authenticatedCalls, 0);

    // An empty code is accepted here because the recovery session from the last try is kept, so
    // only updatePassword runs. The list shows verifyRecovery just once.
    await(coordinator.resetPassword({}, "nine9999", "nine9999"));
    std::vector<QString> operations;
    for (const auto& call : parts.gateway->calls)
        operations.push_back(call.operation);
    EXPECT_EQ(operations,
              (std::vector<QString>{"reset", "reset", "verifyRecovery", "updatePassword", "updatePassword"}));
    // verifyRecovery receives the pending, trimmed email.
    EXPECT_EQ(parts.gateway->calls[2].email, "ada@example.org");
    EXPECT_EQ(coordinator.view(), VarnAuthView::authenticated);
    EXPECT_EQ(parts.message(), "✓ Varn Sync is ready");
    EXPECT_EQ(parts.authenticatedCalls, 1);
    // The countdown is stopped once the reset signs in.
    EXPECT_FALSE(parts.ticker->running());
}

TEST(AuthCoordinatorTest, WhileBusyNothingElseRuns)
{
    CoordinatorParts parts;
    auto& coordinator = *parts.coordinator;
    await(coordinator.createAccount("ada@example.org", "eight888", "eight888"));
    // Lets the resend pass the countdown so that the gateway call, and the checks inside it,
    // actually run.
    parts.clock.advanceSeconds(60);
    bool checked = false;
    // Checked from inside the gateway's call, while the operation runs.
    parts.gateway->answers.push_back([&] {
        EXPECT_TRUE(coordinator.busy());
        EXPECT_FALSE(coordinator.canResend());
        // While busy, the mode switch is ignored and the view stays on verifyEmail; canResend is
        // also false while busy.
        coordinator.switchToSignIn();
        EXPECT_EQ(coordinator.view(), VarnAuthView::verifyEmail);
        checked = true;
        return false;
    });
    await(coordinator.resendCode());
    EXPECT_TRUE(checked);
    EXPECT_FALSE(coordinator.busy());
}

// The dialog's own rules over the coordinator: what it draws per view, the
// fields it empties, and when the "Keep me logged in" choice is applied and
// stored.
class AuthDialogStateTest : public ::testing::Test {
protected:
    // A fresh temporary folder per test, so no "keep me logged in" choice is stored when a test
    // starts.
    QTemporaryDir folder;
    VarnSessionPreference preference{folder.path()};
    std::shared_ptr<ScriptedGateway> gateway = std::make_shared<ScriptedGateway>();
    // Filled in from inside a scripted answer to show what the preference held while the operation
    // ran.
    std::optional<bool> cachedDuringOperation;
    ManualClock clock;
    FakeTicker* ticker = nullptr;

    // Each call makes a new ticker, so `ticker` always points to the most recently opened dialog's
    // ticker. The authenticated callback is left default-constructed.
    std::unique_ptr<AuthDialogState> open(bool createAccount)
    {
        auto fakeTicker = std::make_unique<FakeTicker>();
        ticker = fakeTicker.get();
        return std::make_unique<AuthDialogState>(
            gateway, AuthDialogState::OnAuthenticated(), "https://varn.test", preference, createAccount,
            VarnAuthCoordinatorOptions{.clock = clock.source(), .ticker = std::move(fakeTicker)});
    }
    // Reads the stored choice afresh from disk; nullopt means it was never written.
    std::optional<bool> storedChoice() const
    {
        return PreferencesStore::open(folder.path()).boolean(VarnSessionPreference::preferenceKey);
    }
};

TEST_F(AuthDialogStateTest, EachViewHasItsTitleIntroductionAndButtons)
{
    auto dialog = open(true);
    EXPECT_EQ(dialog->title(), "Create your Varn account");
    EXPECT_TRUE(dialog->signUpForm());
    EXPECT_TRUE(dialog->introduction().startsWith("Create an account to sync Varn"));
    EXPECT_EQ(dialog->modeText(), "Use existing account");
    EXPECT_EQ(dialog->primaryText(), "Create account");

    // The fields are email, password, confirmation and code, in that order.
    dialog->setFields("ada@example.org", "eight888", "eight888", {});
    std::vector<QString> primaryWhileBusy;
    // Reads the primary button text from inside the gateway call, to see what is drawn while the
    // operation runs.
    gateway->answers.push_back([&] {
        primaryWhileBusy.push_back(dialog->primaryText());
        return false;
    });
    await(dialog->submitted());
    EXPECT_EQ(primaryWhileBusy, std::vector<QString>{"Please wait…"});
    EXPECT_EQ(dialog->title(), "Verify your email");
    EXPECT_EQ(dialog->modeText(), "Change email");
    EXPECT_EQ(dialog->primaryText(), "Verify");
    EXPECT_EQ(dialog->resendText(), "Resend in 60s");
    EXPECT_FALSE(dialog->offersSignIn());
    // Advancing the clock and ticking once ends the 60-second wait, which turns the resend text
    // into "Resend code" and brings up the sign-in offer.
    clock.advanceSeconds(60);
    ticker->tick();
    EXPECT_EQ(dialog->resendText(), "Resend code");
    EXPECT_TRUE(dialog->offersSignIn());

    // A typed code and passwords are set before "Change email"; the switch keeps the email but
    // empties both passwords.
    dialog->setFields(dialog->property("email").toString(), "eight888", "eight888", "123456");
    dialog->switchMode(); // "Change email"
    EXPECT_EQ(dialog->title(), "Create your Varn account");
    EXPECT_EQ(dialog->property("email").toString(), "ada@example.org");
    EXPECT_EQ(dialog->property("password").toString(), "");
    EXPECT_EQ(dialog->property("confirmation").toString(), "");

    // From the sign-up form the switch goes to sign-in and empties the code.
    dialog->switchMode(); // "Use existing account"
    EXPECT_EQ(dialog->title(), "Sign in to Varn Sync");
    EXPECT_EQ(dialog->modeText(), "Create account");
    EXPECT_EQ(dialog->primaryText(), "Sign in");
    EXPECT_EQ(dialog->property("code").toString(), "");
}

TEST_F(AuthDialogStateTest, TheResetViewAsksForTheCodeAndANewPasswordAndLeadsBackToSignIn)
{
    auto dialog = open(false);
    dialog->setFields("ada@example.org", "forgotten", {}, {});
    // Not awaited: the very next lines read the reset view straight after the call.
    dialog->requestPasswordReset();
    ASSERT_TRUE(dialog->resetting());
    EXPECT_FALSE(dialog->verifying());
    EXPECT_EQ(dialog->title(), "Reset your password");
    EXPECT_EQ(dialog->codeSentText(), "We sent a password reset code to:");
    EXPECT_EQ(dialog->codeLabel(), "Reset code");
    EXPECT_EQ(dialog->verificationEmail(), "ada@example.org");
    EXPECT_EQ(dialog->modeText(), "Back to sign in");
    EXPECT_EQ(dialog->primaryText(), "Set new password");
    // The password typed for sign-in ("forgotten") is cleared so it is not taken as the new one.
    EXPECT_EQ(dialog->property("password").toString(), ""); // the sign-in password is not the new one

    dialog->setFields("ada@example.org", "nine9999", "nine9999", "123456");
    dialog->setProperty("keepLoggedIn", false);
    // This single answer serves verifyRecovery. updatePassword then meets an empty script and
    // returns normally, so the reset completes.
    gateway->answers.push_back([&] { return gateway->session = true; });
    int authenticated = 0;
    QObject::connect(dialog.get(), &AuthDialogState::authenticated, [&] { ++authenticated; });
    await(dialog->submitted());
    EXPECT_EQ(gateway->calls.back().operation, "updatePassword");
    EXPECT_EQ(authenticated, 1);
    // The "keep me logged in" choice is stored when the reset signs in.
    EXPECT_EQ(storedChoice(), false);

    // A second dialog over the same folder, switched from reset back to sign-in, empties the code
    // and the password.
    auto again = open(false);
    again->setFields("ada@example.org", {}, {}, {});
    again->requestPasswordReset();
    again->setFields("ada@example.org", "nine9999", "nine9999", "123456");
    again->switchMode();
    EXPECT_EQ(again->title(), "Sign in to Varn Sync");
    EXPECT_EQ(again->property("code").toString(), "");
    EXPECT_EQ(again->property("password").toString(), "");
}

TEST_F(AuthDialogStateTest, TheChoiceCountsForTheSignInAndIsStoredOnlyWhenItSucceeds)
{
    auto dialog = open(false);
    // With nothing stored, the choice defaults to keeping the session.
    EXPECT_TRUE(dialog->keepLoggedIn()); // nothing stored yet: kept
    dialog->setProperty("keepLoggedIn", false);
    dialog->setFields("ada@example.org", "a password", {}, {});
    gateway->answers.push_back([&]() -> bool {
        // Captured during the gateway call: the unticked choice is already applied to the
        // preference before the service answers.
        cachedDuringOperation = preference.cached();
        throw AuthError("Invalid login credentials", 400, QString("invalid_credentials"));
    });
    int authenticated = 0;
    QObject::connect(dialog.get(), &AuthDialogState::authenticated, [&] { ++authenticated; });
    await(dialog->submitted());
    EXPECT_EQ(cachedDuringOperation, false);
    // A failed sign-in applies the choice but never stores it.
    EXPECT_EQ(storedChoice(), std::nullopt);
    EXPECT_EQ(authenticated, 0);

    gateway->answers.push_back([&] { return gateway->session = true; });
    await(dialog->submitted());
    EXPECT_EQ(authenticated, 1);
    EXPECT_EQ(storedChoice(), false);
    // Once stored, a newly opened dialog starts with the stored false.
    EXPECT_FALSE(open(false)->keepLoggedIn());
}

// Against the real Auth service of the local server.
class AuthCoordinatorServerTest : public ServerTest {
protected:
    // The one-hour mail window and ten-minute code expiry are what later checks rely on: a resend
    // wait of about 3600 s, and codes expired after advancing the server by 601 s.
    static void SetUpTestSuite() { startServer({"--email-rate-window", "3600", "--otp-expiry", "600"}); }

    // One independent sign-in: its own client, coordinator, clock and ticker, plus a count of
    // completed sign-ins.
    struct Flow {
        std::unique_ptr<SupabaseClient> client;
        std::unique_ptr<VarnAuthCoordinator> coordinator;
        ManualClock clock;
        FakeTicker* ticker = nullptr;
        int authenticated = 0;
        QString message() const { return coordinator->message().value_or(QString()); }
        // The dialog's clock moves on by `seconds`, and its ticker ticks.
        void wait(int seconds)
        {
            clock.advanceSeconds(seconds);
            // Ticks only while a countdown runs, since a stopped ticker holds no callback.
            if (ticker->running())
                ticker->tick();
        }
    };

    std::unique_ptr<Flow> newFlow()
    {
        auto flow = std::make_unique<Flow>();
        flow->client = newClient();
        // The callback captures the raw pointer, since the unique_ptr is moved out to the caller.
        // The Flow stays at its heap address, so the pointer still counts into it.
        Flow* raw = flow.get();
        auto ticker = std::make_unique<FakeTicker>();
        flow->ticker = ticker.get();
        flow->coordinator = std::make_unique<VarnAuthCoordinator>(
            std::make_shared<SupabaseVarnAuthGateway>(flow->client->auth()),
            [raw]() -> QCoro::Task<void> {
                ++raw->authenticated;
                co_return;
            },
            server().settings().passwordResetRedirect,
            VarnAuthCoordinatorOptions{.clock = flow->clock.source(), .ticker = std::move(ticker)});
        return flow;
    }
};

TEST_F(AuthCoordinatorServerTest, SignUpWithTheMailedCodeThenSignInWithAWrongPassword)
{
    auto flow = newFlow();
    const QString email = freshEmail("coordinator");
    await(flow->coordinator->createAccount(email, password, password));
    ASSERT_EQ(flow->coordinator->view(), VarnAuthView::verifyEmail) << flow->message().toStdString();

    const QString code = server().mailboxCode(email);
    // Swaps the first digit for 1, or for 2 when it already is 1, so the result always differs
    // from the real code.
    const QString wrongCode = QString(code).replace(0, 1, code[0] == QLatin1Char('1') ? "2" : "1");
    await(flow->coordinator->verifyCode(wrongCode));
    // The service answers a wrong code as it answers an expired one.
    EXPECT_EQ(flow->message(), "That code has expired. Send a new one.");
    await(flow->coordinator->verifyCode(code));
    EXPECT_EQ(flow->coordinator->view(), VarnAuthView::authenticated);
    EXPECT_EQ(flow->authenticated, 1);
    // Completing verification leaves a live session in the client.
    EXPECT_TRUE(flow->client->auth().currentSession());

    auto second = newFlow();
    await(second->coordinator->signIn(email, "not-the-password"));
    EXPECT_EQ(second->message(), "Email or password is incorrect.");
    // The service does not say that the address has an account: the sign-up
    // looks like a new one, and no code comes.
    const Json mailed = server().mailbox(email);
    await(second->coordinator->createAccount(email, "another-password", "another-password"));
    EXPECT_EQ(second->coordinator->view(), VarnAuthView::verifyEmail) << second->message().toStdString();
    EXPECT_FALSE(second->coordinator->offersSignIn());
    // Sixty seconds end the local countdown, and with no code arriving the sign-in offer appears.
    second->wait(60);
    EXPECT_EQ(server().mailbox(email), mailed);
    EXPECT_TRUE(second->coordinator->offersSignIn());
    second->coordinator->switchToSignIn();
    await(second->coordinator->signIn(email, password));
    EXPECT_EQ(second->coordinator->view(), VarnAuthView::authenticated);
}

TEST_F(AuthCoordinatorServerTest, ExpiredCodesRateLimitsAndServerFailuresShowTheirMessages)
{
    auto flow = newFlow();
    const QString email = freshEmail("expiry");
    await(flow->coordinator->createAccount(email, password, password));
    const QString code = server().mailboxCode(email);

    // The local countdown is over, but the server's hour-long mail window still refuses the
    // resend.
    flow->wait(60);
    await(flow->coordinator->resendCode()); // within the hour of the mail limit
    EXPECT_EQ(flow->message(), "Couldn't resend the code. Please try again.");
    EXPECT_EQ(flow->coordinator->diagnostics()->category, rateLimited);
    // The next try waits as long as the service asked (its clock has not moved).
    EXPECT_FALSE(flow->coordinator->canResend());
    // The wait comes from the service's answer and should be near the 3600-second window; the
    // range allows for rounding on either side.
    EXPECT_GE(flow->coordinator->resendSecondsRemaining(), 3590);
    EXPECT_LE(flow->coordinator->resendSecondsRemaining(), 3601);

    // One second past the 600-second code expiry.
    advanceServerClock(601);
    await(flow->coordinator->verifyCode(code));
    EXPECT_EQ(flow->message(), "That code has expired. Send a new one.");

    // Fails only the next sign-up request with 503, which classifies as network and shows signUp's
    // message.
    server().failNext(503, 1, "/auth/v1/signup");
    auto other = newFlow();
    await(other->coordinator->createAccount(freshEmail("unavailable"), password, password));
    EXPECT_EQ(other->message(), "Couldn't complete that request. Please try again.");
    EXPECT_EQ(other->coordinator->diagnostics()->category, network);

    // The second flow asks for a reset on the first address, and the mailbox shows a recovery
    // mail.
    await(other->coordinator->requestPasswordReset(email));
    EXPECT_EQ(other->message(), "We sent a password reset code to " + email + ".");
    EXPECT_EQ(server().mailbox(email)["type"], "recovery");
}

TEST_F(AuthCoordinatorServerTest, APasswordIsResetWithTheMailedCodeAndTheNewOneSignsInOnASecondDevice)
{
    const QString email = freshEmail("reset");
    // The account exists before the flow starts, so the reset applies to a confirmed account.
    createAccount(*newClient(), email);
    const QString newPassword = QStringLiteral("a-new-password-8");

    auto flow = newFlow();
    await(flow->coordinator->requestPasswordReset(email));
    ASSERT_EQ(flow->coordinator->view(), VarnAuthView::resetPassword) << flow->message().toStdString();
    EXPECT_EQ(server().mailbox(email)["type"], "recovery");
    const QString code = server().mailboxCode(email);
    const QString wrongCode = QString(code).replace(0, 1, code[0] == QLatin1Char('1') ? "2" : "1");

    const struct {
        QString code;
        QString password;
        const char* message;
    } refused[] = {
        // The service answers a wrong code as it answers an expired one.
        {wrongCode, newPassword, "That code has expired. Send a new one."},
        {code, QStringLiteral("short"), "Use at least 8 characters for your password."},
        // The code is right, the password is the one it replaces.
        {code, QString::fromLatin1(password), "That password can't be used. Choose another one."},
    };
    // Each try runs on the same flow. The short password is refused locally; the other two reach
    // the service, and the last is refused because it repeats the current password.
    for (const auto& c : refused) {
        await(flow->coordinator->resetPassword(c.code, c.password, c.password));
        EXPECT_EQ(flow->message(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(flow->authenticated, 0);

    // The right code with an acceptable password verifies, updates and signs in, in one call.
    await(flow->coordinator->resetPassword(code, newPassword, newPassword));
    EXPECT_EQ(flow->coordinator->view(), VarnAuthView::authenticated) << flow->message().toStdString();
    EXPECT_EQ(flow->authenticated, 1);
    EXPECT_EQ(flow->client->auth().currentUser()->email, email);

    auto second = newFlow();
    // On a second device the replaced password no longer works and the new one does.
    await(second->coordinator->signIn(email, QString::fromLatin1(password)));
    EXPECT_EQ(second->message(), "Email or password is incorrect.");
    await(second->coordinator->signIn(email, newPassword));
    EXPECT_EQ(second->coordinator->view(), VarnAuthView::authenticated);

    // A code past its time.
    const QString late = freshEmail("reset-late");
    createAccount(*newClient(), late);
    auto expired = newFlow();
    await(expired->coordinator->requestPasswordReset(late));
    const QString lateCode = server().mailboxCode(late);
    // Past the code's expiry before it is used; the service answers otp_expired.
    advanceServerClock(601);
    await(expired->coordinator->resetPassword(lateCode, newPassword, newPassword));
    EXPECT_EQ(expired->message(), "That code has expired. Send a new one.");
    EXPECT_EQ(expired->coordinator->diagnostics()->code, "otp_expired");
}

TEST(AuthCoordinatorOfflineTest, AnUnreachableServiceIsANetworkFailure)
{
    // Nothing is expected to answer on port 9 of the local host, so the request fails at the
    // connection.
    SupabaseClient client({.url = "http://127.0.0.1:9", .anonKey = "key"});
    // Built with no authenticated callback and no redirect, which a sign-in that fails never
    // needs.
    VarnAuthCoordinator coordinator(std::make_shared<SupabaseVarnAuthGateway>(client.auth()), {}, {});
    await(coordinator.signIn("ada@example.org", "password"));
    // A failed connection is classified as network and shown with sign-in's network text.
    EXPECT_EQ(coordinator.message(), "Couldn't sign in right now. Check your connection and try again.");
}

} // namespace
