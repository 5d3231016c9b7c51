#pragma once

#include "dates.h"

#include <QObject>
#include <QTimer>

namespace varn {

// Tells when the local date of a date provider moves on: a timer armed for
// the next midnight, re-armed after each tick. It never waits longer than an
// hour, so a changed system clock or time zone is caught up.
class DayClock : public QObject {
    Q_OBJECT

public:
    static constexpr int longestWaitMs = 60 * 60 * 1000;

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
