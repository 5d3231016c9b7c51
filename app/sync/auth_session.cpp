/*
 * Converts between the Auth service's JSON and AuthUser/AuthSession, and throws FormatError when a
 * required field is missing or has the wrong type. fromTokenAnswer runs fromJson and then
 * recomputes the expiry from the local receive time. toJson writes the service's own keys back,
 * including the user's raw object, so a stored session reads back through fromJson.
 */
#include "sync/auth_session.h"

namespace varn {

namespace {

constexpr const char* sessionRecord = "Auth session";

// An empty string counts as missing, so the user id and both tokens are never empty after parsing.
QString requiredText(const Json& object, const char* record, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty())
        throw FormatError(record, key, "a non-empty text is required");
    return QString::fromStdString(found->get<std::string>());
}

// An absent or null key gives nothing. Any other non-integer, such as 3.5 or "3600", throws, and
// the error always names the session record.
std::optional<std::int64_t> optionalInteger(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_number_integer())
        throw FormatError(sessionRecord, key, "an integer is required");
    return found->get<std::int64_t>();
}

} // namespace

AuthUser AuthUser::fromJson(const Json& object)
{
    if (!object.is_object())
        throw FormatError("Auth user", "", "a JSON object is required");
    AuthUser user{.id = requiredText(object, "Auth user", "id"), .raw = object};
    // A missing, non-text or empty email leaves email unset instead of failing.
    const auto email = object.find("email");
    if (email != object.end() && email->is_string() && !email->get_ref<const std::string&>().empty())
        user.email = QString::fromStdString(email->get<std::string>());
    return user;
}

AuthSession AuthSession::fromJson(const Json& object, std::int64_t nowSeconds)
{
    if (!object.is_object())
        throw FormatError(sessionRecord, "", "a JSON object is required");
    AuthSession session;
    session.accessToken = requiredText(object, sessionRecord, "access_token");
    session.refreshToken = requiredText(object, sessionRecord, "refresh_token");
    const auto type = object.find("token_type");
    if (type != object.end() && type->is_string())
        session.tokenType = QString::fromStdString(type->get<std::string>());
    session.expiresIn = optionalInteger(object, "expires_in").value_or(0);
    // Example: a session stored without expires_at, with expires_in 3600 read at now 1000, expires
    // at 4600. With neither key present, the expiry is now itself.
    session.expiresAt = optionalInteger(object, "expires_at").value_or(nowSeconds + session.expiresIn);
    const auto user = object.find("user");
    // The user is required; a user value that is not an object throws inside AuthUser::fromJson.
    if (user == object.end())
        throw FormatError(sessionRecord, "user", "the user is missing");
    session.user = AuthUser::fromJson(*user);
    return session;
}

AuthSession AuthSession::fromTokenAnswer(const Json& answer, std::int64_t receivedAtSeconds)
{
    AuthSession session = fromJson(answer, receivedAtSeconds);
    // With expires_in 3600 received at 1000, expiresAt becomes 4600 whatever the answer's
    // expires_at says. When expires_in is absent or 0, the value from fromJson stands.
    if (session.expiresIn > 0)
        session.expiresAt = receivedAtSeconds + session.expiresIn;
    return session;
}

Json AuthSession::toJson() const
{
    Json object = Json::object();
    object["access_token"] = accessToken.toStdString();
    object["token_type"] = tokenType.toStdString();
    object["expires_in"] = expiresIn;
    object["expires_at"] = expiresAt;
    object["refresh_token"] = refreshToken.toStdString();
    object["user"] = user.raw;
    return object;
}

// Checks only that both keys are present, not their types; fromTokenAnswer still validates them.
bool holdsSession(const Json& answer)
{
    return answer.is_object() && answer.contains("access_token") && answer.contains("refresh_token");
}

} // namespace varn
