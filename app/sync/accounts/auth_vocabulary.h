#pragma once

#include <QObject>

namespace varn {

namespace accounts {
Q_NAMESPACE

// Which content the sign-in dialog shows, in this order.
enum class VarnAuthView { signIn, signUp, verifyEmail, resetPassword, authenticated };
Q_ENUM_NS(VarnAuthView)

// The account operations the sign-in dialog runs: `passwordReset` mails the
// reset code, `setNewPassword` verifies it and sets the new password.
enum class VarnAuthOperation { signIn, signUp, verifyCode, resendCode, passwordReset, setNewPassword };
Q_ENUM_NS(VarnAuthOperation)

// How a failed account operation was understood.
enum class VarnAuthFailureCategory {
    accountAlreadyExists,
    rateLimited,
    network,
    invalidCredentials,
    emailNotConfirmed,
    expiredCode,
    invalidCode,
    passwordRejected, // too weak for the service, or the password it replaces
    malformedRequest,
    unknown,
};
Q_ENUM_NS(VarnAuthFailureCategory)

} // namespace accounts

using accounts::VarnAuthFailureCategory;
using accounts::VarnAuthOperation;
using accounts::VarnAuthView;

} // namespace varn
