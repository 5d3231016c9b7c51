#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

// The server's notion of now. Development builds of a test can move it forward (never back) so
// that expiries and rate-limit windows are reached without waiting.
namespace varn::local {

class ServerClock {
public:
    std::chrono::system_clock::time_point now() const;
    std::int64_t nowSeconds() const;
    void advance(std::chrono::seconds by);

private:
    std::atomic<std::int64_t> offsetSeconds_{0};
};

// ISO-8601 UTC text with microseconds, e.g. 2025-03-04T09:15:02.123456Z.
std::string isoUtc(std::chrono::system_clock::time_point when);

} // namespace varn::local
