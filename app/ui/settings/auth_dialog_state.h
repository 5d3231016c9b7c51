#pragma once

#include "sync/accounts/varn_auth_coordinator.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace varn {

class VarnSessionPreference;

// The sign-in dialog's state for one opening: the coordinator, the four
// fields, the "Keep me logged in" choice, and what the view draws (title,
// introduction, button texts). Nothing of it outlives the dialog.
class AuthDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the account controller.")
    Q_PROPERTY(QString email MEMBER email_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString password MEMBER password_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmation MEMBER confirmation_ NOTIFY fieldsChanged)
    Q_PROPERTY(QString code MEMBER code_ NOTIFY fieldsChanged)
    Q_PROPERTY(bool keepLoggedIn MEMBER keepLoggedIn_ NOTIFY keepLoggedInChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString introduction READ introduction NOTIFY changed)
    Q_PROPERTY(bool verifying READ verifying NOTIFY changed)
    Q_PROPERTY(bool resetting READ resetting NOTIFY changed)
    Q_PROPERTY(QString codeSentText READ codeSentText NOTIFY changed)
    Q_PROPERTY(QString codeLabel READ codeLabel NOTIFY changed)
    Q_PROPERTY(bool signUpForm READ signUpForm NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString verificationEmail READ verificationEmail NOTIFY changed)
    Q_PROPERTY(QString modeText READ modeText NOTIFY changed)
    Q_PROPERTY(QString primaryText READ primaryText NOTIFY changed)
    Q_PROPERTY(bool canResend READ canResend NOTIFY changed)
    Q_PROPERTY(QString resendText READ resendText NOTIFY changed)
    Q_PROPERTY(bool offersSignIn READ offersSignIn NOTIFY changed)
    Q_PROPERTY(int codeLength READ codeLength CONSTANT)

public:
    static constexpr int verificationCodeLength = 6;

    using OnAuthenticated = VarnAuthCoordinator::OnAuthenticated;

    // Opens on account creation when `createAccount`, else on sign-in.
    AuthDialogState(std::shared_ptr<VarnAuthGateway> gateway, OnAuthenticated onAuthenticated,
                    QString passwordResetRedirect, VarnSessionPreference& preference, bool createAccount,
                    VarnAuthCoordinatorOptions options = {}, QObject* parent = nullptr);
    ~AuthDialogState() override;

    VarnAuthCoordinator& coordinator() { return *coordinator_; }

    // The primary action, also run by confirming the last field.
    Q_INVOKABLE void submit();
    QCoro::Task<void> submitted();
    Q_INVOKABLE void switchToSignIn();
    Q_INVOKABLE void switchToSignUp();
    // The secondary action of the view: sign-up and sign-in swap, the
    // verification goes back to account creation to change the e-mail, and
    // the password reset back to sign-in.
    Q_INVOKABLE void switchMode();
    Q_INVOKABLE void requestPasswordReset();
    // Once the reset code is mailed, the new password is typed afresh.
    QCoro::Task<void> passwordResetRequested();
    Q_INVOKABLE void resendCode();

    QString title() const;
    QString introduction() const;
    bool verifying() const { return coordinator_->view() == VarnAuthView::verifyEmail; }
    bool resetting() const { return coordinator_->view() == VarnAuthView::resetPassword; }
    QString codeSentText() const;
    QString codeLabel() const;
    bool signUpForm() const { return coordinator_->view() == VarnAuthView::signUp; }
    bool busy() const { return coordinator_->busy(); }
    QString message() const { return coordinator_->message().value_or(QString()); }
    QString verificationEmail() const;
    QString modeText() const;
    QString primaryText() const;
    bool canResend() const { return coordinator_->canResend(); }
    QString resendText() const;
    bool offersSignIn() const { return coordinator_->offersSignIn(); }
    static int codeLength() { return verificationCodeLength; }
    bool keepLoggedIn() const { return keepLoggedIn_; }
    void setFields(QString email, QString password, QString confirmation, QString code);

signals:
    void changed();
    void fieldsChanged();
    void keepLoggedInChanged();
    // Authentication finished: the dialog closes with a result.
    void authenticated();
    // The choice could not be stored; the session of this run is kept.
    void preferenceNotSaved(const QString& reason);

private:
    VarnSessionPreference& preference_;
    std::unique_ptr<VarnAuthCoordinator> coordinator_;
    QString email_;
    QString password_;
    QString confirmation_;
    QString code_;
    bool keepLoggedIn_ = true;
};

} // namespace varn
