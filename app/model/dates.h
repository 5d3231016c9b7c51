#pragma once

#include "model/app_models.h"
#include "model/enums.h"
#include "model/instant.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Calendar days of the user's local time zone. A day is the local instant at
// 00:00 of that date (Instant::localDay); every step between days is a whole
// calendar day, so the rules hold across daylight-saving changes.
namespace varn {

// The one source of "now" and "today" for the screens; tests give it a fixed clock.
class RuntimeDateProvider {
public:
    using ClockSource = std::function<Instant()>;

    // Reads the model clock (Clock::now), which is the system clock unless overridden.
    RuntimeDateProvider();
    explicit RuntimeDateProvider(ClockSource clock);

    // The clock's instant in local time.
    Instant now() const;
    // dateOnly(now()).
    Instant today() const;
    // The first day of the month of today.
    Instant currentMonth() const;

private:
    ClockSource clock_;
};

// The calendar date of the instant, read in its own zone (UTC instants in
// UTC), as a local day at 00:00.
Instant dateOnly(const Instant& instant);
bool isSameDate(const Instant& a, const Instant& b);
// Without a provider, one on the model clock is used.
bool isToday(const Instant& instant, const RuntimeDateProvider& provider = RuntimeDateProvider());
JournalDateBucket journalDateBucket(const Instant& instant, const RuntimeDateProvider& provider);
// Monday to Sunday of the provider's current week, both included.
bool isInCurrentWeek(const Instant& instant, const RuntimeDateProvider& provider);
// Same calendar year and month, each read in its instant's own zone.
bool isInMonth(const Instant& instant, const Instant& month);
// Six weeks of days (42) from the Sunday on or before the first of the month.
QList<Instant> monthGrid(const Instant& month);
// Entries whose text contains the trimmed, lower-case query and that have the
// mood (when given), newest first. Entries of the same moment keep their order.
QList<JournalEntry> filterJournalEntries(const QList<JournalEntry>& entries, std::optional<Mood> mood,
                                         const QString& query);
// The Today page's line for the local hour of `now`.
QString todayGreeting(const Instant& now);

} // namespace varn
