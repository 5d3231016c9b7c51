/*
 * Gives the server's current time as the system clock plus an atomic offset that only grows, and
 * formats time points as UTC text with microseconds.
 */
#include "server_clock.h"

#include <cstdio>
#include <ctime>

namespace varn::local {

std::chrono::system_clock::time_point ServerClock::now() const
{
    return std::chrono::system_clock::now() + std::chrono::seconds(offsetSeconds_.load());
}

std::int64_t ServerClock::nowSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
}

void ServerClock::advance(std::chrono::seconds by)
{
    // Zero or negative steps are ignored, so the clock never moves back.
    if (by.count() > 0)
        offsetSeconds_ += by.count();
}

std::string isoUtc(std::chrono::system_clock::time_point when)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
    auto seconds = static_cast<std::time_t>(micros / 1000000);
    auto fraction = micros % 1000000;
    // Times before the epoch leave a negative remainder. For example, -1.5 s gives seconds -1 and
    // fraction -500000, which becomes seconds -2 and fraction 500000, printed as
    // ...23:59:58.500000Z.
    if (fraction < 0) {
        fraction += 1000000;
        --seconds;
    }
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<long long>(fraction));
    return text;
}

} // namespace varn::local
