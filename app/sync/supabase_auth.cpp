/*
 * Sends the application's account operations to the Auth service and keeps the signed-in session.
 * Each public operation builds a Call. `call()` sends it with the anon key or a bearer, and turns
 * a failed or non-JSON answer into an AuthError. Answers that carry tokens pass through `accept()`
 * into `setSession()`, which stores the session, emits `authStateChanged` and re-arms the
 * single-shot refresh timer. Only one refresh runs at a time: later callers wait on the shared
 * settlement signal and get its outcome. Since the object may be destroyed while a coroutine is
 * suspended, each coroutine checks a QPointer after every co_await before touching members.
 */
#include "sync/supabase_auth.h"

#include "sync/backend_errors.h"
#include "sync/pkce.h"
#include "sync/session_storage.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <typeinfo>

namespace varn {

namespace {

Q_LOGGING_CATEGORY(authLog, "varn.sync.auth")

// Marks a stored verifier as belonging to a password recovery, so completing
// that flow is reported as `passwordRecovery` rather than a plain sign-in.
const QString recoveryMarker = QStringLiteral("/PASSWORD_RECOVERY");

// Missing keys, non-string values and empty strings all give none. So {"code": 400} yields none
// for "code", while {"code": "bad_jwt"} yields "bad_jwt".
std::optional<QString> textOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// Auth answers errors as {"code": status, "error_code": "...", "msg": "..."};
// newer API versions put the error code into "code" and the text into
// "message"; the token endpoint may still answer in the OAuth form
// {"error": "...", "error_description": "..."}.
AuthError authErrorOf(const HttpResponse& response)
{
    std::optional<QString> code;
    // Parsing does not throw. A body that is not JSON gives a discarded value, which is no object,
    // so the error carries no code.
    const Json parsed = Json::parse(response.body.cbegin(), response.body.cend(), nullptr, false);
    if (parsed.is_object()) {
        // "error_code" wins over "code". In the older form "code" holds the numeric status, which
        // `textOf` rejects anyway as a non-string.
        code = textOf(parsed, "error_code");
        if (!code)
            code = textOf(parsed, "code");
    }
    std::string message = errorBodyMessage(response.body);
    // An empty or blank body has no message to use, so a 503 becomes "The Auth service answered
    // HTTP 503.".
    if (response.body.trimmed().isEmpty())
        message = "The Auth service answered HTTP " + std::to_string(response.status) + ".";
    return AuthError(message, response.status, code);
}

Json emailBody(const QString& email) { return Json{{"email", email.toStdString()}}; }

// The class of the exception being handled, for the log; never its message,
// which may echo a token or a response body.
const char* currentKind()
{
    // Rethrows the exception now being handled, so this may only be called inside a catch block;
    // with no active exception, `throw;` terminates the program.
    try {
        throw;
    } catch (const BackendError& error) {
        return error.kind();
    } catch (const std::exception& error) {
        return typeid(error).name();
    } catch (...) {
        return "unknown exception";
    }
}

void warnFailure(const char* what, const char* kind, std::optional<int> status = std::nullopt,
                 const std::optional<QString>& code = std::nullopt)
{
    // Builds text such as "AuthError, HTTP 400, code bad_jwt", leaving out the parts that are
    // absent.
    QString detail = QString::fromLatin1(kind);
    if (status)
        detail += QStringLiteral(", HTTP %1").arg(*status);
    if (code)
        detail += QStringLiteral(", code ") + *code;
    qCWarning(authLog).noquote() << what << "(" + detail + ")";
}

// The service refused the refresh token itself (4xx), as opposed to being
// unable to answer now (5xx) or asking the client to slow down (429).
bool isRefusal(const AuthError& error)
{
    const std::optional<int> status = error.status();
    // Examples: 400 or 401 count as a refusal; 429, 503 and an error without a status do not.
    return status && *status >= 400 && *status < 500 && *status != 429;
}

} // namespace

const char* otpTypeName(EmailOtpType type)
{
    // These are the wire names the service takes in the "type" field of /verify and /resend.
    switch (type) {
    case EmailOtpType::signup:
        return "signup";
    case EmailOtpType::recovery:
        return "recovery";
    case EmailOtpType::invite:
        return "invite";
    case EmailOtpType::magiclink:
        return "magiclink";
    case EmailOtpType::email:
        return "email";
    case EmailOtpType::emailChange:
        return "email_change";
    }
    // Reached only for a value outside the enumerators, which falls back to "signup".
    return "signup";
}

SupabaseAuth::SupabaseAuth(SupabaseHttp& http, SessionStorage* storage, Clock::Source clock, bool autoRefreshToken,
                           QObject* parent)
    : QObject(parent), http_(http), storage_(storage), clock_(std::move(clock)), autoRefresh_(autoRefreshToken)
{
    // Single-shot: each `scheduleRefresh()` arms one timeout for the next due time, and
    // `runTimedRefresh()` arms it again when it has to retry.
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, [this] { runTimedRefresh(); });
}

// Waiters hold their own copy of `settlement_`, so the signal still reaches them. They then find
// the object gone and throw clientClosedError.
SupabaseAuth::~SupabaseAuth()
{
    // Callers waiting for the refresh in flight learn that it will not settle.
    if (refreshing_)
        emit settlement_->settled();
}

std::optional<AuthUser> SupabaseAuth::currentUser() const
{
    if (!session_)
        return std::nullopt;
    return session_->user;
}

QCoro::Task<void> SupabaseAuth::initialize()
{
    QPointer<SupabaseAuth> self(this);
    // Without storage or a configured service there is nothing to restore, so listeners just hear
    // `initialSession` with no session.
    if (storage_ && http_.settings().isConfigured()) {
        co_await storage_->initialize();
        if (!self)
            co_return;
        const bool stored = co_await storage_->hasAccessToken();
        if (!self)
            co_return;
        std::optional<QString> text;
        if (stored)
            text = co_await storage_->accessToken();
        if (!self)
            co_return;
        bool unreadable = false;
        if (text) {
            try {
                // A stored text that no longer parses as a session is treated as absent and then
                // removed from storage.
                session_ = AuthSession::fromJson(parseJson(text->toStdString()), nowSeconds());
            } catch (const FormatError&) {
                unreadable = true;
            }
        }
        if (unreadable)
            co_await storage_->removePersistedSession();
        if (!self)
            co_return;
        if (session_ && isDue(*session_)) {
            // A refused refresh ends the session (and says so); an unreachable
            // service leaves the stored one to be refreshed later.
            try {
                // If the refresh is refused, `refreshSession()` drops the session, so listeners
                // hear `signedOut` before `initialSession` with none.
                co_await refreshSession();
            } catch (const BackendError&) {
            }
            if (!self)
                co_return;
        }
    }
    // Emitted on every path that reaches here, including when nothing was stored.
    emit authStateChanged(AuthChangeEvent::initialSession, session_);
    scheduleRefresh();
}

QCoro::Task<AuthResponse> SupabaseAuth::signUp(QString email, QString password)
{
    http_.requireConfigured();
    QPointer<SupabaseAuth> self(this);
    // The verifier is stored before the request and only its challenge is sent.
    // `exchangeCodeForSession()` later reads it back to redeem the code the e-mail link carries.
    const QByteArray verifier = co_await startPkceFlow({});
    if (!self)
        throw clientClosedError("a sign-up");
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    body["code_challenge"] = Pkce::challengeOf(verifier).toStdString();
    body["code_challenge_method"] = Pkce::challengeMethod;
    Call request{.path = QStringLiteral("/signup"), .body = std::move(body)};
    const Json answer = co_await call(std::move(request));
    if (!self)
        throw clientClosedError("a sign-up");
    // An answer with tokens signs in at once. When the account still needs confirming, the answer
    // carries only the user and the session stays unchanged.
    co_return co_await accept(answer, AuthChangeEvent::signedIn);
}

QCoro::Task<AuthResponse> SupabaseAuth::signInWithPassword(QString email, QString password)
{
    QUrlQuery query;
    // Password grant on /token; on success the answer carries the tokens `accept()` stores.
    query.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("password"));
    Json body = Json::object();
    body["email"] = email.toStdString();
    body["password"] = password.toStdString();
    Call request{.path = QStringLiteral("/token"), .query = query, .body = std::move(body)};
    QPointer<SupabaseAuth> self(this);
    const Json answer = co_await call(std::move(request));
    if (!self)
        throw clientClosedError("a sign-in");
    co_return co_await accept(answer, AuthChangeEvent::signedIn);
}

QCoro::Task<AuthResponse> SupabaseAuth::verifyOtp(EmailOtpType type, QString email, QString token)
{
    Json body = Json::object();
    body["type"] = otpTypeName(type);
    body["email"] = email.toStdString();
    body["token"] = token.toStdString();
    Call request{.path = QStringLiteral("/verify"), .body = std::move(body)};
    QPointer<SupabaseAuth> self(this);
    const Json answer = co_await call(std::move(request));
    if (!self)
        throw clientClosedError("a code verification");
    // A verified recovery code is reported as `passwordRecovery`, so listeners can ask for a new
    // password.
    co_return co_await accept(answer, type == EmailOtpType::recovery ? AuthChangeEvent::passwordRecovery
                                                                     : AuthChangeEvent::signedIn);
}

QCoro::Task<void> SupabaseAuth::resend(EmailOtpType type, QString email)
{
    Json body = Json::object();
    body["type"] = otpTypeName(type);
    body["email"] = email.toStdString();
    Call request{.path = QStringLiteral("/resend"), .body = std::move(body)};
    // The answer body is not used; only a failure, thrown by `call()`, matters to the caller.
    co_await call(std::move(request));
}

QCoro::Task<void> SupabaseAuth::resetPasswordForEmail(QString email, QString redirectTo)
{
    http_.requireConfigured();
    QPointer<SupabaseAuth> self(this);
    // The stored text becomes the verifier followed by the marker. That lets the later exchange
    // know it finishes a recovery.
    const QByteArray verifier = co_await startPkceFlow(recoveryMarker);
    if (!self)
        throw clientClosedError("a password reset");
    QUrlQuery query;
    if (!redirectTo.isEmpty())
        query.addQueryItem(QStringLiteral("redirect_to"), QString::fromLatin1(QUrl::toPercentEncoding(redirectTo)));
    Json body = emailBody(email);
    body["code_challenge"] = Pkce::challengeOf(verifier).toStdString();
    body["code_challenge_method"] = Pkce::challengeMethod;
    Call request{.path = QStringLiteral("/recover"), .query = query, .body = std::move(body)};
    co_await call(std::move(request));
}

QCoro::Task<AuthResponse> SupabaseAuth::exchangeCodeForSession(QString authCode)
{
    http_.requireConfigured();
    QPointer<SupabaseAuth> self(this);
    // The in-memory verifier only matters when there is no storage; with storage, the stored value
    // replaces it.
    std::optional<QString> stored = memoryVerifier_;
    if (storage_)
        stored = co_await storage_->codeVerifier();
    if (!self)
        throw clientClosedError("a code exchange");

    if (!stored || stored->isEmpty())
        throw AuthError("No PKCE flow is waiting for a code on this device.", std::nullopt, std::nullopt);
    // The verifier uses only unreserved characters, which exclude '/'. So the marker can only be
    // the suffix: a 64-character verifier plus the 18-character marker gives 82 characters, and
    // chopping 18 leaves the verifier.
    const bool recovery = stored->endsWith(recoveryMarker);
    const QString verifier = recovery ? stored->chopped(recoveryMarker.size()) : *stored;

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("pkce"));
    Json body = Json::object();
    body["auth_code"] = authCode.toStdString();
    body["code_verifier"] = verifier.toStdString();
    Call request{.path = QStringLiteral("/token"), .query = query, .body = std::move(body)};
    const Json answer = co_await call(std::move(request));
    if (!self)
        throw clientClosedError("a code exchange");
    // Cleared only after a successful exchange. A failed one keeps the verifier, so the same flow
    // can still be completed.
    memoryVerifier_.reset();
    if (storage_)
        co_await storage_->removeCodeVerifier();
    if (!self)
        throw clientClosedError("a code exchange");
    co_return co_await accept(answer, recovery ? AuthChangeEvent::passwordRecovery : AuthChangeEvent::signedIn);
}

QCoro::Task<QString> SupabaseAuth::signedInBearer(const char* what)
{
    http_.requireConfigured();
    // A signed-out client must not fall back to the anon key here, which `bearerToken()` alone
    // would do.
    if (!session_)
        throw AuthError("Auth session missing!", std::nullopt, std::nullopt);
    QPointer<SupabaseAuth> self(this);
    const QString bearer = co_await bearerToken();
    if (!self)
        throw clientClosedError(what);
    co_return bearer;
}

QCoro::Task<AuthUser> SupabaseAuth::getUser()
{
    const QString bearer = co_await signedInBearer("a user request");
    Call request{.method = QByteArray("GET"), .path = QStringLiteral("/user"), .bearer = bearer};
    const Json answer = co_await call(std::move(request));
    co_return AuthUser::fromJson(answer);
}

QCoro::Task<AuthUser> SupabaseAuth::updatePassword(QString password)
{
    QPointer<SupabaseAuth> self(this);
    const QString bearer = co_await signedInBearer("a password change");
    Json body = Json::object();
    body["password"] = password.toStdString();
    Call request{
        .method = QByteArray("PUT"), .path = QStringLiteral("/user"), .body = std::move(body), .bearer = bearer};
    const Json answer = co_await call(std::move(request));
    if (!self)
        throw clientClosedError("a password change");
    const AuthUser user = AuthUser::fromJson(answer);
    // The session as it is now (a refresh may have replaced it meanwhile), if it is still this user's.
    if (session_ && session_->user.id == user.id) {
        // Only the user part is replaced; the tokens stay those of the current session.
        AuthSession updated = *session_;
        updated.user = user;
        co_await setSession(std::move(updated), AuthChangeEvent::userUpdated);
        if (!self)
            throw clientClosedError("a password change");
    }
    co_return user;
}

QCoro::Task<void> SupabaseAuth::signOut()
{
    http_.requireConfigured();
    QPointer<SupabaseAuth> self(this);
    if (session_) {
        QUrlQuery query;
        // Local scope asks the service to end only this device's session.
        query.addQueryItem(QStringLiteral("scope"), QStringLiteral("local"));
        // Signing out promises that this device forgets the session; that
        // holds even when the service cannot be told (offline, or the session
        // is already gone there), and the forgotten tokens then simply expire.
        try {
            Call request{.path = QStringLiteral("/logout"), .query = query, .bearer = session_->accessToken};
            co_await call(std::move(request));
        } catch (const BackendError&) {
        }
        if (!self)
            throw clientClosedError("a sign-out");
    }
    // The session is dropped even when the logout call failed. A failure to remove the stored copy
    // still reaches the caller.
    co_await dropSession();
}

QCoro::Task<AuthSession> SupabaseAuth::refreshSession()
{
    http_.requireConfigured();
    QPointer<SupabaseAuth> self(this);
    // A refresh is already running: wait for it to settle and share its result instead of spending
    // the refresh token twice.
    if (refreshing_) {
        // Copied so the signal object outlives this object's destruction while waiting.
        const std::shared_ptr<RefreshSettlement> settlement = settlement_;
        co_await qCoro(settlement.get(), &RefreshSettlement::settled);
        if (!self)
            throw clientClosedError("a token refresh");
        if (refreshError_)
            std::rethrow_exception(refreshError_);
        if (!session_)
            throw AuthError("Auth session missing!", std::nullopt, std::nullopt);
        const AuthSession current = *session_; // copied: GCC 12 moves from a member named in co_return
        co_return current;
    }
    // Rechecked here because the waiting branch above handles its own missing-session case.
    if (!session_)
        throw AuthError("Auth session missing!", std::nullopt, std::nullopt);

    // Set before the first suspension, so any caller arriving during the request joins it. The
    // error of the previous refresh is cleared.
    refreshing_ = true;
    refreshError_ = nullptr;
    std::exception_ptr failure;
    bool refused = false;
    try {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
        Json body = Json::object();
        body["refresh_token"] = session_->refreshToken.toStdString();
        Call request{.path = QStringLiteral("/token"),
                     .query = query,
                     .body = std::move(body),
                     .networkFailure = NetworkFailure::asNetworkError};
        const Json answer = co_await call(std::move(request));
        // Skipped if the object died while the request was in flight; the check below then throws.
        if (self)
            co_await setSession(AuthSession::fromTokenAnswer(answer, nowSeconds()), AuthChangeEvent::tokenRefreshed);
    } catch (const AuthError& error) {
        failure = std::current_exception();
        refused = isRefusal(error);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        throw clientClosedError("a token refresh");
    // The refresh token was refused (revoked, reused or expired): the session
    // cannot come back, so it ends here. A rate-limited refresh is no refusal:
    // the token stays good and is tried again later.
    if (refused) {
        // Gone from memory whatever the storage says; the caller hears of the
        // refusal, and the refresh must settle for those waiting for it.
        try {
            co_await dropSession();
        } catch (...) {
            warnFailure("Removing a refused session from its storage failed", currentKind());
        }
        if (!self)
            throw clientClosedError("a token refresh");
    }
    // Settled only after the drop, so waiters resume after the session is gone. They then rethrow
    // the same `refreshError_`.
    refreshing_ = false;
    refreshError_ = failure;
    emit settlement_->settled();
    if (failure)
        std::rethrow_exception(failure);
    const AuthSession current = *session_; // copied: GCC 12 moves from a member named in co_return
    co_return current;
}

QCoro::Task<QString> SupabaseAuth::bearerToken()
{
    // Signed-out requests go out with the anon key.
    if (!session_)
        co_return http_.settings().anonKey.trimmed();
    // Even a token that is not yet due waits for a refresh in flight, since that refresh may
    // replace the token.
    if (isDue(*session_) || refreshing_) {
        const AuthSession fresh = co_await refreshSession();
        co_return fresh.accessToken;
    }
    // A copy by name: GCC 12 moves from a member named in co_return.
    const QString token = session_->accessToken;
    co_return token;
}

std::optional<std::chrono::milliseconds> SupabaseAuth::nextRefreshIn() const
{
    if (!refreshTimer_.isActive())
        return std::nullopt;
    return std::chrono::milliseconds(refreshTimer_.remainingTime());
}

void SupabaseAuth::startAutoRefresh()
{
    autoRefresh_ = true;
    scheduleRefresh();
}

void SupabaseAuth::stopAutoRefresh()
{
    autoRefresh_ = false;
    refreshTimer_.stop();
}

QCoro::Task<Json> SupabaseAuth::call(Call request)
{
    // Every path is relative to the service's /auth/v1 prefix, for example "/token" becomes
    // "/auth/v1/token".
    QUrl url = http_.settings().endpoint(QStringLiteral("/auth/v1") + request.path);
    if (!request.query.isEmpty())
        url.setQuery(request.query);
    // A request without its own bearer authenticates with the trimmed anon key.
    const QString bearer = request.bearer.value_or(http_.settings().anonKey.trimmed());
    HttpRequest outgoing{
        .method = request.method,
        .url = url,
        .headers = {{"Authorization", "Bearer " + bearer.toUtf8()}, {"Accept", "application/json"}},
    };
    // Content-Type and a body are sent only when the call has a JSON body; a GET has neither.
    if (request.body) {
        outgoing.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json;charset=UTF-8")));
        outgoing.body = QByteArray::fromStdString(encodeJson(*request.body));
    }

    HttpResponse response;
    try {
        response = co_await http_.send(std::move(outgoing));
    } catch (const NetworkError& error) {
        // When the request asks for `asAuthError`, network failures come out as AuthNetworkError
        // and keep the timed-out flag; otherwise the NetworkError is rethrown as it is.
        if (request.networkFailure == NetworkFailure::asAuthError)
            throw AuthNetworkError(error.what(), error.timedOut());
        throw;
    }
    if (!response.succeeded())
        throw authErrorOf(response);
    // A successful empty answer, as /logout or /recover may give, becomes a null Json rather than
    // a parse error.
    if (response.body.trimmed().isEmpty())
        co_return Json();
    const Json parsed = Json::parse(response.body.cbegin(), response.body.cend(), nullptr, false);
    if (parsed.is_discarded())
        throw AuthError("The Auth service sent an answer that is not JSON.", response.status, std::nullopt);
    co_return parsed;
}

QCoro::Task<AuthResponse> SupabaseAuth::accept(Json answer, AuthChangeEvent event)
{
    AuthResponse response;
    // Three shapes are accepted: a token answer, an object with a "user" object, or a bare user
    // with an "id". Anything else gives an empty response.
    if (holdsSession(answer)) {
        AuthSession session = AuthSession::fromTokenAnswer(answer, nowSeconds());
        response.user = session.user;
        response.session = session;
        QPointer<SupabaseAuth> self(this);
        co_await setSession(std::move(session), event);
        if (!self)
            throw clientClosedError("an account operation");
    } else if (answer.is_object() && answer.contains("user") && answer["user"].is_object()) {
        response.user = AuthUser::fromJson(answer["user"]);
    } else if (answer.is_object() && answer.contains("id")) {
        response.user = AuthUser::fromJson(answer);
    }
    co_return response;
}

QCoro::Task<void> SupabaseAuth::setSession(AuthSession session, AuthChangeEvent event)
{
    QPointer<SupabaseAuth> self(this);
    // Replaced before storing. If persisting throws, the new session is still in memory, but
    // listeners hear nothing and the timer is not re-armed.
    session_ = std::move(session);
    if (storage_)
        co_await storage_->persistSession(QString::fromStdString(encodeJson(session_->toJson())));
    if (!self)
        co_return;
    emit authStateChanged(event, session_);
    // After telling listeners: one of them may be the reason a refresh is due.
    scheduleRefresh();
}

QCoro::Task<void> SupabaseAuth::dropSession()
{
    QPointer<SupabaseAuth> self(this);
    // Forgotten and the timer stopped before the first suspension, so nothing can use or refresh
    // the ending session meanwhile.
    session_.reset();
    refreshTimer_.stop();
    // The session has ended here even when its stored copy could not be
    // removed: listeners hear it either way, the caller hears the failure.
    std::exception_ptr removalFailure;
    try {
        if (storage_)
            co_await storage_->removePersistedSession();
    } catch (...) {
        removalFailure = std::current_exception();
    }
    if (!self)
        co_return;
    emit authStateChanged(AuthChangeEvent::signedOut, std::nullopt);
    if (removalFailure)
        std::rethrow_exception(removalFailure);
}

QCoro::Task<QByteArray> SupabaseAuth::startPkceFlow(QString marker)
{
    const QByteArray verifier = Pkce::newVerifier();
    // Only the stored text carries the marker; the returned verifier is the bare one whose
    // challenge is sent.
    const QString kept = QString::fromLatin1(verifier) + marker;
    if (storage_)
        co_await storage_->persistCodeVerifier(kept);
    else
        memoryVerifier_ = kept;
    co_return verifier;
}

QCoro::Task<void> SupabaseAuth::runTimedRefresh()
{
    QPointer<SupabaseAuth> self(this);
    bool transient = false;
    try {
        co_await refreshSession();
        co_return;
    } catch (const NetworkError&) {
        transient = true;
    } catch (const AuthError& error) {
        // 5xx and 429 mean the service cannot answer now. Only those, and network failures, are
        // retried after `refreshRetryMilliseconds`; other failures are logged.
        transient = error.status() && (*error.status() >= 500 || *error.status() == 429);
        if (!transient)
            warnFailure("The timed token refresh failed", error.kind(), error.status(), error.errorCode());
    } catch (...) {
        warnFailure("The timed token refresh failed", currentKind());
    }
    // Nothing to retry once the object is gone, auto refresh is off, or a refused refresh ended
    // the session.
    if (!self || !autoRefresh_ || !session_)
        co_return;
    if (transient)
        refreshTimer_.start(refreshRetryMilliseconds);
    else if (!isDue(*session_))
        scheduleRefresh(); // a new session came before the failure (e.g. storing it failed)
}

std::int64_t SupabaseAuth::nowSeconds() const
{
    const std::int64_t micros = (clock_ ? clock_() : Clock::now()).microsSinceEpoch();
    // Rounds toward negative infinity, so -1 microsecond gives -1 second rather than 0, and
    // -1,500,000 gives -2.
    return micros >= 0 ? micros / 1'000'000 : -((-micros + 999'999) / 1'000'000);
}

std::int64_t SupabaseAuth::marginOf(const AuthSession& session) const
{
    // The margin is half the lifetime, capped at `refreshMarginSeconds`. A missing or zero
    // `expiresIn` counts as twice the cap, so the margin is the full cap. A 20-second session is
    // thus due 10 seconds before expiry whenever the cap exceeds 10.
    const std::int64_t lifetime = session.expiresIn > 0 ? session.expiresIn : 2 * refreshMarginSeconds;
    return std::min(refreshMarginSeconds, lifetime / 2);
}

bool SupabaseAuth::isDue(const AuthSession& session) const
{
    // Due from the margin before `expiresAt` onward, so expired sessions are always due.
    return nowSeconds() >= session.expiresAt - marginOf(session);
}

void SupabaseAuth::scheduleRefresh()
{
    if (!autoRefresh_ || !session_) {
        refreshTimer_.stop();
        return;
    }
    // Milliseconds from the same clock `nowSeconds()` uses, so tests with an injected clock see
    // consistent due times.
    const std::int64_t nowMillis = (clock_ ? clock_() : Clock::now()).microsSinceEpoch() / 1000;
    const std::int64_t dueMillis = (session_->expiresAt - marginOf(*session_)) * 1000;
    // Clamped because QTimer takes an int. An overdue session fires at once (0). For example,
    // expiresAt 1,000 s with a 60 s margin at now 900,000 ms waits 40,000 ms.
    refreshTimer_.start(int(std::clamp<std::int64_t>(dueMillis - nowMillis, 0, INT_MAX)));
}

} // namespace varn
