/*
 * Drives the sign-in dialog. Each public operation first validates its input; on a failure it sets
 * a message and returns without a call. Otherwise it hands a coroutine to run, which marks the
 * coordinator busy, awaits the gateway, and turns any exception into a fixed message and
 * diagnostics. Sign-up and password reset leave a pending email, and each mail sent starts a
 * resend countdown, kept as an instant and refreshed by the ticker. Every action holds a QPointer
 * to the coordinator and its own copy of the gateway pointer, and after each await it returns
 * early if the coordinator is gone.
 */
#include "sync/accounts/varn_auth_coordinator.h"

#include "data/database/storage_errors.h"
#include "sync/accounts/varn_auth_gateway.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

namespace varn {

namespace {

Q_LOGGING_CATEGORY(accountsLog, "varn.accounts")

constexpr std::int64_t microsPerSecond = 1'000'000;

} // namespace

// A null ticker in the options is replaced by the QTimer one, so ticker_ is never null and the
// calls on it below need no check.
VarnAuthCoordinator::VarnAuthCoordinator(std::shared_ptr<VarnAuthGateway> gateway, OnAuthenticated onAuthenticated,
                                         QString passwordResetRedirect, Options options, QObject* parent)
    : QObject(parent), gateway_(std::move(gateway)), onAuthenticated_(std::move(onAuthenticated)),
      passwordResetRedirect_(std::move(passwordResetRedirect)), clock_(std::move(options.clock)),
      ticker_(options.ticker ? std::move(options.ticker) : makeSecondTicker())
{
}

// Stops the ticker so no tick reaches onTick while the coordinator is being torn down.
VarnAuthCoordinator::~VarnAuthCoordinator() { dispose(); }

bool VarnAuthCoordinator::isValidEmail(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)"));
    return !email.isEmpty() && pattern.match(email).hasMatch();
}

bool VarnAuthCoordinator::isValidCode(const QString& code)
{
    // Surrounding whitespace is ignored, so " 123456 " passes; "12345" and "1234567" do not.
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{6}$)"));
    return pattern.match(code.trimmed()).hasMatch();
}

QCoro::Task<void> VarnAuthCoordinator::signIn(QString email, QString password)
{
    const QString trimmed = email.trimmed();
    // Only emptiness is checked for the password here; the length rule applies to new passwords
    // alone.
    if (!isValidEmail(trimmed) || password.isEmpty()) {
        setMessage(QStringLiteral("Enter your email and password."));
        co_return;
    }
    auto action = [this, trimmed, password]() -> QCoro::Task<void> {
        const QPointer<VarnAuthCoordinator> self(this);
        const std::shared_ptr<VarnAuthGateway> gateway = gateway_;
        const bool answered = co_await gateway->signIn(trimmed, password);
        if (!self)
            co_return;
        // A false answer alone is not a failure, because the client may still hold a session. Only
        // when neither reports one is a StateError thrown for run to classify.
        if (!answered && !gateway->hasSession())
            throw StateError("Sign in did not create an authenticated session.");
        co_await finishAsAuthenticated();
    };
    co_await run(VarnAuthOperation::signIn, std::move(action));
}

QCoro::Task<void> VarnAuthCoordinator::createAccount(QString email, QString password, QString confirmation)
{
    const QString trimmed = email.trimmed();
    if (!isValidEmail(trimmed)) {
        setMessage(QStringLiteral("Enter a valid email address."));
        co_return;
    }
    if (const std::optional<QString> problem = newPasswordProblem(password, confirmation)) {
        setMessage(*problem);
        co_return;
    }
    auto action = [this, trimmed, password]() -> QCoro::Task<void> {
        const QPointer<VarnAuthCoordinator> self(this);
        const std::shared_ptr<VarnAuthGateway> gateway = gateway_;
        const bool answered = co_await gateway->signUp(trimmed, password);
        if (!self)
            co_return;
        // Kept before the branch: verifyCode needs the email, and it may sign in with the password
        // when verification alone yields no session.
        pendingEmail_ = trimmed;
        pendingPassword_ = password;
        // No session means the service wants the mailed code, so the dialog moves to code entry
        // and the first 60-second countdown starts at once.
        if (!answered && !gateway->hasSession()) {
            view_ = VarnAuthView::verifyEmail;
            startResendWait(resendCooldownSeconds);
            setMessage(QStringLiteral("We sent a verification code to ") + trimmed + QStringLiteral("."));
            co_return;
        }
        co_await finishAsAuthenticated();
    };
    co_await run(VarnAuthOperation::signUp, std::move(action));
}

QCoro::Task<void> VarnAuthCoordinator::verifyCode(QString code)
{
    // Without a pending email there is nothing to verify, so the dialog falls back to a fresh
    // sign-in form.
    if (!pendingEmail_) {
        switchToSignIn();
        co_return;
    }
    if (!isValidCode(code)) {
        setMessage(QStringLiteral("That code doesn't look right. Try again."));
        co_return;
    }
    auto action = [this, code = code.trimmed()]() -> QCoro::Task<void> {
        const QPointer<VarnAuthCoordinator> self(this);
        const std::shared_ptr<VarnAuthGateway> gateway = gateway_;
        const QString email = *pendingEmail_;
        const std::optional<QString> password = pendingPassword_;
        const bool verified = co_await gateway->verifySignupCode(email, code);
        if (!self)
            co_return;
        // A verification that returned no session is followed by a sign-in with the held password.
        // The call fails only if that still leaves no session.
        if (!verified && !gateway->hasSession() && password) {
            auto signIn = gateway->signIn(email, *password);
            co_await std::move(signIn);
            if (!self)
                co_return;
        }
        if (!verified && !gateway->hasSession())
            throw StateError("Verification did not create an authenticated session.");
        co_await finishAsAuthenticated();
    };
    co_await run(VarnAuthOperation::verifyCode, std::move(action));
}

QCoro::Task<void> VarnAuthCoordinator::resendCode()
{
    // Ignored without a message while busy, during a countdown, or with no pending email.
    if (!pendingEmail_ || !canResend())
        co_return;
    auto action = [this]() -> QCoro::Task<void> {
        const QPointer<VarnAuthCoordinator> self(this);
        const std::shared_ptr<VarnAuthGateway> gateway = gateway_;
        const QString email = *pendingEmail_;
        std::exception_ptr failure;
        try {
            // The same control resends whichever mail the current view waits for: the reset code
            // in resetPassword, else the sign-up code.
            if (view_ == VarnAuthView::resetPassword)
                co_await gateway->sendPasswordReset(email, passwordResetRedirect_);
            else
                co_await gateway->resendSignupCode(email);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        if (failure) {
            // Refused as too soon: wait as long as the service asks.
            if (const std::optional<int> wait = mailRetryWaitSeconds(failure, resendCooldownSeconds))
                startResendWait(*wait);
            // Rethrown so that run still classifies the failure and shows its fixed message; the
            // countdown set above stays in place.
            std::rethrow_exception(failure);
        }
        startResendWait(resendCooldownSeconds);
        // Set inside the action: run clears the message only before the action, so this line is
        // still shown after run finishes.
        setMessage(QStringLiteral("New code sent."));
    };
    co_await run(VarnAuthOperation::resendCode, std::move(action));
}

QCoro::Task<void> VarnAuthCoordinator::requestPasswordReset(QString email)
{
    const QString trimmed = email.trimmed();
    if (!isValidEmail(trimmed)) {
        setMessage(QStringLiteral("Enter a valid email address."));
        co_return;
    }
    auto action = [this, trimmed]() -> QCoro::Task<void> {
        const QPointer<VarnAuthCoordinator> self(this);
        const std::shared_ptr<VarnAuthGateway> gateway = gateway_;
        co_await gateway->sendPasswordReset(trimmed, passwordResetRedirect_);
        if (!self)
            co_return;
        // resetVerification also clears pendingEmail_, so the address must be set after it. It
        // also drops any sign-up wait that was in progress.
        resetVerification();
        pendingEmail_ = trimmed;
        view_ = VarnAuthView::resetPassword;
        // The service mails again only after its own wait; the countdown starts with this mail.
        startResendWait(resendCooldownSeconds);
        setMessage(QStringLiteral("We sent a password reset code to ") + trimmed + QStringLiteral("."));
    };
    co_await run(VarnAuthOperation::passwordReset, std::move(action));
}

QCoro::Task<void> VarnAuthCoordinator::resetPassword(QString code, QString password, QString confirmation)
{
    if (!pendingEmail_) {
        switchToSignIn();
        co_return;
    }
    // After a verified reset code, and while the client holds the resulting session, a retry skips
    // the code check, so the code field may then be empty.
    const bool codeNeeded = !(recoveryVerified_ && gateway_->hasSession());
    if (codeNeeded && !isValidCode(code)) {
        setMessage(QStringLiteral("That code doesn't look right. Try again."));
        co_return;
    }
    if (const std::optional<QString> problem = newPasswordProblem(password, confirmation)) {
        setMessage(*problem);
        co_return;
    }
    auto action = [this, codeNeeded, code = code.trimmed(), password]() -> QCoro::Task<void> {
        const QPointer<VarnAuthCoordinator> self(this);
        const std::shared_ptr<VarnAuthGateway> gateway = gateway_;
        if (codeNeeded) {
            const bool verified = co_await gateway->verifyRecoveryCode(*pendingEmail_, code);
            if (!self)
                co_return;
            if (!verified && !gateway->hasSession())
                throw StateError("Verification did not create an authenticated session.");
            // Set before updatePassword, so a refused password leaves this true and the next call
            // retries only the password.
            recoveryVerified_ = true;
        }
        co_await gateway->updatePassword(password);
        if (!self)
            co_return;
        // The pending email and recovery flag are cleared only once the password was accepted.
        resetVerification();
        co_await finishAsAuthenticated();
    };
    co_await run(VarnAuthOperation::setNewPassword, std::move(action));
}

void VarnAuthCoordinator::switchToSignIn() { switchTo(VarnAuthView::signIn); }

void VarnAuthCoordinator::switchToSignUp() { switchTo(VarnAuthView::signUp); }

void VarnAuthCoordinator::switchTo(VarnAuthView view)
{
    // A click while an operation runs leaves the view and the pending state untouched.
    if (busy_)
        return;
    resetVerification();
    view_ = view;
    message_.reset();
    diagnostics_.reset();
    emit changed();
}

void VarnAuthCoordinator::dispose() { ticker_->stop(); }

bool VarnAuthCoordinator::canResend() const
{
    if (busy_)
        return false;
    // Equal times count as available: once now reaches resendAvailableAt_, a resend is allowed.
    return !resendAvailableAt_ || !clock_().isBefore(*resendAvailableAt_);
}

int VarnAuthCoordinator::resendSecondsRemaining() const
{
    if (!resendAvailableAt_)
        return 0;
    const std::int64_t micros = resendAvailableAt_->microsSinceEpoch() - clock_().microsSinceEpoch();
    // Division truncates toward zero: 59.5 s left is 59,500,000 µs, shown as 59.
    return micros <= 0 ? 0 : static_cast<int>(micros / microsPerSecond);
}

QCoro::Task<void> VarnAuthCoordinator::run(VarnAuthOperation operation, Action action)
{
    // If the coordinator is destroyed during the action, the check below returns before any member
    // is touched.
    const QPointer<VarnAuthCoordinator> self(this);
    busy_ = true;
    // Clearing the message before the action, and not after, lets a message the action sets
    // survive to the end.
    message_.reset();
    diagnostics_.reset();
    emit changed();

    std::exception_ptr failure;
    try {
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // If classification itself throws, busy is still cleared and listeners told before the
        // exception leaves run, so the dialog is not left busy.
        try {
            VarnAuthFailureDiagnostics diagnostics = diagnoseAuthFailure(failure, operation);
            // Category, status, code and type only: never what was typed or what the service said.
            qCInfo(accountsLog).noquote() << "Account operation failed:" << diagnostics.describe();
            message_ = diagnostics.message;
            diagnostics_ = std::move(diagnostics);
        } catch (...) {
            busy_ = false;
            emit changed();
            throw;
        }
    }
    busy_ = false;
    emit changed();
}

QCoro::Task<void> VarnAuthCoordinator::finishAsAuthenticated()
{
    // The password is dropped here because no later sign-in needs it; the pending email stays.
    view_ = VarnAuthView::authenticated;
    pendingPassword_.reset();
    setMessage(QStringLiteral("✓ Varn Sync is ready"));
    // The local copy keeps the callable alive across its own await. A failure it throws propagates
    // through the action into run and is classified there.
    const OnAuthenticated onAuthenticated = onAuthenticated_;
    if (onAuthenticated)
        co_await onAuthenticated();
}

std::optional<QString> VarnAuthCoordinator::newPasswordProblem(const QString& password, const QString& confirmation)
{
    // size counts UTF-16 units: "abcdefg" (7) is rejected and "abcdefgh" (8) passes. Length is
    // checked first, so a short password reports length even when the confirmation differs.
    if (password.size() < 8)
        return QStringLiteral("Use at least 8 characters for your password.");
    if (confirmation != password)
        return QStringLiteral("Passwords do not match.");
    return std::nullopt;
}

void VarnAuthCoordinator::setMessage(QString message)
{
    // A new message drops the diagnostics of an earlier failure, so the two never describe
    // different events.
    diagnostics_.reset();
    message_ = std::move(message);
    emit changed();
}

void VarnAuthCoordinator::resetVerification()
{
    // Stops the countdown and forgets everything pending, including the flags that offer sign-in
    // and skip the reset code.
    ticker_->stop();
    pendingEmail_.reset();
    pendingPassword_.reset();
    resendAvailableAt_.reset();
    waitedForCode_ = false;
    recoveryVerified_ = false;
}

void VarnAuthCoordinator::startResendWait(int seconds)
{
    // The int seconds widen to 64 bits before multiplying: 60 gives 60,000,000 µs after now.
    // Starting the ticker again replaces any running countdown.
    resendAvailableAt_ = Instant::fromMicrosSinceEpoch(clock_().microsSinceEpoch() + seconds * microsPerSecond);
    ticker_->start([this] { onTick(); });
}

void VarnAuthCoordinator::onTick()
{
    // While waiting, or while busy (canResend is then false), each tick only refreshes the
    // countdown.
    if (resendAvailableAt_ && !canResend()) {
        emit changed();
        return;
    }
    // Once the wait is over, the ticker stops and waitedForCode_ lets offersSignIn turn true in
    // the verifyEmail view.
    ticker_->stop();
    waitedForCode_ = true;
    emit changed();
}

} // namespace varn
