/*
 * Holds one sign-in dialog's fields and "Keep me logged in" choice, and turns the coordinator's
 * current view into the texts the dialog draws. Every label getter reads the coordinator's view,
 * so the coordinator's `changed`, relayed as this object's `changed`, refreshes them all; field
 * edits announce `fieldsChanged` instead. `submit` dispatches on the view, and only a run that
 * ends in the authenticated view stores the choice and emits `authenticated`. The preference
 * object is borrowed by reference and must outlive the dialog.
 */
#include "ui/settings/auth_dialog_state.h"

#include "data/database/storage_errors.h"
#include "sync/varn_session_preference.h"

#include <QPointer>

namespace varn {

AuthDialogState::AuthDialogState(std::shared_ptr<VarnAuthGateway> gateway, OnAuthenticated onAuthenticated,
                                 QString passwordResetRedirect, VarnSessionPreference& preference, bool createAccount,
                                 VarnAuthCoordinatorOptions options, QObject* parent)
    : QObject(parent), preference_(preference),
      coordinator_(std::make_unique<VarnAuthCoordinator>(std::move(gateway), std::move(onAuthenticated),
                                                         std::move(passwordResetRedirect), std::move(options)))
{
    connect(coordinator_.get(), &VarnAuthCoordinator::changed, this, &AuthDialogState::changed);
    // Ticked until the stored choice is known; a preferences file that cannot
    // be read leaves it ticked, as on a first run.
    try {
        keepLoggedIn_ = preference_.load();
    } catch (const std::exception&) {
        keepLoggedIn_ = true;
    }
    // Starting on sign-up goes through the coordinator's own switch, so the view is already
    // correct before QML first reads it.
    if (createAccount)
        coordinator_->switchToSignUp();
}

// The coordinator is disposed before the unique_ptr member frees it.
AuthDialogState::~AuthDialogState() { coordinator_->dispose(); }

void AuthDialogState::submit() { submitted(); }

QCoro::Task<void> AuthDialogState::submitted()
{
    // Lets the code after each await tell whether the dialog was destroyed in the meantime.
    const QPointer<AuthDialogState> self(this);
    // Applied before the operation, so the session it makes is kept or not accordingly.
    preference_.setCached(keepLoggedIn_);
    switch (coordinator_->view()) {
    case VarnAuthView::signUp:
        co_await coordinator_->createAccount(email_, password_, confirmation_);
        break;
    case VarnAuthView::signIn:
        co_await coordinator_->signIn(email_, password_);
        break;
    case VarnAuthView::verifyEmail:
        co_await coordinator_->verifyCode(code_);
        break;
    case VarnAuthView::resetPassword:
        co_await coordinator_->resetPassword(code_, password_, confirmation_);
        break;
    // Already authenticated: nothing is sent, the choice is not saved, and `authenticated` is not
    // emitted again.
    case VarnAuthView::authenticated:
        co_return;
    }
    // The short-circuit keeps coordinator_ untouched when the dialog is gone. An operation that
    // leaves the view elsewhere, such as sign-up moving to verification or a failed attempt, stops
    // here.
    if (!self || coordinator_->view() != VarnAuthView::authenticated)
        co_return;
    try {
        preference_.save(keepLoggedIn_);
    } catch (const std::exception&) {
        emit preferenceNotSaved(failureMessage(std::current_exception()));
    }
    emit authenticated();
}

void AuthDialogState::switchToSignIn()
{
    // Ignored while an operation runs, so the view cannot change under it. The e-mail carries
    // over, while password, confirmation and code are cleared.
    if (busy())
        return;
    coordinator_->switchToSignIn();
    setFields(email_, {}, {}, {});
}

void AuthDialogState::switchToSignUp()
{
    if (busy())
        return;
    coordinator_->switchToSignUp();
    // Keeps both the e-mail and the code, clearing only the password and confirmation.
    setFields(email_, {}, {}, code_);
}

void AuthDialogState::switchMode()
{
    // Sign-up and password reset go to sign-in. Sign-in, verification and the authenticated view
    // go to sign-up.
    if (signUpForm() || resetting())
        switchToSignIn();
    else
        switchToSignUp();
}

void AuthDialogState::requestPasswordReset() { passwordResetRequested(); }

QCoro::Task<void> AuthDialogState::passwordResetRequested()
{
    const QPointer<AuthDialogState> self(this);
    co_await coordinator_->requestPasswordReset(email_);
    // The sign-in password typed before is not the new one.
    if (self && resetting())
        setFields(email_, {}, {}, {});
}

void AuthDialogState::resendCode() { coordinator_->resendCode(); }

QString AuthDialogState::title() const
{
    switch (coordinator_->view()) {
    case VarnAuthView::signIn:
        return QStringLiteral("Sign in to Varn Sync");
    case VarnAuthView::signUp:
        return QStringLiteral("Create your Varn account");
    case VarnAuthView::verifyEmail:
        return QStringLiteral("Verify your email");
    case VarnAuthView::resetPassword:
        return QStringLiteral("Reset your password");
    case VarnAuthView::authenticated:
        return QStringLiteral("Varn Sync is ready");
    }
    return {};
}

QString AuthDialogState::introduction() const
{
    // Only the sign-up form has its own text; every other view, verification and reset included,
    // shows the sign-in introduction.
    if (signUpForm())
        return QStringLiteral("Create an account to sync Varn across your devices. Your local notes stay available "
                              "without an account.");
    return QStringLiteral("Sign in to sync Varn across your devices. Local Varn remains available offline.");
}

QString AuthDialogState::codeSentText() const
{
    return resetting() ? QStringLiteral("We sent a password reset code to:")
                       : QStringLiteral("We sent a verification code to:");
}

QString AuthDialogState::codeLabel() const
{
    return resetting() ? QStringLiteral("Reset code") : QStringLiteral("Verification code");
}

// Prefers the address the coordinator is waiting on. Before one is pending, it shows the typed
// e-mail without surrounding spaces.
QString AuthDialogState::verificationEmail() const { return coordinator_->pendingEmail().value_or(email_.trimmed()); }

QString AuthDialogState::modeText() const
{
    switch (coordinator_->view()) {
    case VarnAuthView::verifyEmail:
        return QStringLiteral("Change email");
    case VarnAuthView::signUp:
        return QStringLiteral("Use existing account");
    case VarnAuthView::resetPassword:
        return QStringLiteral("Back to sign in");
    default:
        return QStringLiteral("Create account");
    }
}

QString AuthDialogState::primaryText() const
{
    switch (coordinator_->view()) {
    case VarnAuthView::verifyEmail:
        return busy() ? QStringLiteral("Verifying…") : QStringLiteral("Verify");
    case VarnAuthView::signUp:
        return busy() ? QStringLiteral("Please wait…") : QStringLiteral("Create account");
    case VarnAuthView::resetPassword:
        return busy() ? QStringLiteral("Please wait…") : QStringLiteral("Set new password");
    default:
        return busy() ? QStringLiteral("Please wait…") : QStringLiteral("Sign in");
    }
}

QString AuthDialogState::resendText() const
{
    if (canResend())
        return QStringLiteral("Resend code");
    // With 42 seconds left on the coordinator's countdown, this reads "Resend in 42s".
    return QStringLiteral("Resend in %1s").arg(coordinator_->resendSecondsRemaining());
}

void AuthDialogState::setFields(QString email, QString password, QString confirmation, QString code)
{
    email_ = std::move(email);
    password_ = std::move(password);
    confirmation_ = std::move(confirmation);
    code_ = std::move(code);
    emit fieldsChanged();
}

} // namespace varn
