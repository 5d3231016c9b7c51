/*
 * Turns the command line into ServerOptions. It starts from the defaults in the struct and
 * overwrites each field whose flag appears, so a repeated flag keeps its last value. Every failure
 * is a std::invalid_argument whose message names the flag; main prints that message with kUsage
 * and exits with status 2.
 */
#include "options.h"

#include <stdexcept>
#include <string_view>

namespace varn::local {

// Lists the same ten flags that parseOptions accepts.
const char* const kUsage = "usage: varn_local_supabase [--dev] [--port N (0 = any free port)] [--data-dir DIR]\n"
                           "                           [--postgres-url URL] [--jwt-expiry SECONDS]\n"
                           "                           [--email-rate-window SECONDS] [--otp-expiry SECONDS]\n"
                           "                           [--request-rate-limit N] [--token-refresh-rate-limit N]\n"
                           "                           [--db-max-rows N]\n"
                           "The JWT secret comes from VARN_LOCAL_JWT_SECRET, or is made at random for this run.\n";

namespace {

// Accepts only text that stoi consumes whole and that is at least minimum: "12" gives 12. "12x" is
// refused because only 2 of 3 characters were used. "abc" and out-of-int-range text make stoi
// throw, which sets used to 0, so they are refused too.
int parseNumber(std::string_view option, const std::string& text, int minimum)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // After a throw, used is 0, which equals the size of empty text, so only the empty check
    // rejects "".
    if (used != text.size() || text.empty() || value < minimum) {
        throw std::invalid_argument(std::string(option) + " needs a whole number of at least " + std::to_string(minimum)
                                    + ", not \"" + text + "\"");
    }
    return value;
}

} // namespace

ServerOptions parseOptions(int argc, char** argv)
{
    ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Takes the next argv entry as this flag's value by advancing i, so the loop does not read
        // it again as a flag; a flag in last place throws.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(std::string(argument) + " needs a value");
            return argv[++i];
        };
        if (argument == "--dev") {
            options.dev = true;
        } else if (argument == "--port") {
            // Port 0 passes the minimum and means any free port; parseNumber only knows a lower
            // bound, so the upper one is checked here.
            options.port = parseNumber(argument, value(), 0);
            if (options.port > 65535)
                throw std::invalid_argument("--port must be at most 65535");
        } else if (argument == "--data-dir") {
            options.dataDir = value();
        } else if (argument == "--postgres-url") {
            options.postgresUrl = value();
        } else if (argument == "--jwt-expiry") {
            options.jwtExpirySeconds = parseNumber(argument, value(), 1);
        } else if (argument == "--email-rate-window") {
            // The e-mail window alone may be 0; the other durations and limits must be at least 1.
            options.emailRateWindowSeconds = parseNumber(argument, value(), 0);
        } else if (argument == "--otp-expiry") {
            options.otpExpirySeconds = parseNumber(argument, value(), 1);
        } else if (argument == "--request-rate-limit") {
            options.requestRateLimit = parseNumber(argument, value(), 1);
        } else if (argument == "--db-max-rows") {
            options.dbMaxRows = parseNumber(argument, value(), 1);
        } else if (argument == "--token-refresh-rate-limit") {
            options.tokenRefreshRateLimit = parseNumber(argument, value(), 1);
        } else {
            // Anything that is not a known flag, including a stray value, ends parsing with an
            // error.
            throw std::invalid_argument("unknown argument \"" + std::string(argument) + "\"");
        }
    }
    return options;
}

} // namespace varn::local
