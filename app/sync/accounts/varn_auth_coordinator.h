#pragma once

#include "model/clock.h"
#include "sync/accounts/auth_failure.h"
#include "sync/accounts/auth_resend_ticker.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace varn {

class VarnAuthGateway;

struct VarnAuthCoordinatorOptions {
    // "Now" in local time, for the resend cool-down.
    Clock::Source clock = Clock::now;
    // Null: a QTimer.
    std::unique_ptr<AuthResendTicker> ticker;
};

// The state machine behind the sign-in dialog: it validates what was typed,
// runs one account operation at a time (`busy` is the only guard), keeps the
// line shown under the fields, and turns every failure into one of a fixed
// set of messages. Nothing the service says reaches the user, and no password
// or code is ever logged or kept in the diagnostics.
class VarnAuthCoordinator : public QObject {
    Q_OBJECT
    Q_PROPERTY(varn::accounts::VarnAuthView view READ view NOTIFY changed)
    Q_PROPERTY(QString message READ messageText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString pendingEmail READ pendingEmailText NOTIFY changed)
    Q_PROPERTY(bool canResend READ canResend NOTIFY changed)
    Q_PROPERTY(int resendSecondsRemaining READ resendSecondsRemaining NOTIFY changed)
    Q_PROPERTY(bool offersSignIn READ offersSignIn NOTIFY changed)

public:
    // The Auth service sends an address no more than one mail a minute: the
    // code is not offered again sooner after a mail went out.
    static constexpr int resendCooldownSeconds = 60;

    using OnAuthenticated = std::function<QCoro::Task<void>()>;
    using Options = VarnAuthCoordinatorOptions;

    VarnAuthCoordinator(std::shared_ptr<VarnAuthGateway> gateway, OnAuthenticated onAuthenticated,
                        QString passwordResetRedirect, Options options = {}, QObject* parent = nullptr);
    ~VarnAuthCoordinator() override;

    static bool isValidEmail(const QString& email);
    static bool isValidCode(const QString& code);

    QCoro::Task<void> signIn(QString email, QString password);
    QCoro::Task<void> createAccount(QString email, QString password, QString confirmation);
    QCoro::Task<void> verifyCode(QString code);
    QCoro::Task<void> resendCode();
    // Mails a reset code and asks for it with the new password.
    QCoro::Task<void> requestPasswordReset(QString email);
    // Verifies the mailed reset code, sets the new password, and signs in.
    QCoro::Task<void> resetPassword(QString code, QString password, QString confirmation);
    void switchToSignIn();
    void switchToSignUp();
    // Stops the resend ticker.
    void dispose();

    VarnAuthView view() const { return view_; }
    const std::optional<QString>& message() const { return message_; }
    const std::optional<VarnAuthFailureDiagnostics>& diagnostics() const { return diagnostics_; }
    bool busy() const { return busy_; }
    const std::optional<QString>& pendingEmail() const { return pendingEmail_; }
    bool canResend() const;
    int resendSecondsRemaining() const;
    // A code waited for in vain may mean the address already has an account
    // (the service answers such a sign-up as a new one and mails nothing):
    // once the first wait for a resend is over, signing in is offered.
    bool offersSignIn() const { return view_ == VarnAuthView::verifyEmail && waitedForCode_; }

signals:
    void changed();

private:
    using Action = std::function<QCoro::Task<void>()>;

    // Runs one operation: busy meanwhile, its failure classified into the
    // message line.
    QCoro::Task<void> run(VarnAuthOperation operation, Action action);
    QCoro::Task<void> finishAsAuthenticated();
    // The message of a new password that is too short or not confirmed.
    static std::optional<QString> newPasswordProblem(const QString& password, const QString& confirmation);
    void setMessage(QString message);
    void resetVerification();
    // No resend for `seconds`; the ticker counts them down.
    void startResendWait(int seconds);
    // Ignored while busy: a fresh form of `view`, nothing pending.
    void switchTo(VarnAuthView view);
    void onTick();
    QString messageText() const { return message_.value_or(QString()); }
    QString pendingEmailText() const { return pendingEmail_.value_or(QString()); }

    std::shared_ptr<VarnAuthGateway> gateway_;
    OnAuthenticated onAuthenticated_;
    QString passwordResetRedirect_;
    Clock::Source clock_;
    std::unique_ptr<AuthResendTicker> ticker_;

    VarnAuthView view_ = VarnAuthView::signIn;
    std::optional<QString> message_;
    std::optional<VarnAuthFailureDiagnostics> diagnostics_;
    bool busy_ = false;
    std::optional<QString> pendingEmail_;
    // Held in memory only, to sign in right after the code is verified.
    std::optional<QString> pendingPassword_;
    std::optional<Instant> resendAvailableAt_;
    bool waitedForCode_ = false;
    // The reset code was verified (the service now holds a recovery session),
    // so a retry after a refused password only sets the password.
    bool recoveryVerified_ = false;
};

} // namespace varn
