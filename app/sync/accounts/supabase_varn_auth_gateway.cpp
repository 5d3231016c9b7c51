/*
 * Adapts SupabaseAuth to the gateway. Each call forwards its arguments to the matching Auth
 * request. The bool operations answer whether that response carried a session, and the void ones
 * only await completion. Any error the Auth client throws reaches the caller unchanged. Sign-up
 * and recovery codes both go through verifyOtp, told apart by EmailOtpType.
 */
#include "sync/accounts/supabase_varn_auth_gateway.h"

#include "sync/supabase_auth.h"

namespace varn {

QCoro::Task<bool> SupabaseVarnAuthGateway::signIn(QString email, QString password)
{
    const AuthResponse response = co_await auth_.signInWithPassword(std::move(email), std::move(password));
    co_return response.session.has_value();
}

QCoro::Task<bool> SupabaseVarnAuthGateway::signUp(QString email, QString password)
{
    const AuthResponse response = co_await auth_.signUp(std::move(email), std::move(password));
    co_return response.session.has_value();
}

QCoro::Task<bool> SupabaseVarnAuthGateway::verifySignupCode(QString email, QString code)
{
    const AuthResponse response = co_await auth_.verifyOtp(EmailOtpType::signup, std::move(email), std::move(code));
    co_return response.session.has_value();
}

QCoro::Task<void> SupabaseVarnAuthGateway::resendSignupCode(QString email)
{
    co_await auth_.resend(EmailOtpType::signup, std::move(email));
}

QCoro::Task<void> SupabaseVarnAuthGateway::sendPasswordReset(QString email, QString redirectTo)
{
    co_await auth_.resetPasswordForEmail(std::move(email), std::move(redirectTo));
}

QCoro::Task<bool> SupabaseVarnAuthGateway::verifyRecoveryCode(QString email, QString code)
{
    const AuthResponse response = co_await auth_.verifyOtp(EmailOtpType::recovery, std::move(email), std::move(code));
    co_return response.session.has_value();
}

QCoro::Task<void> SupabaseVarnAuthGateway::updatePassword(QString password)
{
    co_await auth_.updatePassword(std::move(password));
}

// Reads the client's current session, so callers can check for one after a response that carried
// none.
bool SupabaseVarnAuthGateway::hasSession() const { return auth_.currentSession().has_value(); }

} // namespace varn
