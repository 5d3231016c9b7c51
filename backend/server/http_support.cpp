/*
 * Supplies the helpers every route handler shares: JSON replies, parsing of JSON object bodies,
 * whitespace and case normalising, the gateway's key check and turning a token into a database
 * identity. passesGateway and callerToken read the same three places (the apikey header, the
 * apikey URL parameter and the bearer token), but in different orders. identifyCaller verifies a
 * token with verifyJwt against the context's secret and clock, and actAs then applies the
 * resulting identity inside an open transaction.
 */
#include "http_support.h"

#include <algorithm>
#include <cctype>

namespace varn::local {

void sendJson(httplib::Response& res, int status, const Json& body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json; charset=utf-8");
}

void sendJsonText(httplib::Response& res, int status, const std::string& text)
{
    res.status = status;
    res.set_content(text, "application/json; charset=utf-8");
}

std::optional<Json> jsonObjectBody(const httplib::Request& req, std::string* error)
{
    // An empty body parses as {}, so routes whose fields are all optional accept a request with no
    // body.
    const auto body = req.body.empty() ? std::string("{}") : req.body;
    try {
        auto parsed = Json::parse(body);
        if (parsed.is_object())
            return parsed;
        if (error)
            *error = "the body is not a JSON object";
    } catch (const nlohmann::json::exception& e) {
        if (error)
            *error = e.what();
    }
    return std::nullopt;
}

std::string trim(const std::string& text)
{
    // Empty or all-whitespace text trims to an empty string.
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

std::string toLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string bearerToken(const httplib::Request& req)
{
    const auto header = req.get_header_value("Authorization");
    // The scheme match ignores case; "Bearer " with nothing after it, or any other scheme, gives
    // an empty token.
    if (header.size() > 7 && toLower(header.substr(0, 7)) == "bearer ")
        return trim(header.substr(7));
    return {};
}

bool passesGateway(const httplib::Request& req, httplib::Response& res, const ApiKeys& keys)
{
    auto key = req.get_header_value("apikey");
    if (key.empty() && req.has_param("apikey"))
        key = req.get_param_value("apikey");
    if (key.empty()) {
        const auto bearer = bearerToken(req);
        // A bearer token counts as the key only when it is one of the two keys, so a user's access
        // token without an apikey is refused.
        if (bearer == keys.anon || bearer == keys.serviceRole)
            key = bearer;
    }
    if (key.empty()) {
        sendJson(res, 401,
                 {{"message", "No API key found in request"},
                  {"hint", "No `apikey` request header or url param was found."}});
        return false;
    }
    // Keys are checked by exact text equality, not by verifying them as JWTs.
    if (key != keys.anon && key != keys.serviceRole) {
        sendJson(
            res, 401,
            {{"message", "Invalid API key"}, {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
        return false;
    }
    return true;
}

std::string callerToken(const httplib::Request& req)
{
    auto token = bearerToken(req);
    if (token.empty())
        token = req.get_header_value("apikey");
    if (token.empty() && req.has_param("apikey"))
        token = req.get_param_value("apikey");
    return token;
}

IdentityCheck identifyCaller(const std::string& token, const ServerContext& context)
{
    IdentityCheck check;
    auto verified = verifyJwt(token, context.jwtSecret, context.clock.nowSeconds());
    check.problem = verified.problem;
    if (verified.problem != JwtProblem::None)
        return check;
    auto& claims = verified.claims;
    const auto role =
        claims.contains("role") && claims["role"].is_string() ? claims["role"].get<std::string>() : std::string("anon");
    // An unknown role is still stored in identity.role; callers must check roleAllowed, because
    // actAs maps such a role to anon.
    check.roleAllowed = role == "anon" || role == "authenticated" || role == "service_role";
    check.identity.role = role;
    if (claims.contains("sub") && claims["sub"].is_string()) {
        check.identity.userId = claims["sub"].get<std::string>();
    }
    if (claims.contains("session_id") && claims["session_id"].is_string()) {
        check.identity.sessionId = claims["session_id"].get<std::string>();
    }
    check.identity.claims = std::move(claims);
    return check;
}

void actAs(PgConnection& connection, const CallerIdentity& caller)
{
    // The role name is one of three fixed names (checked by identifyCaller), never request text.
    const std::string role = caller.role == "service_role"    ? "service_role"
                             : caller.role == "authenticated" ? "authenticated"
                                                              : "anon";
    connection.exec("SET LOCAL ROLE " + role);
    // The final true keeps the setting local to the transaction, like SET LOCAL above, so neither
    // outlives it on a reused connection.
    connection.execParams("SELECT set_config('request.jwt.claims', $1, true)", {caller.claims.dump()});
}

} // namespace varn::local
