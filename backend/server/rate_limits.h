#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// In-memory limits of the auth service, keyed by e-mail address; times come from the server clock.
namespace varn::local {

// At most one e-mail of a kind per address within a window (keys are "<kind>:<address>").
class EmailSendWindow {
public:
    explicit EmailSendWindow(std::int64_t windowSeconds) : window_(windowSeconds) {}
    // Records a send at `now` and answers 0, or answers the whole seconds to wait (nothing recorded).
    std::int64_t trySend(const std::string& key, std::int64_t now);

private:
    std::int64_t window_;
    std::mutex mutex_;
    std::map<std::string, std::int64_t> lastSend_;
};

// At most `limit` attempts per key within fixed five-minute windows.
class AttemptLimiter {
public:
    explicit AttemptLimiter(int limit) : limit_(limit) {}
    bool tryAttempt(const std::string& key, std::int64_t now);

private:
    struct Window {
        std::int64_t start = 0;
        int count = 0;
    };
    int limit_;
    std::mutex mutex_;
    std::map<std::string, Window> windows_;
};

// GoTrue's limit on token refreshes, per client address: a bucket of `burst` requests that refills
// at `perFiveMinutes` requests per five minutes. A client that keeps refreshing is held to that rate.
class RefreshBucket {
public:
    RefreshBucket(int perFiveMinutes, int burst) : perSecond_(perFiveMinutes / 300.0), burst_(burst) {}
    // Takes one request for `key` at `now`; false when the bucket is empty (nothing is taken).
    bool tryTake(const std::string& key, std::chrono::system_clock::time_point now);

private:
    struct Level {
        double tokens = 0;
        std::chrono::system_clock::time_point at;
    };
    double perSecond_;
    int burst_;
    std::mutex mutex_;
    std::map<std::string, Level> levels_;
};

} // namespace varn::local
