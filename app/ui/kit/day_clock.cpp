#include "day_clock.h"

#include <algorithm>

namespace varn {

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
    const qint64 waitMs = (nextMidnight_.microsSinceEpoch() - now.microsSinceEpoch() + 999) / 1000;
    timer_.start(static_cast<int>(std::clamp<qint64>(waitMs, 1, longestWaitMs)));
}

} // namespace varn
