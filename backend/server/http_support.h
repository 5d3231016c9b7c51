#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "jwt.h"
#include "pg.h"
#include "server_context.h"

// Pieces every route uses: JSON in and out, the API gateway's key check, and the caller's
// identity as the database sees it.
namespace varn::local {

using Json = nlohmann::ordered_json;

void sendJson(httplib::Response& res, int status, const Json& body);
void sendJsonText(httplib::Response& res, int status, const std::string& text);

// The body as a JSON object; nullopt when it is not one.
std::optional<Json> jsonObjectBody(const httplib::Request& req, std::string* error = nullptr);

std::string trim(const std::string& text);
std::string toLower(std::string text);

// The bearer token of the Authorization header, or empty.
std::string bearerToken(const httplib::Request& req);

// The gateway in front of every service: the request must carry one of the project's keys (as
// the apikey header or url parameter, or as the bearer token). Answers 401 itself when not.
bool passesGateway(const httplib::Request& req, httplib::Response& res, const ApiKeys& keys);

// The token that speaks for the caller: the bearer token, else the API key.
std::string callerToken(const httplib::Request& req);

struct CallerIdentity {
    std::string role; // anon, authenticated or service_role
    Json claims;
    std::optional<std::string> userId;
    std::optional<std::string> sessionId;
};

struct IdentityCheck {
    JwtProblem problem = JwtProblem::None;
    bool roleAllowed = true;
    CallerIdentity identity;
};

IdentityCheck identifyCaller(const std::string& token, const ServerContext& context);

// Inside an open transaction: act as the caller's database role with its claims, as PostgREST
// and Storage do, so that row-level security and auth.uid() apply.
void actAs(PgConnection& connection, const CallerIdentity& caller);

} // namespace varn::local
