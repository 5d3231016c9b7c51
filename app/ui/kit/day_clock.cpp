/*
 * Each arm reads the provider's current time and points a single-shot timer at the next local
 * midnight. Each tick re-arms first, then signals only if the provider's day differs from the
 * stored one.
 */
#include "ui/kit/day_clock.h"

#include <algorithm>

namespace varn {

void startClockTimer(QTimer& timer, const Instant& now, const Instant& boundary)
{
    // Rounds the wait up so the timer never fires before the boundary. For example, 1500 µs ahead
    // gives (1500+999)/1000 = 2 ms, and a boundary already past clamps to 1 ms.
    const qint64 waitMs = (boundary.microsSinceEpoch() - now.microsSinceEpoch() + 999) / 1000;
    timer.start(static_cast<int>(std::clamp<qint64>(waitMs, 1, longestClockWaitMs)));
}

DayClock::DayClock(RuntimeDateProvider dates, QObject* parent)
    : QObject(parent), dates_(std::move(dates)), today_(dates_.today())
{
    timer_.setSingleShot(true);
    // A coarse timer may fire early; the tick re-arms for what is still ahead.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &DayClock::tick);
    arm();
}

void DayClock::tick()
{
    const Instant today = dates_.today();
    arm();
    if (today != today_) {
        today_ = today;
        emit dayChanged();
    }
}

void DayClock::arm()
{
    const Instant now = dates_.now();
    nextMidnight_ = Instant::localDay(now.toLocal().date().addDays(1));
    startClockTimer(timer_, now, nextMidnight_);
}

} // namespace varn
