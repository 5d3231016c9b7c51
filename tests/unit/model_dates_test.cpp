/*
 * Tests the date helpers built on Instant. RuntimeDateProvider reads a clock in local time to give
 * today and the current month. dateOnly and isSameDate work on calendar days in each instant's own
 * zone, and journalDateBucket, isInCurrentWeek and isInMonth classify instants against the
 * provider or a month. monthGrid lays out six weeks from a Sunday, filterJournalEntries filters
 * and orders journal entries, and todayGreeting picks a line by the local hour. Expected values
 * assume the process runs in Berlin time, except where a ScopedTimeZone switches zones for one
 * case to cross daylight-saving changes, including ones that skip midnight itself.
 */
#include "model/clock.h"
#include "model/dates.h"
#include "scoped_time_zone.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <ctime>
#include <optional>
#include <vector>

using namespace varn;

namespace varn {
// Lets gtest print a bucket by its enum name. It sits in namespace varn so argument-dependent
// lookup finds it beside the type.
static void PrintTo(JournalDateBucket bucket, std::ostream* out) { *out << enumName(bucket); }
} // namespace varn

using varn::test::ScopedTimeZone;

namespace {

// The provider's clock returns the given instant on every call, so each case fixes now without
// touching the global Clock.
RuntimeDateProvider providerAt(const Instant& now)
{
    return RuntimeDateProvider([now] { return now; });
}

// Switches the process to another zone for one test and back afterwards.

// Local midnight of a date, written as the expected value of a day.
Instant day(int year, int month, int dayOfMonth) { return Instant::localDay(QDate(year, month, dayOfMonth)); }

// --- RuntimeDateProvider ----------------------------------------------------

TEST(DatesProvider, ReadsItsClockInLocalTime)
{
    // 23:30 UTC on 31 March is already 1 April in Berlin (summer time, +2).
    const Instant clock = Instant::utc(2026, 3, 31, 22, 30, 0, 250);
    // The provider turns the clock instant into local time. now() keeps the same microsecond count
    // but is no longer UTC. 22:30 UTC at +2 is 00:30 on 1 April, which sets both today and
    // currentMonth.
    const RuntimeDateProvider provider = providerAt(clock);

    EXPECT_FALSE(provider.now().isUtc());
    EXPECT_EQ(provider.now().microsSinceEpoch(), clock.microsSinceEpoch());
    EXPECT_EQ(provider.today(), day(2026, 4, 1));
    EXPECT_EQ(provider.currentMonth(), day(2026, 4, 1));
}

// The cases cover the month's first moment, its last microsecond, December and a leap-year 29
// February. In every case today must equal dateOnly of the same instant.
TEST(DatesProvider, CurrentMonthIsTheFirstOfTodaysMonth)
{
    struct Case {
        Instant now;
        Instant month;
    };
    const std::vector<Case> cases = {
        {Instant::local(2026, 3, 1, 0, 0), day(2026, 3, 1)},
        {Instant::local(2026, 3, 31, 23, 59, 59, 999'999), day(2026, 3, 1)},
        {Instant::local(2026, 12, 31, 12), day(2026, 12, 1)},
        {Instant::local(2024, 2, 29, 8), day(2024, 2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toIso8601Utf8());
        EXPECT_EQ(providerAt(c.now).currentMonth(), c.month);
        EXPECT_EQ(providerAt(c.now).today(), dateOnly(c.now));
    }
}

// Without an explicit clock, the provider and the one-argument isToday both read Clock, so this
// override decides today. Any time on 20 May up to 23:59 counts; the days either side do not.
TEST(DatesProvider, DefaultProviderAndIsTodayFollowTheModelClock)
{
    const Clock::Override clock([] { return Instant::local(2026, 5, 20, 9, 15); });

    EXPECT_EQ(RuntimeDateProvider().today(), day(2026, 5, 20));
    EXPECT_TRUE(isToday(Instant::local(2026, 5, 20, 23, 59)));
    EXPECT_FALSE(isToday(Instant::local(2026, 5, 21)));
    EXPECT_FALSE(isToday(Instant::local(2026, 5, 19, 23, 59)));
}

// --- dateOnly and isSameDate -------------------------------------------------

TEST(DatesDay, DateOnlyTakesTheDateInTheInstantsOwnZone)
{
    struct Case {
        const char* name;
        Instant instant;
        Instant expected;
    };
    // A UTC instant keeps its UTC date: 23:30Z on 28 February is already 00:30 on 1 March in
    // Berlin, yet dateOnly gives 28 February.
    const std::vector<Case> cases = {
        {"local afternoon", Instant::local(2026, 3, 1, 15, 45, 12, 345'678), day(2026, 3, 1)},
        {"local last microsecond", Instant::local(2026, 3, 1, 23, 59, 59, 999'999), day(2026, 3, 1)},
        {"local midnight", day(2026, 3, 1), day(2026, 3, 1)},
        // Read in local time these two would fall on the neighbouring day.
        {"UTC late evening", Instant::utc(2026, 2, 28, 23, 30), day(2026, 2, 28)},
        {"UTC early morning", Instant::utc(2026, 7, 1, 0, 30), day(2026, 7, 1)},
        {"summer-time change", Instant::local(2026, 3, 29, 12), day(2026, 3, 29)},
        {"winter-time change", Instant::local(2026, 10, 25, 23, 30), day(2026, 10, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Instant result = dateOnly(c.instant);
        EXPECT_EQ(result, c.expected);
        // Even for UTC input the result is a local day starting at exactly 00:00.000.
        EXPECT_FALSE(result.isUtc());
        EXPECT_TRUE(result.toIso8601().endsWith("T00:00:00.000")) << result.toIso8601Utf8();
    }
}

// Each side is read in its own zone. 23:30Z on 1 March matches a local 1 March, but the same
// moment converted to local (00:30 on 2 March) does not. Checking both argument orders shows the
// comparison is symmetric.
TEST(DatesDay, IsSameDateComparesCalendarDays)
{
    struct Case {
        const char* name;
        Instant a;
        Instant b;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"morning and night", Instant::local(2026, 3, 1, 0, 0, 0, 1), Instant::local(2026, 3, 1, 23, 59), true},
        {"across midnight", Instant::local(2026, 3, 1, 23, 59, 59, 999'999), day(2026, 3, 2), false},
        {"UTC day against local day", Instant::utc(2026, 3, 1, 23, 30), Instant::local(2026, 3, 1, 8), true},
        {"same moment, different zones", Instant::utc(2026, 3, 1, 23, 30), Instant::utc(2026, 3, 1, 23, 30).toLocal(),
         false},
        {"same day number, other month", day(2026, 3, 1), day(2026, 4, 1), false},
        {"same day, other year", day(2026, 3, 1), day(2027, 3, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSameDate(c.a, c.b), c.expected);
        EXPECT_EQ(isSameDate(c.b, c.a), c.expected);
    }
}

// --- Buckets and weeks --------------------------------------------------------

TEST(DatesBucket, PlacesADayBeforeOnOrAfterToday)
{
    // Today is 15 March. Local instants are bucketed by their local date and UTC ones by their UTC
    // date. isToday must agree with the today bucket in every case.
    const RuntimeDateProvider provider = providerAt(Instant::local(2026, 3, 15, 10, 0));
    struct Case {
        const char* name;
        Instant instant;
        JournalDateBucket expected;
    };
    const std::vector<Case> cases = {
        {"start of today", day(2026, 3, 15), JournalDateBucket::today},
        {"23:59 today", Instant::local(2026, 3, 15, 23, 59, 59, 999'999), JournalDateBucket::today},
        {"00:00 tomorrow", day(2026, 3, 16), JournalDateBucket::future},
        {"last moment of yesterday", Instant::local(2026, 3, 14, 23, 59, 59, 999'999), JournalDateBucket::past},
        {"later month, lower day number", day(2026, 4, 1), JournalDateBucket::future},
        {"earlier year, higher month", day(2025, 12, 31), JournalDateBucket::past},
        // 23:30 UTC is 00:30 tomorrow in Berlin, but a UTC day is read in UTC.
        {"UTC instant of today", Instant::utc(2026, 3, 15, 23, 30), JournalDateBucket::today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(journalDateBucket(c.instant, provider), c.expected);
        EXPECT_EQ(isToday(c.instant, provider), c.expected == JournalDateBucket::today);
    }
}

TEST(DatesWeek, CurrentWeekRunsFromMondayToSunday)
{
    struct Case {
        const char* name;
        Instant now;
        Instant instant;
        bool expected;
    };
    // The week is Monday to Sunday around today's local date. With today Sunday 15 March it spans
    // 9–15 March. With today Thursday 1 January it spans 29 December to 4 January. A UTC clock of
    // Sunday 23:30Z is read as Monday 00:30 in Berlin (+1), so the week becomes 16–22 March.
    const Instant sunday = Instant::local(2026, 3, 15, 10); // a Sunday
    const Instant monday = Instant::local(2026, 3, 9, 10);
    const Instant newYear = Instant::local(2026, 1, 1, 10); // a Thursday
    const std::vector<Case> cases = {
        {"today Sunday: Monday six days before", sunday, day(2026, 3, 9), true},
        {"today Sunday: the Sunday before", sunday, Instant::local(2026, 3, 8, 23, 59), false},
        {"today Sunday: late today", sunday, Instant::local(2026, 3, 15, 23, 59), true},
        {"today Sunday: tomorrow", sunday, day(2026, 3, 16), false},
        {"today Monday: itself", monday, day(2026, 3, 9), true},
        {"today Monday: Sunday after", monday, Instant::local(2026, 3, 15, 23, 59), true},
        {"today Monday: Sunday before", monday, day(2026, 3, 8), false},
        {"week across the year: Monday before", newYear, day(2025, 12, 29), true},
        {"week across the year: Sunday before it", newYear, day(2025, 12, 28), false},
        {"week across the year: Sunday", newYear, day(2026, 1, 4), true},
        {"week across the year: next Monday", newYear, day(2026, 1, 5), false},
        // 29 March 2026 (a Sunday) has 23 hours in Berlin.
        {"summer-time week: Monday", Instant::local(2026, 3, 29, 12), day(2026, 3, 23), true},
        {"summer-time week: Sunday before", Instant::local(2026, 3, 29, 12), Instant::local(2026, 3, 22, 23, 59),
         false},
        {"summer-time week: Sunday at night", Instant::local(2026, 3, 23, 0, 30), Instant::local(2026, 3, 29, 23, 59),
         true},
        // The clock says Sunday 23:30 UTC: in Berlin it is already Monday.
        {"clock in UTC: new week has begun", Instant::utc(2026, 3, 15, 23, 30), day(2026, 3, 15), false},
        {"clock in UTC: Monday", Instant::utc(2026, 3, 15, 23, 30), day(2026, 3, 16), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isInCurrentWeek(c.instant, providerAt(c.now)), c.expected);
    }
}

// Year and month are compared, each read in its instant's own zone, and the month argument may be
// any moment in the month. 31 March 23:00Z still names March, so 1 April local is outside it.
TEST(DatesMonth, IsInMonthComparesYearAndMonth)
{
    struct Case {
        const char* name;
        Instant instant;
        Instant month;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"first day", day(2026, 3, 1), day(2026, 3, 1), true},
        {"last moment of the month", Instant::local(2026, 3, 31, 23, 59, 59, 999'999), day(2026, 3, 1), true},
        {"next month", day(2026, 4, 1), day(2026, 3, 1), false},
        {"same month of another year", day(2025, 3, 10), day(2026, 3, 1), false},
        {"month given mid-month", day(2026, 3, 1), Instant::local(2026, 3, 17, 18), true},
        // Local in Berlin this is 1 April, 01:30; in its own zone it is still March.
        {"UTC instant", Instant::utc(2026, 3, 31, 23, 30), day(2026, 3, 1), true},
        {"UTC month", day(2026, 4, 1), Instant::utc(2026, 3, 31, 23), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isInMonth(c.instant, c.month), c.expected);
    }
}

// --- Month grid ---------------------------------------------------------------

// Every day of the grid is a local day, the dates follow one another from `start`.
void expectGridFrom(const QList<Instant>& grid, QDate start)
{
    // The grid is always six weeks of seven days, 42 entries.
    ASSERT_EQ(grid.size(), 42);
    for (int i = 0; i < grid.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(grid[i].isUtc());
        EXPECT_EQ(grid[i].date(), start.addDays(i));
        // Each entry must already be a day start and strictly later than the one before. Together
        // with the consecutive dates, this rules out a date that repeats or is skipped across a
        // clock change.
        EXPECT_EQ(dateOnly(grid[i]), grid[i]);
        if (i > 0) {
            EXPECT_TRUE(grid[i].isAfter(grid[i - 1]));
        }
    }
}

// The first cell is the Sunday on or before the 1st (Qt's weekday 7), and the last cell is 41 days
// later. August 2026 begins on a Saturday, so its grid runs from 26 July to 5 September.
TEST(DatesMonthGrid, StartsOnTheSundayOnOrBeforeTheFirst)
{
    struct Case {
        const char* name;
        Instant month;
        QDate first;
        QDate last;
    };
    const std::vector<Case> cases = {
        {"March 2026, first is a Sunday", day(2026, 3, 1), QDate(2026, 3, 1), QDate(2026, 4, 11)},
        {"February 2026, first is a Sunday", day(2026, 2, 1), QDate(2026, 2, 1), QDate(2026, 3, 14)},
        {"August 2026, first is a Saturday", day(2026, 8, 1), QDate(2026, 7, 26), QDate(2026, 9, 5)},
        {"June 2026, first is a Monday", day(2026, 6, 1), QDate(2026, 5, 31), QDate(2026, 7, 11)},
        {"January 2026, across the year", day(2026, 1, 1), QDate(2025, 12, 28), QDate(2026, 2, 7)},
        {"month given as a later moment", Instant::local(2026, 8, 31, 23, 59), QDate(2026, 7, 26), QDate(2026, 9, 5)},
        // 31 July 23:30 UTC is 1 August in Berlin; the grid takes the month in UTC.
        {"month given in UTC", Instant::utc(2026, 7, 31, 23, 30), QDate(2026, 6, 28), QDate(2026, 8, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Instant> grid = monthGrid(c.month);
        expectGridFrom(grid, c.first);
        ASSERT_FALSE(grid.isEmpty());
        EXPECT_EQ(grid.first().weekday(), 7);
        EXPECT_EQ(grid.first(), Instant::localDay(c.first));
        EXPECT_EQ(grid.last(), Instant::localDay(c.last));
    }
}

// In each zone the grid must hold the change day exactly once, starting at 00:00, or at 01:00
// where the change skips midnight.
TEST(DatesMonthGrid, DaylightSavingDaysAppearExactlyOnce)
{
    struct Case {
        const char* zone;
        int year;
        int month;
        QDate changeDay;
        bool midnightMissing; // the clocks jump from 00:00 to 01:00
    };
    const std::vector<Case> cases = {
        {"Europe/Berlin", 2026, 3, QDate(2026, 3, 29), false},
        {"Europe/Berlin", 2026, 4, QDate(2026, 3, 29), false},
        {"Europe/Berlin", 2026, 10, QDate(2026, 10, 25), false},
        {"America/Santiago", 2026, 4, QDate(2026, 4, 5), false},
        {"America/Santiago", 2026, 9, QDate(2026, 9, 6), true},
        {"Asia/Beirut", 2026, 3, QDate(2026, 3, 29), true},
        {"Asia/Beirut", 2026, 10, QDate(2026, 10, 25), false},
        // Summer time started a week late that year, on the 11th.
        {"America/Santiago", 2022, 9, QDate(2022, 9, 11), true},
        {"America/Santiago", 2022, 4, QDate(2022, 4, 3), false},
        {"Asia/Beirut", 2022, 3, QDate(2022, 3, 27), true},
        // Past the zone file's last listed change, where Qt 6.4 turns wall
        // times into moments by rules other than those it reads them back with.
        {"America/Santiago", 2038, 4, QDate(2038, 4, 4), false},
        {"Asia/Beirut", 2038, 3, QDate(2038, 3, 28), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2-%3").arg(c.zone).arg(c.year).arg(c.month).toStdString());
        const ScopedTimeZone zone(c.zone);
        const QDate first(c.year, c.month, 1);
        const QList<Instant> grid = monthGrid(Instant::localDay(first));
        // dayOfWeek() % 7 is the number of days back to Sunday: 7 gives 0 for a Sunday, and 6 for
        // a Saturday.
        expectGridFrom(grid, first.addDays(-(first.dayOfWeek() % 7)));

        int seen = 0;
        for (const Instant& gridDay : grid) {
            const CivilTime civil = gridDay.civil();
            const bool isChangeDay = gridDay.date() == c.changeDay;
            seen += isChangeDay ? 1 : 0;
            // A day starts at midnight, or at the first moment after a skipped midnight.
            EXPECT_EQ(civil.hour, isChangeDay && c.midnightMissing ? 1 : 0);
            EXPECT_EQ(civil.minute, 0);
        }
        EXPECT_EQ(seen, 1);
    }
}

// Covers the day before, the day of and the day after each change, including years past the zone
// data's listed changes.
TEST(DatesDay, EveryDayAroundAClockChangeStartsOnItsOwnDate)
{
    struct Case {
        const char* zone;
        QDate changeDay;
    };
    const std::vector<Case> cases = {
        {"America/Santiago", QDate(2022, 9, 11)}, {"America/Santiago", QDate(2022, 4, 3)},
        {"Asia/Beirut", QDate(2022, 3, 27)},      {"Asia/Beirut", QDate(2022, 10, 30)},
        {"America/Santiago", QDate(2038, 4, 4)},  {"Asia/Beirut", QDate(2038, 3, 28)},
        {"Africa/Cairo", QDate(2038, 4, 30)},
    };
    for (const Case& c : cases) {
        const ScopedTimeZone zone(c.zone);
        for (int offset = -1; offset <= 1; ++offset) {
            const QDate date = c.changeDay.addDays(offset);
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.zone, date.toString(Qt::ISODate)).toStdString());
            const Instant start = Instant::localDay(date);
            EXPECT_EQ(start.date(), date);
            EXPECT_EQ(dateOnly(start), start);
            // A moment before the day's start lies on the day before.
            EXPECT_EQ(Instant::fromMicrosSinceEpoch(start.microsSinceEpoch() - 1).date(), date.addDays(-1));
            // The text of a day reads back as the same moment (journal dates travel as this text).
            EXPECT_EQ(Instant::parseIso8601(start.toIso8601Utf8()), start) << start.toIso8601Utf8();
        }
    }
}

// On 6 September 2026 Santiago skips midnight, so that day starts at 01:00. Today must still be 6
// September, 01:00 must count as today, Monday 31 August must begin the current week, and 23:59 on
// the 5th must be past.
TEST(DatesMonthGrid, TodayAndIsTodayHoldOnASkippedMidnight)
{
    const ScopedTimeZone zone("America/Santiago");
    const RuntimeDateProvider provider = providerAt(Instant::local(2026, 9, 6, 12));

    EXPECT_EQ(provider.today().date(), QDate(2026, 9, 6));
    EXPECT_TRUE(isToday(Instant::local(2026, 9, 6, 1, 0), provider));
    EXPECT_TRUE(isInCurrentWeek(day(2026, 8, 31), provider));
    EXPECT_EQ(journalDateBucket(Instant::local(2026, 9, 5, 23, 59), provider), JournalDateBucket::past);
}

// --- Journal filter -------------------------------------------------------------

TEST(DatesFilter, KeepsMatchingEntriesNewestFirst)
{
    // Results come newest first. The query is trimmed and matched case-insensitively as a
    // substring, so "Bread" finds "breadcrumbs" and "SHORTBREAD", but inner spaces must match
    // exactly. A blank query keeps everything, and a given mood must also match.
    const QList<JournalEntry> entries = {
        JournalEntry{.date = day(2026, 3, 2), .text = "Baked bread with Sam", .mood = Mood::calm},
        JournalEntry{.date = day(2026, 3, 5), .text = "breadcrumbs everywhere", .mood = Mood::bright},
        JournalEntry{.date = day(2026, 3, 1), .text = "Quiet evening", .mood = Mood::calm},
        JournalEntry{.date = day(2026, 3, 4), .text = "SHORTBREAD and tea", .mood = Mood::low},
    };
    struct Case {
        const char* name;
        QString query;
        std::optional<Mood> mood;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"no query, no mood",
         "",
         std::nullopt,
         {"breadcrumbs everywhere", "SHORTBREAD and tea", "Baked bread with Sam", "Quiet evening"}},
        {"white space only",
         " \t\n ",
         std::nullopt,
         {"breadcrumbs everywhere", "SHORTBREAD and tea", "Baked bread with Sam", "Quiet evening"}},
        {"capitalised word in spaces",
         "  Bread  ",
         std::nullopt,
         {"breadcrumbs everywhere", "SHORTBREAD and tea", "Baked bread with Sam"}},
        {"word and mood", "  Bread ", Mood::calm, {"Baked bread with Sam"}},
        {"mood only", "", Mood::calm, {"Baked bread with Sam", "Quiet evening"}},
        {"upper-case query, inner spaces kept", "\tQUIET EVENING\n", std::nullopt, {"Quiet evening"}},
        {"inner spaces must match", "quiet  evening", std::nullopt, {}},
        {"word without that mood", "bread", Mood::joyful, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        for (const JournalEntry& entry : filterJournalEntries(entries, c.mood, c.query))
            texts.append(entry.text);
        EXPECT_EQ(texts, c.expected);
    }
}

TEST(DatesFilter, OrdersByMoment)
{
    // 23:30 UTC on 4 March is 00:30 on 5 March in Berlin: later than local midnight.
    const QList<JournalEntry> entries = {
        JournalEntry{.date = day(2026, 3, 5), .text = "midnight"},
        JournalEntry{.date = Instant::utc(2026, 3, 4, 23, 30), .text = "utc"},
        JournalEntry{.date = day(2026, 3, 4), .text = "earlier"},
        JournalEntry{.date = Instant::local(2026, 3, 5, 0, 0, 0, 1), .text = "a microsecond later"},
    };
    QStringList texts;
    for (const JournalEntry& entry : filterJournalEntries(entries, std::nullopt, {}))
        texts.append(entry.text);
    EXPECT_EQ(texts, (QStringList{"utc", "a microsecond later", "midnight", "earlier"}));
}

TEST(DatesFilter, EntriesOfTheSameMomentKeepTheirListOrder)
{
    // Enough entries that an unstable sort would mix them.
    QList<JournalEntry> entries;
    QStringList newer;
    QStringList older;
    // Every third of 40 entries (i % 3 == 0) falls on the newer day. The expected list is all
    // newer then all older, each in insertion order, which holds only if entries with equal dates
    // keep their order.
    for (int i = 0; i < 40; ++i) {
        const bool isNewer = i % 3 == 0;
        const QString text = QString::number(i);
        entries.append(JournalEntry{.date = isNewer ? day(2026, 3, 2) : day(2026, 3, 1), .text = text});
        (isNewer ? newer : older).append(text);
    }
    QStringList texts;
    for (const JournalEntry& entry : filterJournalEntries(entries, std::nullopt, {}))
        texts.append(entry.text);
    EXPECT_EQ(texts, newer + older);
}

// --- Greeting ----------------------------------------------------------------------

TEST(DatesGreeting, FollowsTheLocalHour)
{
    const QString lateNight = "Late-night thoughts can live here.";
    const QString morning = "A quiet page for what matters today.";
    const QString afternoon = "A gentle place to gather the afternoon.";
    const QString evening = "Anything still on your mind?";
    struct Case {
        Instant now;
        QString expected;
    };
    // The boundaries are: before 05:00 late night, 05:00 to 11:59 morning, 12:00 to 17:59
    // afternoon, from 18:00 evening. Each case sits on a boundary or just before one.
    const std::vector<Case> cases = {
        {Instant::local(2026, 3, 1, 0, 0), lateNight},
        {Instant::local(2026, 3, 1, 4, 59, 59, 999'999), lateNight},
        {Instant::local(2026, 3, 1, 5, 0), morning},
        {Instant::local(2026, 3, 1, 11, 59), morning},
        {Instant::local(2026, 3, 1, 12, 0), afternoon},
        {Instant::local(2026, 3, 1, 17, 59), afternoon},
        {Instant::local(2026, 3, 1, 18, 0), evening},
        {Instant::local(2026, 3, 1, 23, 59), evening},
        // UTC instants are read in local time: 04:30 UTC is 05:30 in Berlin in winter,
        // 16:30 UTC is 18:30 in summer.
        {Instant::utc(2026, 3, 1, 4, 30), morning},
        {Instant::utc(2026, 7, 1, 16, 30), evening},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toIso8601Utf8());
        EXPECT_EQ(todayGreeting(c.now), c.expected);
    }
}

} // namespace
