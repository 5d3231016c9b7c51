#pragma once

#include "model/dates.h"

#include <QObject>
#include <QTimer>

namespace varn {

// Clock timers never wait longer than an hour, so a changed system clock or
// time zone is caught up.
inline constexpr int longestClockWaitMs = 60 * 60 * 1000;

// Starts `timer` for `boundary`, seen at `now`: the wait is rounded up to whole
// milliseconds and kept between 1 ms and the longest wait.
void startClockTimer(QTimer& timer, const Instant& now, const Instant& boundary);

// Tells when the local date of a date provider moves on: a timer armed for
// the next midnight, re-armed after each tick. It never waits longer than an
// hour, so a changed system clock or time zone is caught up.
class DayClock : public QObject {
    Q_OBJECT

public:
    explicit DayClock(RuntimeDateProvider dates, QObject* parent = nullptr);

    // The moment the timer is armed for.
    const Instant& nextMidnight() const { return nextMidnight_; }
    const QTimer& timer() const { return timer_; }

signals:
    // Today is another day than at the last tick (or the start).
    void dayChanged();

private:
    void tick();
    void arm();

    RuntimeDateProvider dates_;
    QTimer timer_;
    Instant today_;
    Instant nextMidnight_;
};

} // namespace varn
