#include "clock.h"

#include <chrono>

namespace varn {

Instant Clock::systemNow()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Instant::fromMicrosSinceEpoch(
        std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count());
}

Clock::Source& Clock::source()
{
    static Source current;
    return current;
}

Instant Clock::now()
{
    const Source& current = source();
    return current ? current().toLocal() : systemNow();
}

Clock::Override::Override(Source replacement) : previous_(std::move(source()))
{
    source() = std::move(replacement);
}

Clock::Override::~Override() { source() = std::move(previous_); }

QString newIdentifier(const QString& prefix, const QString& suffix)
{
    return prefix + QString::number(Clock::now().microsSinceEpoch()) + suffix;
}

} // namespace varn
