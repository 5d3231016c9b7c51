#pragma once

#include <optional>
#include <string>

namespace varn::local {

struct ServerOptions {
    bool dev = false;
    int port = 54321; // 0 picks any free port
    std::optional<std::string> dataDir;
    std::optional<std::string> postgresUrl;
    int jwtExpirySeconds = 3600;
    int emailRateWindowSeconds = 60;
    int otpExpirySeconds = 3600;
    int requestRateLimit = 30; // sign-in and verification attempts per e-mail address and 5 minutes
    int dbMaxRows = 1000;      // rows one answer of the REST interface holds at most, as PostgREST's db-max-rows
    // Token refreshes per client address and 5 minutes, in bursts of at most 30 (GoTrue's
    // RATE_LIMIT_TOKEN_REFRESH; 150 on a hosted project unless changed).
    int tokenRefreshRateLimit = 150;
};

// Throws std::invalid_argument with a message naming the bad argument.
ServerOptions parseOptions(int argc, char** argv);

extern const char* const kUsage;

} // namespace varn::local
