#include "model/clock.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace varn {

namespace {

// The replaced clock, if any. Readers on any thread take their own reference
// under the lock and call it outside, so a test that swaps the clock on the UI
// thread never pulls it from under a database job that is reading it.
struct ClockSlot {
    std::mutex mutex;
    std::shared_ptr<const Clock::Source> source;
};

ClockSlot& slot()
{
    static ClockSlot current;
    return current;
}

std::shared_ptr<const Clock::Source> currentSource()
{
    ClockSlot& current = slot();
    const std::lock_guard lock(current.mutex);
    return current.source;
}

std::shared_ptr<const Clock::Source> exchangeSource(std::shared_ptr<const Clock::Source> replacement)
{
    ClockSlot& current = slot();
    const std::lock_guard lock(current.mutex);
    current.source.swap(replacement);
    return replacement;
}

} // namespace

Instant Clock::systemNow()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Instant::fromMicrosSinceEpoch(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count());
}

Instant Clock::now()
{
    const std::shared_ptr<const Source> source = currentSource();
    return source && *source ? (*source)().toLocal() : systemNow();
}

Clock::Override::Override(Source replacement)
    : previous_(exchangeSource(std::make_shared<const Source>(std::move(replacement))))
{
}

Clock::Override::~Override() { exchangeSource(std::move(previous_)); }

QString newIdentifier(const QString& prefix, const QString& suffix)
{
    return prefix + QString::number(Clock::now().microsSinceEpoch()) + suffix;
}

} // namespace varn
