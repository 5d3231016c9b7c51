/*
 * Declares the gateway over a SupabaseAuth held by reference: the gateway neither owns nor copies
 * the client, which must outlive it.
 */
#pragma once

#include "sync/accounts/varn_auth_gateway.h"

namespace varn {

class SupabaseAuth;

// The account operations over the shared backend client's Auth service.
class SupabaseVarnAuthGateway final : public VarnAuthGateway {
public:
    explicit SupabaseVarnAuthGateway(SupabaseAuth& auth) : auth_(auth) {}

    QCoro::Task<bool> signIn(QString email, QString password) override;
    QCoro::Task<bool> signUp(QString email, QString password) override;
    QCoro::Task<bool> verifySignupCode(QString email, QString code) override;
    QCoro::Task<void> resendSignupCode(QString email) override;
    QCoro::Task<void> sendPasswordReset(QString email, QString redirectTo) override;
    QCoro::Task<bool> verifyRecoveryCode(QString email, QString code) override;
    QCoro::Task<void> updatePassword(QString password) override;
    bool hasSession() const override;

private:
    // A reference member, so every call reaches the same client instance and the class cannot be
    // copy-assigned.
    SupabaseAuth& auth_;
};

} // namespace varn
