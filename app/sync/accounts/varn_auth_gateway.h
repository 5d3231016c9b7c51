#pragma once

#include <QCoroTask>
#include <QString>

namespace varn {

// The account operations of the Auth service that the sign-in dialog needs.
// Each fails with AuthError (or another error) as the client reports it.
class VarnAuthGateway {
public:
    virtual ~VarnAuthGateway() = default;

    // Each answers whether the service returned a session.
    virtual QCoro::Task<bool> signIn(QString email, QString password) = 0;
    virtual QCoro::Task<bool> signUp(QString email, QString password) = 0;
    virtual QCoro::Task<bool> verifySignupCode(QString email, QString code) = 0;
    virtual QCoro::Task<void> resendSignupCode(QString email) = 0;
    // Mails a password-reset code (and a link to `redirectTo`).
    virtual QCoro::Task<void> sendPasswordReset(QString email, QString redirectTo) = 0;
    virtual QCoro::Task<bool> verifyRecoveryCode(QString email, QString code) = 0;
    // The signed-in user's new password.
    virtual QCoro::Task<void> updatePassword(QString password) = 0;
    // Whether the auth client now holds a session.
    virtual bool hasSession() const = 0;
};

} // namespace varn
