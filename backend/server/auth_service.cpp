/*
 * Serves the sign-up, password and refresh-token grants, code verification, resend, recovery, user
 * read and update, and logout endpoints under /auth/v1, answering in GoTrue's JSON shapes. Each
 * handler builds an AuthReply from the request's version header, then parses and checks the body
 * and consults the service's limiters (emailWindow_, attempts_, refreshes_). It then works on
 * Postgres through a pooled connection, with its writes in a transaction. Emailed codes are stored
 * only as a hash of address plus code, one per user and kind. A session is an auth.sessions row
 * plus a chain of hashed refresh tokens, and sessionJson signs its access token. The user,
 * updateUser and logout endpoints all start with checkSession on the bearer token.
 */
#include "auth_service.h"

#include <algorithm>
#include <regex>

#include "crypto.h"

namespace varn::local {
namespace {

// Lengths are counted in bytes, since refusedPassword compares std::string sizes, so a multi-byte
// character counts more than once.
constexpr std::size_t kMinimumPasswordLength = 8;
constexpr std::size_t kMaximumPasswordLength = 72; // what bcrypt reads
// Number of decimal digits randomDigits is asked for in each emailed code.
constexpr std::size_t kCodeLength = 6;
constexpr int kMostRefreshesAtOnce = 30; // GoTrue's burst for the token endpoint

// Columns every user lookup selects, in the order readUser reads them: id as text, email, password
// hash, a confirmed flag that arrives as "t" or "f", and the whole user object as JSON text with a
// single email identity.
const char* const kUserColumns = R"sql(
  u.id::text, u.email, u.encrypted_password, u.email_confirmed_at IS NOT NULL,
  json_build_object(
    'id', u.id, 'aud', u.aud, 'role', u.role, 'email', u.email,
    'email_confirmed_at', u.email_confirmed_at, 'phone', '',
    'confirmation_sent_at', u.confirmation_sent_at, 'recovery_sent_at', u.recovery_sent_at,
    'confirmed_at', u.email_confirmed_at, 'last_sign_in_at', u.last_sign_in_at,
    'app_metadata', u.raw_app_meta_data, 'user_metadata', u.raw_user_meta_data,
    'identities', json_build_array(json_build_object(
      'identity_id', u.id, 'id', u.id, 'user_id', u.id,
      'identity_data', json_build_object('email', u.email,
        'email_verified', u.email_confirmed_at IS NOT NULL, 'phone_verified', false, 'sub', u.id),
      'provider', 'email', 'last_sign_in_at', u.last_sign_in_at, 'created_at', u.created_at,
      'updated_at', u.updated_at, 'email', u.email)),
    'created_at', u.created_at, 'updated_at', u.updated_at, 'is_anonymous', false)::text
)sql";

// Looks a user up by id, which is cast to uuid so a malformed id raises a Postgres error, or by
// the exact normalized email. No row gives nullopt, and only the first row is read.
std::optional<UserRecord> readUser(PgConnection& connection, bool byId, const std::string& value)
{
    const auto result = connection.execParams(std::string("SELECT ") + kUserColumns + " FROM auth.users u WHERE "
                                                  + (byId ? "u.id = $1::uuid" : "u.email = $1"),
                                              {value});
    if (result.rows() == 0)
        return std::nullopt;
    // Column 3 is a boolean in text form, so only "t" counts as confirmed. Column 4 is parsed back
    // into Json for replies and token claims.
    return UserRecord{result.text(0, 0), result.text(0, 1), result.text(0, 2), result.text(0, 3) == "t",
                      Json::parse(result.text(0, 4))};
}

// What GoTrue answers a sign-up with an address that already has a confirmed account: a user
// made up on the spot, with a new id, no identities and no confirmation, which nothing can use.
Json obfuscatedUser(const std::string& email, const Json& metadata, const std::string& now)
{
    // The id is new on every call, so two sign-ups for the same confirmed address answer with
    // different ids. Nothing is written to the database.
    return {{"id", randomUuid()},
            {"aud", "authenticated"},
            {"role", ""},
            {"email", email},
            {"email_confirmed_at", nullptr},
            {"phone", ""},
            {"confirmation_sent_at", now},
            {"recovery_sent_at", nullptr},
            {"confirmed_at", nullptr},
            {"last_sign_in_at", nullptr},
            {"app_metadata", {{"provider", "email"}, {"providers", Json::array({"email"})}}},
            {"user_metadata", metadata},
            {"identities", Json::array()},
            {"created_at", now},
            {"updated_at", now},
            {"is_anonymous", false}};
}

bool validEmail(const std::string& email)
{
    static const std::regex pattern(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
    return !email.empty() && email.size() <= 255 && std::regex_match(email, pattern);
}

// A missing key or a non-string value (number, null, object) comes back empty, so callers treat a
// wrong type as absent.
std::string stringField(const Json& body, const char* key)
{
    return body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : std::string();
}

std::string normalizedEmail(const Json& body) { return toLower(trim(stringField(body, "email"))); }

// The hash covers address and code together, so verify must hash the same normalized address that
// signup or mailCode used. The plain code is not written to the database.
std::string codeHash(const std::string& email, const std::string& code) { return sha256Hex(email + code); }

// Each CodeMail gives the mail type (also the rate-limit key prefix), the one_time_tokens kind,
// and the statement that stamps the sent time, with $1 the user id and $2 the time.
constexpr CodeMail kSignupMail{"signup", "confirmation_token",
                               "UPDATE auth.users SET confirmation_sent_at = $2 WHERE id = $1::uuid"};
constexpr CodeMail kRecoveryMail{"recovery", "recovery_token",
                                 "UPDATE auth.users SET recovery_sent_at = $2 WHERE id = $1::uuid"};

// GoTrue answers in the shape the caller asked for: the 2024-01-01 API version (sent by current
// client libraries) gets {"code","message"}, older callers {"code": status, "error_code", "msg"}.
class AuthReply {
public:
    // A version counts only if it has the form YYYY-MM-DD, and string comparison then orders it as
    // a date. So "2024-05-10" selects the new shape, while "2023-12-31", "latest" or no header
    // select the old one. The chosen version is echoed back.
    AuthReply(const httplib::Request& req, httplib::Response& res) : res_(res)
    {
        static const std::regex datePattern(R"(^\d{4}-\d{2}-\d{2}$)");
        const auto version = req.get_header_value("X-Supabase-Api-Version");
        newApi_ = std::regex_match(version, datePattern) && version >= "2024-01-01";
        if (newApi_)
            res_.set_header("X-Supabase-Api-Version", "2024-01-01");
    }

    void ok(const Json& body) { sendJson(res_, 200, body); }
    // Only the status is set; no body is written.
    void noContent() { res_.status = 204; }

    // The base body comes in the caller's shape, then extra is merged over it. refusedPassword
    // uses this to add a weak_password object beside code and message, and an extra key named like
    // a base key would replace it.
    void error(int status, const std::string& code, const std::string& message, const Json& extra = Json::object())
    {
        Json body = newApi_ ? Json{{"code", code}, {"message", message}}
                            : Json{{"code", status}, {"error_code", code}, {"msg", message}};
        for (const auto& [key, value] : extra.items())
            body[key] = value;
        sendJson(res_, status, body);
    }

    void badJson(const std::string& detail)
    {
        error(400, "bad_json", "Could not parse request body as JSON: " + detail);
    }
    void invalidEmail() { error(400, "validation_failed", "Unable to validate email address: invalid format"); }
    void emailRateLimited(std::int64_t waitSeconds)
    {
        error(429, "over_email_send_rate_limit",
              "For security purposes, you can only request this after " + std::to_string(waitSeconds) + " seconds.");
    }
    void requestRateLimited() { error(429, "over_request_rate_limit", "Request rate limit reached"); }

    // Answers a password GoTrue would not store and says so; a good one is left to the caller.
    bool refusedPassword(const std::string& password)
    {
        // A password that is too long is answered 400 and one that is too short 422. For example,
        // a 5-byte password gets reasons ["length"]. An empty password lands in the short branch
        // unless the caller refuses it first, as signup does.
        if (password.size() > kMaximumPasswordLength) {
            error(400, "validation_failed",
                  "Password cannot be longer than " + std::to_string(kMaximumPasswordLength) + " characters");
            return true;
        }
        if (password.size() < kMinimumPasswordLength) {
            error(422, "weak_password",
                  "Password should be at least " + std::to_string(kMinimumPasswordLength) + " characters.",
                  {{"weak_password", {{"reasons", Json::array({"length"})}}}});
            return true;
        }
        return false;
    }

private:
    // Held by reference, so an AuthReply must not outlive the response it writes.
    httplib::Response& res_;
    // Set once in the constructor; it fixes the error shape for every later call.
    bool newApi_ = false;
};

} // namespace

// The refresh limiter's second argument is the configured rate capped at kMostRefreshesAtOnce. A
// limit of 100 gives 30 and a limit of 10 gives 10. The decoy hash is made once from a random
// token, so passwordGrant always has a hash to verify against.
AuthService::AuthService(ServerContext& context)
    : context_(context), emailWindow_(context.options.emailRateWindowSeconds),
      attempts_(context.options.requestRateLimit),
      refreshes_(context.options.tokenRefreshRateLimit,
                 std::min(context.options.tokenRefreshRateLimit, kMostRefreshesAtOnce)),
      decoyPasswordHash_(hashPassword(randomToken(16)))
{
}

void AuthService::registerRoutes(httplib::Server& server)
{
    // Wraps a member-function pointer in a handler that calls it on this service, so the service
    // must outlive the server's routes.
    const auto bind = [this](void (AuthService::*handler)(const httplib::Request&, httplib::Response&)) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) { (this->*handler)(req, res); };
    };
    server.Post("/auth/v1/signup", bind(&AuthService::signup));
    server.Post("/auth/v1/token", bind(&AuthService::token));
    server.Post("/auth/v1/verify", bind(&AuthService::verify));
    server.Post("/auth/v1/resend", bind(&AuthService::resend));
    server.Post("/auth/v1/recover", bind(&AuthService::recover));
    server.Get("/auth/v1/user", bind(&AuthService::user));
    server.Put("/auth/v1/user", bind(&AuthService::updateUser));
    server.Post("/auth/v1/logout", bind(&AuthService::logout));
}

void AuthService::signup(const httplib::Request& req, httplib::Response& res)
{
    AuthReply reply(req, res);
    std::string parseError;
    // An empty result means the body could not be used as a JSON object, and parseError carries
    // the detail into the bad_json message.
    const auto body = jsonObjectBody(req, &parseError);
    if (!body)
        return reply.badJson(parseError);
    const auto email = normalizedEmail(*body);
    if (!validEmail(email))
        return reply.invalidEmail();
    const auto password = stringField(*body, "password");
    // An absent or non-string password reads as empty and is answered 422 before the length checks
    // run.
    if (password.empty())
        return reply.error(422, "validation_failed", "Signup requires a valid password");
    if (reply.refusedPassword(password))
        return;
    // User metadata is taken from "data" only when that is an object; anything else stores {}.
    const auto metadata = body->contains("data") && (*body)["data"].is_object() ? (*body)["data"] : Json::object();

    auto connection = context_.pool.acquire();
    // This lookup runs before the transaction, so two concurrent sign-ups of a new address can
    // both pass it. The unique violation caught below then answers the later one.
    const auto existing = readUser(*connection, false, email);
    if (existing && existing->confirmed) {
        // Whether an address has an account is nobody's business: the answer looks like a new
        // sign-up's, and no mail goes out.
        return reply.ok(obfuscatedUser(email, metadata, isoUtc(context_.clock.now())));
    }
    // The window is checked only after the confirmed case, so probing a confirmed address never
    // uses it up. The key is per kind and address, and a positive result is the number of seconds
    // left to wait.
    if (const auto wait = emailWindow_.trySend("signup:" + email, context_.clock.nowSeconds()); wait > 0) {
        return reply.emailRateLimited(wait);
    }
    const auto code = randomDigits(kCodeLength);
    const auto now = isoUtc(context_.clock.now());
    std::string userId;
    try {
        PgTransaction transaction(*connection);
        if (existing) {
            // An unconfirmed sign-up may be repeated, but whoever repeats it may not own the
            // address: the account stays as first made (its password too) and a new code is sent.
            userId = existing->id;
            connection->execParams("UPDATE auth.users SET confirmation_sent_at = $2 WHERE id = $1::uuid",
                                   {userId, now});
        } else {
            // Hashed only for a new account. A repeated unconfirmed sign-up ignores the password
            // it carries.
            const auto passwordHash = hashPassword(password);
            userId = randomUuid();
            connection->execParams(
                "INSERT INTO auth.users (id, email, encrypted_password, raw_user_meta_data, "
                "confirmation_sent_at, created_at, updated_at) VALUES ($1, $2, $3, $4::jsonb, $5, $5, "
                "$5)",
                {userId, email, passwordHash, metadata.dump(), now});
        }
        // Replaces any earlier confirmation code in the same transaction, so the account row and
        // its code commit together.
        storeCode(*connection, userId, "confirmation_token", email, code);
        transaction.commit();
    } catch (const PgError& error) {
        // 23505 is Postgres's unique_violation: the insert collided with a row written after the
        // lookup, such as a concurrent sign-up of the same address.
        if (error.sqlstate == "23505") {
            return reply.error(422, "user_already_exists", "User already registered");
        }
        throw;
    }
    // Mail is delivered only after commit, so a rolled-back sign-up never sends a code that was
    // not stored.
    context_.mailbox.deliver({email, code, "signup", std::nullopt});
    // Read back by id, so the reply shows the stored row with its database timestamps.
    reply.ok(readUser(*connection, true, userId)->json);
}

void AuthService::token(const httplib::Request& req, httplib::Response& res)
{
    // The grant type is read as a request parameter, while the credentials come from the JSON body
    // parsed below.
    const auto grant = req.get_param_value("grant_type");
    if (grant != "password" && grant != "refresh_token") {
        return AuthReply(req, res).error(400, "validation_failed", "unsupported_grant_type");
    }
    // GoTrue limits the grant per client address before it reads the request.
    if (grant == "refresh_token" && !refreshes_.tryTake(req.remote_addr, context_.clock.now()))
        return AuthReply(req, res).requestRateLimited();
    std::string parseError;
    const auto body = jsonObjectBody(req, &parseError);
    if (!body)
        return AuthReply(req, res).badJson(parseError);
    if (grant == "password")
        return passwordGrant(req, res, *body);
    refreshGrant(req, res, *body);
}

void AuthService::passwordGrant(const httplib::Request& req, httplib::Response& res, const Json& body)
{
    AuthReply reply(req, res);
    const auto email = normalizedEmail(body);
    const auto password = stringField(body, "password");
    // Attempts are counted per normalized address before any database work, including ones that
    // fail later. Every request with an empty address shares the key "password:".
    if (!attempts_.tryAttempt("password:" + email, context_.clock.nowSeconds())) {
        return reply.requestRateLimited();
    }
    auto connection = context_.pool.acquire();
    const auto user = email.empty() ? std::nullopt : readUser(*connection, false, email);
    // An unknown or empty address is still verified, against the decoy hash, so both cases do the
    // same hashing work before the shared reply.
    const bool passwordMatches = verifyPassword(password, user ? user->passwordHash : decoyPasswordHash_);
    // A missing user and a wrong password give the same reply.
    if (!user || !passwordMatches) {
        return reply.error(400, "invalid_credentials", "Invalid login credentials");
    }
    // Checked after the password, so that an unconfirmed address is only revealed to its owner.
    if (!user->confirmed)
        return reply.error(400, "email_not_confirmed", "Email not confirmed");
    // Stamping the sign-in, re-reading the user and creating the session share one transaction, so
    // the reply's user already shows the new last_sign_in_at.
    PgTransaction transaction(*connection);
    connection->execParams("UPDATE auth.users SET last_sign_in_at = $2 WHERE id = $1::uuid",
                           {user->id, isoUtc(context_.clock.now())});
    const auto signedIn = readUser(*connection, true, user->id);
    auto session = createSession(*connection, *signedIn, "password");
    transaction.commit();
    reply.ok(session);
}

void AuthService::refreshGrant(const httplib::Request& req, httplib::Response& res, const Json& body)
{
    AuthReply reply(req, res);
    const auto refreshToken = stringField(body, "refresh_token");
    if (refreshToken.empty()) {
        return reply.error(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
    }
    auto connection = context_.pool.acquire();
    PgTransaction transaction(*connection);
    // Locked, so that two refreshes with one token cannot both succeed.
    const auto found =
        connection->execParams("SELECT id, user_id::text, session_id::text, revoked FROM auth.refresh_tokens "
                               "WHERE token_hash = $1 FOR UPDATE",
                               {sha256Hex(refreshToken)});
    if (found.rows() == 0) {
        return reply.error(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
    }
    const auto tokenId = found.text(0, 0);
    const auto userId = found.text(0, 1);
    const auto sessionId = found.text(0, 2);
    if (found.text(0, 3) == "t") {
        // A rotated token came back: it may have been stolen, so the whole session's family ends.
        connection->execParams("UPDATE auth.refresh_tokens SET revoked = true WHERE session_id = $1::uuid",
                               {sessionId});
        transaction.commit();
        return reply.error(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
    }
    const auto user = readUser(*connection, true, userId);
    // Rotation revokes the presented token and adds a new one to the same session, so only the
    // newest token of a session can refresh. The session id carries over into the new access
    // token.
    const auto next = randomToken(24);
    const auto now = isoUtc(context_.clock.now());
    connection->execParams("UPDATE auth.refresh_tokens SET revoked = true WHERE id = $1", {tokenId});
    connection->execParams("INSERT INTO auth.refresh_tokens (token_hash, user_id, session_id, created_at) "
                           "VALUES ($1, $2::uuid, $3::uuid, $4)",
                           {sha256Hex(next), userId, sessionId, now});
    // Bumping updated_at marks when the session was last refreshed.
    connection->execParams("UPDATE auth.sessions SET updated_at = $2 WHERE id = $1::uuid", {sessionId, now});
    transaction.commit();
    // The amr method is "password" on every refresh; expiry is counted afresh from now.
    reply.ok(sessionJson(*user, sessionId, next, "password"));
}

void AuthService::verify(const httplib::Request& req, httplib::Response& res)
{
    AuthReply reply(req, res);
    std::string parseError;
    const auto body = jsonObjectBody(req, &parseError);
    if (!body)
        return reply.badJson(parseError);
    const auto type = stringField(*body, "type");
    // The value is a Postgres array literal, bound as text and cast to text[] in the query.
    // "email" accepts either a confirmation or a recovery code.
    std::string tokenTypes;
    if (type == "signup")
        tokenTypes = "{confirmation_token}";
    else if (type == "recovery")
        tokenTypes = "{recovery_token}";
    else if (type == "email")
        tokenTypes = "{confirmation_token,recovery_token}";
    else
        return reply.error(400, "validation_failed", "Unsupported verification type");
    const auto email = normalizedEmail(*body);
    // The code is trimmed, so spaces pasted around it do not matter. The address is normalized
    // just as it was at send time, which codeHash depends on.
    const auto code = trim(stringField(*body, "token"));
    if (email.empty() || code.empty()) {
        return reply.error(400, "validation_failed", "Verify requires an email and a token");
    }
    // Limited per address before any lookup, so repeated guesses are slowed even for an address
    // with no account.
    if (!attempts_.tryAttempt("verify:" + email, context_.clock.nowSeconds())) {
        return reply.requestRateLimited();
    }
    auto connection = context_.pool.acquire();
    PgTransaction transaction(*connection);
    const auto user = readUser(*connection, false, email);
    // A code counts only if created strictly after now minus the expiry. With 3600 seconds, a code
    // made 3601 seconds ago is refused.
    const auto oldestValid = isoUtc(context_.clock.now() - std::chrono::seconds(context_.options.otpExpirySeconds));
    const auto found =
        user ? connection->execParams("SELECT id FROM auth.one_time_tokens WHERE user_id = $1::uuid AND "
                                      "token_type = ANY($2::text[]) AND token_hash = $3 AND created_at > $4 FOR UPDATE",
                                      {user->id, tokenTypes, codeHash(email, code), oldestValid})
             : PgResult(nullptr);
    // GoTrue does not tell a wrong code from an expired one.
    if (!user || found.rows() == 0) {
        return reply.error(403, "otp_expired", "Token has expired or is invalid");
    }
    const auto now = isoUtc(context_.clock.now());
    // The code is deleted once used, so it verifies only once. The FOR UPDATE lock above keeps two
    // concurrent verifies from both finding it.
    connection->execParams("DELETE FROM auth.one_time_tokens WHERE id = $1", {found.text(0, 0)});
    // coalesce keeps the first confirmation time when a recovery code is used on a confirmed
    // account. An unconfirmed account becomes confirmed by either kind of code.
    connection->execParams("UPDATE auth.users SET email_confirmed_at = coalesce(email_confirmed_at, $2), "
                           "last_sign_in_at = $2, updated_at = $2 WHERE id = $1::uuid",
                           {user->id, now});
    const auto confirmed = readUser(*connection, true, user->id);
    // Every successful verify also signs the user in, recording "otp" as the method.
    auto session = createSession(*connection, *confirmed, "otp");
    transaction.commit();
    reply.ok(session);
}

void AuthService::resend(const httplib::Request& req, httplib::Response& res)
{
    AuthReply reply(req, res);
    std::string parseError;
    const auto body = jsonObjectBody(req, &parseError);
    if (!body)
        return reply.badJson(parseError);
    // Only signup codes can be resent; any other type gets the upstream error text.
    if (stringField(*body, "type") != "signup") {
        return reply.error(400, "validation_failed",
                           "Missing one of these types: signup, email_change, sms, phone_change");
    }
    const auto email = normalizedEmail(*body);
    if (!validEmail(email))
        return reply.invalidEmail();
    auto connection = context_.pool.acquire();
    const auto user = readUser(*connection, false, email);
    // Unknown and already confirmed addresses get the same answer, and no mail.
    if (!user || user->confirmed)
        return reply.ok(Json::object());
    // mailCode keys the window as "signup:" plus the address, the same key signup uses, so a
    // resend just after signing up is told to wait.
    if (const auto wait = mailCode(*connection, user->id, email, kSignupMail, std::nullopt); wait > 0)
        return reply.emailRateLimited(wait);
    reply.ok(Json::object());
}

void AuthService::recover(const httplib::Request& req, httplib::Response& res)
{
    AuthReply reply(req, res);
    std::string parseError;
    const auto body = jsonObjectBody(req, &parseError);
    if (!body)
        return reply.badJson(parseError);
    const auto email = normalizedEmail(*body);
    if (!validEmail(email))
        return reply.invalidEmail();
    std::optional<std::string> redirectTo;
    // A redirect_to request parameter wins over one in the body, and an empty body value counts as
    // none.
    if (req.has_param("redirect_to"))
        redirectTo = req.get_param_value("redirect_to");
    else if (const auto fromBody = stringField(*body, "redirect_to"); !fromBody.empty())
        redirectTo = fromBody;

    auto connection = context_.pool.acquire();
    const auto user = readUser(*connection, false, email);
    // An unknown address gets the same answer as a known one.
    if (!user)
        return reply.ok(Json::object());
    // Unlike resend, a known but unconfirmed address still gets a recovery code.
    if (const auto wait = mailCode(*connection, user->id, email, kRecoveryMail, redirectTo); wait > 0)
        return reply.emailRateLimited(wait);
    reply.ok(Json::object());
}

// Returns the seconds still to wait when this kind's window for the address is closed, having
// written nothing. Otherwise it stores the code and stamps the sent time in one transaction, hands
// the code to the mailbox after commit, and returns 0.
std::int64_t AuthService::mailCode(PgConnection& connection, const std::string& userId, const std::string& email,
                                   const CodeMail& mail, std::optional<std::string> redirectTo)
{
    const std::string type = mail.type;
    if (const auto wait = emailWindow_.trySend(type + ":" + email, context_.clock.nowSeconds()); wait > 0)
        return wait;
    const auto code = randomDigits(kCodeLength);
    PgTransaction transaction(connection);
    storeCode(connection, userId, mail.tokenType, email, code);
    connection.execParams(mail.markSent, {userId, isoUtc(context_.clock.now())});
    transaction.commit();
    context_.mailbox.deliver({email, code, type, std::move(redirectTo)});
    return 0;
}

// Records the first problem found in status, errorCode and message and leaves user empty. A
// missing token gives 401 and every later problem 403. Only a fully passed check has status 0 and
// a user.
SessionCheck AuthService::checkSession(const httplib::Request& req, PgConnection& connection) const
{
    SessionCheck check;
    const auto token = bearerToken(req);
    if (token.empty()) {
        check.status = 401;
        check.errorCode = "no_authorization";
        check.message = "This endpoint requires a valid Bearer token";
        return check;
    }
    const auto identity = identifyCaller(token, context_);
    check.status = 403;
    check.errorCode = "bad_jwt";
    switch (identity.problem) {
    case JwtProblem::Malformed:
        check.message = "invalid JWT: unable to parse or verify signature, token is malformed";
        return check;
    case JwtProblem::BadSignature:
        check.message = "invalid JWT: unable to parse or verify signature, signature is invalid";
        return check;
    case JwtProblem::Expired:
        check.message = "invalid JWT: unable to parse or verify signature, token has invalid claims: token is "
                        "expired";
        return check;
    case JwtProblem::None:
        break;
    }
    // A token that verifies but carries no sub is refused before any query.
    if (!identity.identity.userId) {
        check.message = "invalid claim: missing sub claim";
        return check;
    }
    // caller is filled before the database checks, so handlers can read the session id from it
    // later.
    check.caller = identity.identity;
    try {
        // Tokens without a session_id claim skip this check and are judged by the user alone. A
        // deleted session fails here even while its JWT has not expired.
        if (identity.identity.sessionId) {
            const auto session =
                connection.execParams("SELECT 1 FROM auth.sessions WHERE id = $1::uuid AND user_id = $2::uuid",
                                      {*identity.identity.sessionId, *identity.identity.userId});
            if (session.rows() == 0) {
                check.errorCode = "session_not_found";
                check.message = "Session from session_id claim in JWT does not exist";
                return check;
            }
        }
        check.user = readUser(connection, true, *identity.identity.userId);
    } catch (const PgError& error) {
        if (error.sqlstate != "22P02")
            throw; // a sub or session id that is no UUID
    }
    if (!check.user) {
        check.errorCode = "user_not_found";
        check.message = "User from sub claim in JWT does not exist";
        return check;
    }
    check.status = 0;
    return check;
}

void AuthService::user(const httplib::Request& req, httplib::Response& res)
{
    AuthReply reply(req, res);
    auto connection = context_.pool.acquire();
    const auto check = checkSession(req, *connection);
    if (!check.user)
        return reply.error(check.status, check.errorCode, check.message);
    reply.ok(check.user->json);
}

void AuthService::updateUser(const httplib::Request& req, httplib::Response& res)
{
    AuthReply reply(req, res);
    auto connection = context_.pool.acquire();
    const auto check = checkSession(req, *connection);
    if (!check.user)
        return reply.error(check.status, check.errorCode, check.message);
    std::string parseError;
    const auto body = jsonObjectBody(req, &parseError);
    if (!body)
        return reply.badJson(parseError);
    // Only the password can change here; anything else would be answered as done without being done.
    for (const char* field : {"email", "phone", "data", "app_metadata", "nonce"}) {
        const auto found = body->find(field);
        // A field counts as a change only when it holds something other than null or an empty
        // string. So "data": null or "email": "" passes, while "data": {} is refused.
        if (found != body->end() && !found->is_null() && !(found->is_string() && found->get<std::string>().empty()))
            return reply.error(422, "validation_failed", "This server changes only the password of a user.");
    }
    const auto found = body->find("password");
    // With no password there is nothing to change, and the current user is returned unchanged.
    if (found == body->end() || found->is_null())
        return reply.ok(check.user->json);
    if (!found->is_string())
        return reply.badJson("password must be a string");
    const auto password = found->get<std::string>();
    if (reply.refusedPassword(password))
        return;
    // Checked against the stored hash, so the current password cannot be set again.
    if (verifyPassword(password, check.user->passwordHash)) {
        return reply.error(422, "same_password", "New password should be different from the old password.");
    }
    const auto now = isoUtc(context_.clock.now());
    PgTransaction transaction(*connection);
    // As GoTrue: codes sent before no longer count, and every other session of the user ends.
    connection->execParams("UPDATE auth.users SET encrypted_password = $2, confirmation_sent_at = NULL, "
                           "recovery_sent_at = NULL, updated_at = $3 WHERE id = $1::uuid",
                           {check.user->id, hashPassword(password), now});
    // Every pending code of every kind is removed, matching the sent times cleared above.
    connection->execParams("DELETE FROM auth.one_time_tokens WHERE user_id = $1::uuid", {check.user->id});
    connection->execParams("DELETE FROM auth.sessions WHERE user_id = $1::uuid AND id <> $2::uuid",
                           {check.user->id, check.caller.sessionId.value_or("00000000-0000-0000-0000-000000000000")});
    transaction.commit();
    // Read back after commit, so the reply shows the new updated_at.
    reply.ok(readUser(*connection, true, check.user->id)->json);
}

void AuthService::logout(const httplib::Request& req, httplib::Response& res)
{
    AuthReply reply(req, res);
    auto connection = context_.pool.acquire();
    const auto check = checkSession(req, *connection);
    if (!check.user)
        return reply.error(check.status, check.errorCode, check.message);
    // Without a scope the logout is global, ending every session of the user, the caller's
    // included.
    const auto scope = req.has_param("scope") ? req.get_param_value("scope") : std::string("global");
    const auto session = check.caller.sessionId.value_or("00000000-0000-0000-0000-000000000000");
    if (scope == "global") {
        connection->execParams("DELETE FROM auth.sessions WHERE user_id = $1::uuid", {check.user->id});
    } else if (scope == "local") {
        connection->execParams("DELETE FROM auth.sessions WHERE id = $1::uuid", {session});
    } else if (scope == "others") {
        connection->execParams("DELETE FROM auth.sessions WHERE user_id = $1::uuid AND id <> $2::uuid",
                               {check.user->id, session});
    } else {
        return reply.error(400, "validation_failed",
                           "Unsupported logout scope \"" + scope + "\". Use global, local or others.");
    }
    // Any accepted scope answers 204 with no body, even when no row was deleted.
    reply.noContent();
}

// Writes a session row and its first refresh token under one timestamp. Only the token's hash is
// stored, so the raw token exists only in the returned JSON. Callers run it inside their own
// transaction.
Json AuthService::createSession(PgConnection& connection, const UserRecord& user, const std::string& method)
{
    const auto sessionId = randomUuid();
    const auto refreshToken = randomToken(24);
    const auto now = isoUtc(context_.clock.now());
    connection.execParams("INSERT INTO auth.sessions (id, user_id, created_at, updated_at) VALUES ($1, $2::uuid, $3, "
                          "$3)",
                          {sessionId, user.id, now});
    connection.execParams("INSERT INTO auth.refresh_tokens (token_hash, user_id, session_id, created_at) "
                          "VALUES ($1, $2::uuid, $3::uuid, $4)",
                          {sha256Hex(refreshToken), user.id, sessionId, now});
    return sessionJson(user, sessionId, refreshToken, method);
}

Json AuthService::sessionJson(const UserRecord& user, const std::string& sessionId, const std::string& refreshToken,
                              const std::string& method) const
{
    // iat and exp come from one clock reading. For example, now 1000 with a 3600-second expiry
    // gives exp and expires_at of 4600.
    const auto now = context_.clock.nowSeconds();
    const auto expiresAt = now + context_.options.jwtExpirySeconds;
    Json amr = Json::array();
    amr.push_back(Json{{"method", method}, {"timestamp", now}});
    const Json claims = {{"aud", "authenticated"},
                         {"exp", expiresAt},
                         {"iat", now},
                         {"iss", context_.publicUrl + "/auth/v1"},
                         {"sub", user.id},
                         {"email", user.email},
                         {"phone", ""},
                         {"app_metadata", user.json["app_metadata"]},
                         {"user_metadata", user.json["user_metadata"]},
                         {"role", "authenticated"},
                         {"aal", "aal1"},
                         {"amr", amr},
                         {"session_id", sessionId},
                         {"is_anonymous", false}};
    // The access token is signed with the server's JWT secret. Metadata claims are copied from the
    // user JSON as it was read, so later changes appear only in the next token.
    return {{"access_token", signJwt(claims, context_.jwtSecret)},
            {"token_type", "bearer"},
            {"expires_in", context_.options.jwtExpirySeconds},
            {"expires_at", expiresAt},
            {"refresh_token", refreshToken},
            {"user", user.json}};
}

// Stores the address in relates_to and the current time in created_at, which verify compares
// against the expiry.
void AuthService::storeCode(PgConnection& connection, const std::string& userId, const std::string& tokenType,
                            const std::string& email, const std::string& code)
{
    // One live code per user and kind: a new code replaces the one sent before.
    connection.execParams("INSERT INTO auth.one_time_tokens (user_id, token_type, token_hash, relates_to, created_at) "
                          "VALUES ($1::uuid, $2, $3, $4, $5) ON CONFLICT (user_id, token_type) DO UPDATE SET "
                          "token_hash = excluded.token_hash, relates_to = excluded.relates_to, "
                          "created_at = excluded.created_at",
                          {userId, tokenType, codeHash(email, code), email, isoUtc(context_.clock.now())});
}

} // namespace varn::local
