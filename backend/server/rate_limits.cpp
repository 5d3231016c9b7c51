/*
 * Each limiter keeps a per-key record in a map guarded by its own mutex, so calls from several
 * request threads are serialised. Entries are created on first use and are never removed.
 */
#include "rate_limits.h"

#include <algorithm>

namespace varn::local {
namespace {
constexpr std::int64_t kAttemptWindowSeconds = 300;
}

std::int64_t EmailSendWindow::trySend(const std::string& key, std::int64_t now)
{
    std::lock_guard lock(mutex_);
    const auto found = lastSend_.find(key);
    // With window 60 and a last send at 100, a call at 130 answers 30 and records nothing; a call
    // at 160 records the send and answers 0.
    if (found != lastSend_.end() && now < found->second + window_) {
        return found->second + window_ - now;
    }
    lastSend_[key] = now;
    return 0;
}

bool AttemptLimiter::tryAttempt(const std::string& key, std::int64_t now)
{
    std::lock_guard lock(mutex_);
    auto& window = windows_[key];
    // Windows are fixed, not sliding. A new key has start 0, so its first call opens a fresh
    // window.
    if (now >= window.start + kAttemptWindowSeconds)
        window = {now, 0};
    if (window.count >= limit_)
        return false;
    ++window.count;
    return true;
}

bool RefreshBucket::tryTake(const std::string& key, std::chrono::system_clock::time_point now)
{
    std::lock_guard lock(mutex_);
    const auto [found, first] = levels_.try_emplace(key, Level{double(burst_), now});
    Level& level = found->second;
    // A new key starts full at burst. Refill follows elapsed time, capped at burst: 150 per five
    // minutes is 0.5 per second, so an empty bucket regains one token in 2 seconds. at never moves
    // backwards, so a clock step back refills nothing.
    if (!first && now > level.at) {
        const double elapsed = std::chrono::duration<double>(now - level.at).count();
        level.tokens = std::min(double(burst_), level.tokens + elapsed * perSecond_);
    }
    level.at = std::max(level.at, now);
    if (level.tokens < 1)
        return false;
    level.tokens -= 1;
    return true;
}

} // namespace varn::local
