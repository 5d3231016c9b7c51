#pragma once

#include "model/clock.h"
#include "sync/auth_session.h"
#include "sync/supabase_http.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrlQuery>

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace varn {

class SessionStorage;

// What happened to the session, told to listeners with the session that
// results (none after a sign-out).
enum class AuthChangeEvent { initialSession, signedIn, signedOut, tokenRefreshed, userUpdated, passwordRecovery };

// The kinds of e-mailed one-time codes the Auth service verifies.
enum class EmailOtpType { signup, recovery, invite, magiclink, email, emailChange };
const char* otpTypeName(EmailOtpType type);

// The answer of an account operation: the session when one was made, and the
// user the service described (also when it made no session, e.g. a sign-up
// waiting for its e-mail code).
struct AuthResponse {
    std::optional<AuthSession> session;
    std::optional<AuthUser> user;
};

// Wakes the callers that wait for the refresh in flight. Each of them holds a
// share of it, so they still wake when the client is destroyed meanwhile.
class RefreshSettlement : public QObject {
    Q_OBJECT

signals:
    void settled();
};

// The client of the Auth service (/auth/v1): account operations, the current
// session, its refresh and its storage.
//
// Sessions are refreshed before they expire: by a timer while automatic
// refresh runs, and before every request of the other services whose token is
// within the refresh margin of its expiry. Refresh tokens are single-use, so
// only one refresh is ever in flight; callers that need one meanwhile wait for
// it. A refresh the service refuses (4xx) ends the session; one it asks to
// wait (429, its rate limit) keeps the session and fails with that AuthError;
// one that could not reach it keeps the session and fails with NetworkError.
// Expiry is kept on this device's clock (see AuthSession::fromTokenAnswer), so
// a clock hours off the service's still refreshes once per token lifetime.
//
// Account operations fail with AuthError (AuthNetworkError when the service
// could not be reached). Operations still suspended when the client is
// destroyed end without touching it: one whose caller waits for its outcome
// fails with NetworkError ("The backend client closed during ..."), unless
// its work was done; `initialize` and the timed refresh, whose outcome only
// listeners hear, simply stop.
class SupabaseAuth : public QObject {
    Q_OBJECT

public:
    // A token is refreshed this long before it expires, or halfway through
    // its lifetime when that is shorter.
    static constexpr std::int64_t refreshMarginSeconds = 60;
    // After a timed refresh that could not reach the service, that it failed
    // (5xx) or that it rate-limited (429). Other failures of a timed refresh
    // are not retried but logged (category "varn.sync.auth"), by class, status
    // and code only.
    static constexpr int refreshRetryMilliseconds = 10'000;

    // `storage` may be null: the session then lives in memory only.
    SupabaseAuth(SupabaseHttp& http, SessionStorage* storage, Clock::Source clock, bool autoRefreshToken,
                 QObject* parent = nullptr);
    ~SupabaseAuth() override;

    // Restores the stored session (refreshing it when it is due) and tells
    // listeners `initialSession` with whatever resulted. A stored text that is
    // not a session is removed.
    QCoro::Task<void> initialize();

    const std::optional<AuthSession>& currentSession() const { return session_; }
    std::optional<AuthUser> currentUser() const;

    // Creates an account. With e-mail confirmation on, the answer holds only
    // the user and the service mails a six-digit code.
    QCoro::Task<AuthResponse> signUp(QString email, QString password);
    QCoro::Task<AuthResponse> signInWithPassword(QString email, QString password);
    QCoro::Task<AuthResponse> verifyOtp(EmailOtpType type, QString email, QString token);
    QCoro::Task<void> resend(EmailOtpType type, QString email);
    // Mails a password-reset link that leads to `redirectTo` (PKCE flow).
    QCoro::Task<void> resetPasswordForEmail(QString email, QString redirectTo);
    // Completes a PKCE flow with the code the service put into the link.
    QCoro::Task<AuthResponse> exchangeCodeForSession(QString authCode);
    // Asks the service for the signed-in user (fails without a session).
    QCoro::Task<AuthUser> getUser();
    // Gives the signed-in user a new password (fails without a session). The
    // service ends the user's other sessions; this one goes on, and listeners
    // hear `userUpdated`.
    QCoro::Task<AuthUser> updatePassword(QString password);
    // Ends the session on this device whatever the service says; the service
    // is asked to revoke it first.
    QCoro::Task<void> signOut();
    QCoro::Task<AuthSession> refreshSession();

    // The bearer token for a request of the other services: the access token
    // (refreshed first when it is due) or, signed out, the public key.
    QCoro::Task<QString> bearerToken();
    // The bearer of the session signed in; throws without one, or when the
    // client is gone meanwhile (`what` names the request for the message).
    QCoro::Task<QString> signedInBearer(const char* what);

    // How long until the timed refresh, or none when no refresh is scheduled.
    std::optional<std::chrono::milliseconds> nextRefreshIn() const;

    void startAutoRefresh();
    void stopAutoRefresh();
    bool autoRefreshing() const { return autoRefresh_; }

signals:
    void authStateChanged(varn::AuthChangeEvent event, const std::optional<varn::AuthSession>& session);

private:
    enum class NetworkFailure { asAuthError, asNetworkError };

    struct Call {
        QByteArray method = "POST";
        QString path;
        QUrlQuery query;
        std::optional<Json> body;
        std::optional<QString> bearer;
        NetworkFailure networkFailure = NetworkFailure::asAuthError;
    };

    // Sends one request; a non-success answer becomes AuthError.
    QCoro::Task<Json> call(Call request);
    // Reads a token answer; keeps its session as signed in.
    QCoro::Task<AuthResponse> accept(Json answer, AuthChangeEvent event);
    QCoro::Task<void> setSession(AuthSession session, AuthChangeEvent event);
    QCoro::Task<void> dropSession();
    // Makes and keeps a new verifier (with `marker` appended in the store).
    QCoro::Task<QByteArray> startPkceFlow(QString marker);
    QCoro::Task<void> runTimedRefresh();

    std::int64_t nowSeconds() const;
    std::int64_t marginOf(const AuthSession& session) const;
    bool isDue(const AuthSession& session) const;
    void scheduleRefresh();

    SupabaseHttp& http_;
    SessionStorage* storage_;
    Clock::Source clock_;
    bool autoRefresh_;
    std::optional<AuthSession> session_;
    std::optional<QString> memoryVerifier_; // without a storage
    bool refreshing_ = false;
    std::exception_ptr refreshError_;
    std::shared_ptr<RefreshSettlement> settlement_ = std::make_shared<RefreshSettlement>();
    QTimer refreshTimer_;
};

} // namespace varn

Q_DECLARE_METATYPE(varn::AuthChangeEvent)
