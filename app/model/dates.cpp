/*
 * Turns the clock into calendar days for the screens. RuntimeDateProvider wraps a clock function
 * and reads its result in local time. The free functions compare dates, place days in a week or a
 * month grid, filter journal entries and pick a greeting. Rules that need "today" take a provider
 * so tests can pass a fixed clock; the rest use only the instants they are given.
 */
#include "model/dates.h"

#include "model/clock.h"

#include <algorithm>

namespace varn {

// Holds a pointer to Clock::now, so an active Clock::Override also changes what this provider
// returns.
RuntimeDateProvider::RuntimeDateProvider() : clock_(&Clock::now) {}

RuntimeDateProvider::RuntimeDateProvider(ClockSource clock) : clock_(std::move(clock)) {}

Instant RuntimeDateProvider::now() const { return clock_().toLocal(); }

Instant RuntimeDateProvider::today() const { return dateOnly(now()); }

Instant RuntimeDateProvider::currentMonth() const
{
    const QDate day = now().date();
    return Instant::localDay(QDate(day.year(), day.month(), 1));
}

Instant dateOnly(const Instant& instant) { return Instant::localDay(instant.date()); }

// The rules below compare calendar dates rather than midnights: where midnight
// falls into a daylight-saving gap the day starts later, but its date is the same.

bool isSameDate(const Instant& a, const Instant& b) { return a.date() == b.date(); }

bool isToday(const Instant& instant, const RuntimeDateProvider& provider)
{
    return instant.date() == provider.now().date();
}

JournalDateBucket journalDateBucket(const Instant& instant, const RuntimeDateProvider& provider)
{
    const QDate day = instant.date();
    const QDate today = provider.now().date();
    if (day < today)
        return JournalDateBucket::past;
    if (day > today)
        return JournalDateBucket::future;
    return JournalDateBucket::today;
}

bool isInCurrentWeek(const Instant& instant, const RuntimeDateProvider& provider)
{
    const QDate today = provider.now().date();
    // dayOfWeek runs from Monday = 1 to Sunday = 7, so a Wednesday (3) steps back 2 days to Monday
    // and a Monday steps back 0.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate sunday = monday.addDays(6);
    const QDate day = instant.date();
    return day >= monday && day <= sunday;
}

bool isInMonth(const Instant& instant, const Instant& month)
{
    const QDate day = instant.date();
    const QDate monthDay = month.date();
    return day.year() == monthDay.year() && day.month() == monthDay.month();
}

QList<Instant> monthGrid(const Instant& month)
{
    // Six rows of seven days cover every month: a 31-day month whose first is a Saturday needs 6 +
    // 31 = 37 cells, more than five rows hold.
    constexpr int gridDays = 42;
    const QDate monthDay = month.date();
    const QDate first(monthDay.year(), monthDay.month(), 1);
    // Sunday is weekday 7, so it steps back 0 days; Saturday (6) steps back 6.
    const QDate start = first.addDays(-(first.dayOfWeek() % 7));
    QList<Instant> days;
    days.reserve(gridDays);
    for (int i = 0; i < gridDays; ++i)
        days.append(Instant::localDay(start.addDays(i)));
    return days;
}

QList<JournalEntry> filterJournalEntries(const QList<JournalEntry>& entries, std::optional<Mood> mood,
                                         const QString& query)
{
    const QString needle = query.trimmed().toLower();
    QList<JournalEntry> kept;
    for (const JournalEntry& entry : entries) {
        // An empty or all-space query keeps every entry.
        if (!needle.isEmpty() && !entry.text.toLower().contains(needle))
            continue;
        if (mood && entry.mood != *mood)
            continue;
        kept.append(entry);
    }
    // isAfter compares only the moment, so a local instant and a UTC instant of the same moment
    // count as equal and keep their input order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const JournalEntry& a, const JournalEntry& b) { return a.date.isAfter(b.date); });
    return kept;
}

QString todayGreeting(const Instant& now)
{
    // toLocal reads a UTC instant by its local hour; 04:59 still gets the late-night line and
    // 05:00 gets the morning one.
    const int hour = now.toLocal().civil().hour;
    if (hour < 5)
        return QStringLiteral("Late-night thoughts can live here.");
    if (hour < 12)
        return QStringLiteral("A quiet page for what matters today.");
    if (hour < 18)
        return QStringLiteral("A gentle place to gather the afternoon.");
    return QStringLiteral("Anything still on your mind?");
}

} // namespace varn
