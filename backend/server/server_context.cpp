/*
 * Builds the state shared by all services: a pool of 16 database connections and two API keys,
 * anon and service_role, both signed with the JWT secret.
 */
#include "server_context.h"

#include "jwt.h"

namespace varn::local {
namespace {

constexpr std::size_t kConnections = 16;
// Ten years of 365 days, or 315,360,000 seconds after issue.
constexpr std::int64_t kApiKeyLifetimeSeconds = 10LL * 365 * 24 * 3600;

std::string apiKey(const std::string& role, const std::string& secret, std::int64_t now)
{
    return signJwt({{"iss", "supabase"},
                    {"ref", "varn-local"},
                    {"role", role},
                    {"iat", now},
                    {"exp", now + kApiKeyLifetimeSeconds}},
                   secret);
}

} // namespace

ServerContext::ServerContext(ServerOptions serverOptions, std::string secret, const std::string& conninfo,
                             std::filesystem::path objects)
    : options(std::move(serverOptions)), jwtSecret(std::move(secret)), pool(conninfo, kConnections),
      objectDir(std::move(objects))
{
    // Keys are minted once, while the clock's offset is still zero, so a later advance does not
    // change their iat or exp.
    const auto now = clock.nowSeconds();
    keys.anon = apiKey("anon", jwtSecret, now);
    keys.serviceRole = apiKey("service_role", jwtSecret, now);
}

} // namespace varn::local
