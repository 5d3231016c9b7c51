#pragma once

#include <filesystem>
#include <string>

#include "dev_tools.h"
#include "options.h"
#include "pg.h"
#include "server_clock.h"

namespace varn::local {

struct ApiKeys {
    std::string anon;
    std::string serviceRole;
};

// What every service of the server shares for the life of the process.
struct ServerContext {
    ServerContext(ServerOptions options, std::string jwtSecret, const std::string& conninfo,
                  std::filesystem::path objectDir);

    ServerOptions options;
    std::string jwtSecret;
    ApiKeys keys;
    std::string publicUrl; // set once the port is bound; used as the token issuer
    ServerClock clock;
    PgPool pool;
    std::filesystem::path objectDir; // stored object bytes, one file per object version
    DevMailbox mailbox;
    FailureInjector failures;
};

} // namespace varn::local
