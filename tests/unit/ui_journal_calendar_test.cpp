/*
 * Checks the journal's day helpers, its entry index and the month calendar model a view binds to,
 * plus the wobbling ring drawn around today. Small helpers read one role per row, find a row by
 * its day key and record every reset and dataChanged signal as text. Tests can therefore assert
 * both the grid's values and exactly which rows a change reports. Calendars are built on a date
 * provider with a fixed or test-controlled now, then given a month, a selected day and sometimes
 * an index of entries. The clock-change cases each run under a scoped time zone.
 */
#include "journal_fixtures.h"
#include "scoped_time_zone.h"
#include "test_printers.h"
#include "ui/journal/journal_calendar_model.h"
#include "ui/journal/journal_days.h"
#include "ui/journal/journal_index.h"
#include "ui/journal/today_doodle_ring.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <memory>
#include <vector>

using namespace varn;
using namespace varn::test;

namespace {

// The lambda captures `now` by value, so the provider's today stays fixed for the model's whole
// life; the test that moves today captures by reference instead.
RuntimeDateProvider providerAt(const Instant& now)
{
    return RuntimeDateProvider([now] { return now; });
}

// What a view is told, one line per signal: "reset", or "change ROW: ROLES".
class Recorder {
public:
    // The model is captured by reference, so a Recorder must not outlive it. The connections use
    // `context` as their receiver and so end when the Recorder is destroyed.
    explicit Recorder(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, &context, [this] { told.append("reset"); });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &context,
                         [this, &model](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             // Role numbers are turned into role names and sorted, so a line does
                             // not depend on the order the model lists its roles, e.g. "change 5:
                             // accessibleName,isSelected". A range of rows yields one line per
                             // row.
                             QStringList names;
                             for (const int role : roles)
                                 names.append(QString::fromUtf8(model.roleNames().value(role)));
                             names.sort();
                             for (int row = from.row(); row <= to.row(); ++row)
                                 told.append(QString("change %1: %2").arg(row).arg(names.join(',')));
                         });
    }

    QObject context;
    QStringList told;
};

// Reads a role through the same data() path a view uses, rather than through the model's own
// getters.
QVariant roleOf(const JournalCalendarModel& model, int row, JournalCalendarModel::Role role)
{
    return model.data(model.index(row), role);
}

// The day keys of the rows whose role is true.
QStringList keysWhere(const JournalCalendarModel& model, JournalCalendarModel::Role role)
{
    // Keys come out in row order, which is date order across the grid.
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (roleOf(model, row, role).toBool())
            keys.append(roleOf(model, row, JournalCalendarModel::DayKeyRole).toString());
    }
    return keys;
}

int rowOfKey(const JournalCalendarModel& model, const QString& key)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (roleOf(model, row, JournalCalendarModel::DayKeyRole).toString() == key)
            return row;
    }
    // -1 means the day is not in the 42-day grid, which the tests guard with ASSERT_GE before
    // using the row.
    return -1;
}

// A calendar on a fixed today, showing `month`.
std::unique_ptr<JournalCalendarModel> calendarAt(const Instant& today, const Instant& month)
{
    // The month is set first, then the selection, so the selected day starts as today.
    auto model = std::make_unique<JournalCalendarModel>(providerAt(today));
    model->setMonth(month);
    model->setSelectedDay(today);
    return model;
}

// --- Day keys and names ----------------------------------------------------------

TEST(JournalDays, KeysAndShortDatesOfDays)
{
    struct Case {
        QDate date;
        const char* key;
        const char* shortDate;
    };
    // The key is always zero-padded to a four-digit year and a two-digit month and day, while the
    // short date is not padded: year 987 gives "0987-01-09" but "9 January 987". Each key also
    // parses back to its date.
    const std::vector<Case> cases = {
        {QDate(2026, 3, 5), "2026-03-05", "5 March 2026"},
        {QDate(2026, 12, 31), "2026-12-31", "31 December 2026"},
        {QDate(2024, 2, 29), "2024-02-29", "29 February 2024"},
        {QDate(987, 1, 9), "0987-01-09", "9 January 987"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(dayKey(c.date), c.key);
        EXPECT_EQ(dayKey(Instant::localDay(c.date)), c.key);
        EXPECT_EQ(shortDate(c.date), c.shortDate);
        EXPECT_EQ(dateFromDayKey(c.key), c.date);
    }
    // An instant's day is read in its own zone: 23:30 UTC is already the next day in Berlin.
    EXPECT_EQ(dayKey(Instant::utc(2026, 3, 5, 23, 30)), "2026-03-05");
    EXPECT_EQ(dayKey(Instant::utc(2026, 3, 5, 23, 30).toLocal()), "2026-03-06");
    EXPECT_EQ(shortDate(Instant::local(2026, 3, 5, 18, 45)), "5 March 2026");
}

TEST(JournalDays, OnlyWellFormedKeysNameADate)
{
    // Each text breaks one rule: an unpadded month, a day February lacks, other separators, a sign
    // or a space instead of a digit, trailing space, month 13, or letters.
    for (const char* text : {"", "2026-3-05", "2026-02-30", "2026/03/05", "+026-03-05", " 026-03-05", "2026-03-05 ",
                             "2026-13-01", "abcd-ef-gh"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(dateFromDayKey(text), std::nullopt);
    }
}

TEST(JournalDays, MonthLabelsAndWeekdays)
{
    const QStringList months = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(monthName(month), months.at(month - 1));
        // monthName takes a 1-based month; monthLabel reads the month of a local instant and
        // appends its year.
        EXPECT_EQ(monthLabel(Instant::local(2026, month, 17, 9)), months.at(month - 1) + " 2026");
    }
    EXPECT_EQ(weekdayLabels(), QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
}

// --- The index ----------------------------------------------------------------------

TEST(JournalIndexDays, TheEntryOfADayIsItsFirstInListOrder)
{
    // The 5 March evening entry is listed before the morning one and wins, so a day's entry is
    // chosen by list position, not by time of day.
    const JournalIndex index({
        entry(Instant::local(2026, 3, 5, 21, 10), "evening", Mood::low),
        entry(day(2026, 3, 6), "next day", Mood::bright, "🌈"),
        entry(day(2026, 3, 5), "morning, later in the list", Mood::joyful, "🤩"),
    });

    ASSERT_NE(index.entryOn(QDate(2026, 3, 5)), nullptr);
    EXPECT_EQ(index.entryOn(QDate(2026, 3, 5))->text, "evening");
    // An entry without its own emoji shows its mood's emoji, here Low's.
    EXPECT_EQ(index.entryOn(QDate(2026, 3, 5))->displayEmoji(), "😢");
    // entryFor maps an instant to its local day, so 23:59 on 6 March still finds that day's entry.
    EXPECT_EQ(index.entryFor(Instant::local(2026, 3, 6, 23, 59))->text, "next day");
    EXPECT_EQ(index.entryOn(QDate(2026, 3, 7)), nullptr);
    EXPECT_EQ(JournalIndex().entryOn(QDate(2026, 3, 5)), nullptr);
}

TEST(JournalIndexFilter, FindsWhatFilterJournalEntriesFinds)
{
    // The entries are out of date order, two share a moment on 4 March, one has empty text and one
    // is set in UTC. The expected newest-first lists therefore test sorting, ties and zones.
    const QList<JournalEntry> entries = {
        entry(day(2026, 3, 2), "Tea with Mara", Mood::calm),
        entry(day(2026, 3, 9), "A steady morning", Mood::low),
        entry(day(2026, 3, 4), "Rain again", Mood::calm),
        entry(Instant::local(2026, 3, 4, 12), "STEAM and TEA", Mood::okay),
        entry(day(2026, 3, 4), "tea, same moment as the rain", Mood::calm),
        entry(day(2026, 3, 1), "", Mood::joyful),
        entry(Instant::utc(2026, 3, 9, 22, 30), "late tea in UTC", Mood::low),
    };
    const JournalIndex index(entries);

    struct Case {
        const char* name;
        std::optional<Mood> mood;
        QString query;
        QStringList texts; // newest first
    };
    const std::vector<Case> cases = {
        {"inside words, any case",
         std::nullopt,
         "tea",
         {"late tea in UTC", "A steady morning", "STEAM and TEA", "tea, same moment as the rain", "Tea with Mara"}},
        {"trimmed and lower-cased",
         std::nullopt,
         "  TEA ",
         {"late tea in UTC", "A steady morning", "STEAM and TEA", "tea, same moment as the rain", "Tea with Mara"}},
        {"spaces only find all",
         std::nullopt,
         "   ",
         {"late tea in UTC", "A steady morning", "STEAM and TEA", "Rain again", "tea, same moment as the rain",
          "Tea with Mara", ""}},
        {"mood alone", Mood::calm, "", {"Rain again", "tea, same moment as the rain", "Tea with Mara"}},
        {"mood and word", Mood::low, "Tea", {"late tea in UTC", "A steady morning"}},
        {"nothing matches", Mood::joyful, "tea", {}},
    };
    // filter returns positions into the entries list and takes an already normalized query, while
    // filterJournalEntries takes the raw query; both must give the same entries in the same order.
    // Matches fall inside words ("steady", "STEAM"). Entries at the same moment keep list order,
    // so "Rain again" comes before the tea entry. A query of spaces alone matches every entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        QList<JournalEntry> found;
        for (const qsizetype position : index.filter(c.mood, JournalIndex::normalizedQuery(c.query))) {
            texts.append(entries.at(position).text);
            found.append(entries.at(position));
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(found, filterJournalEntries(entries, c.mood, c.query));
    }
}

// --- The calendar's grid --------------------------------------------------------------

TEST(JournalCalendarGrid, MonthsStartingOnEveryWeekday)
{
    struct Case {
        Instant month;
        QDate firstShown;
        int daysInMonth;
    };
    // 2026: June starts on a Monday, September a Tuesday, April a Wednesday, January a
    // Thursday, May a Friday, August a Saturday, March a Sunday.
    const std::vector<Case> cases = {
        {day(2026, 6, 1), QDate(2026, 5, 31), 30}, {day(2026, 9, 1), QDate(2026, 8, 30), 30},
        {day(2026, 4, 1), QDate(2026, 3, 29), 30}, {day(2026, 1, 1), QDate(2025, 12, 28), 31},
        {day(2026, 5, 1), QDate(2026, 4, 26), 31}, {day(2026, 8, 1), QDate(2026, 7, 26), 31},
        {day(2026, 3, 1), QDate(2026, 3, 1), 31},  {day(2026, 2, 1), QDate(2026, 2, 1), 28},
    };
    // One model is reused across cases. Each case sets the month through an instant on the 17th at
    // 15:00, and month() must still report the case's month value.
    auto model = calendarAt(Instant::local(2026, 1, 14, 10), day(2026, 1, 1));
    for (const Case& c : cases) {
        const QDate first = c.month.date();
        SCOPED_TRACE(dayKey(first).toStdString());
        model->setMonth(Instant::local(first.year(), first.month(), 17, 15));

        // The grid always has 42 rows: six weeks, each starting on a Sunday (Qt's day of week 7).
        ASSERT_EQ(model->rowCount(), 42);
        EXPECT_EQ(model->month(), c.month);
        EXPECT_EQ(model->monthLabel(), monthLabel(c.month));
        EXPECT_EQ(c.firstShown.dayOfWeek(), 7);
        // Rows before the 1st belong to the previous month. For June 2026 the grid starts on 31
        // May, so leading is 1 and rows 1 to 30 are in the month; March starts on a Sunday, so its
        // leading is 0.
        const int leading = static_cast<int>(c.firstShown.daysTo(first));
        for (int row = 0; row < 42; ++row) {
            const QDate date = c.firstShown.addDays(row);
            EXPECT_EQ(roleOf(*model, row, JournalCalendarModel::DayKeyRole).toString(), dayKey(date));
            EXPECT_EQ(roleOf(*model, row, JournalCalendarModel::DayNumberRole).toInt(), date.day());
            EXPECT_EQ(roleOf(*model, row, JournalCalendarModel::InMonthRole).toBool(),
                      row >= leading && row < leading + c.daysInMonth)
                << row;
            // dayAt and rowOf are inverses for every shown row.
            EXPECT_EQ(model->dayAt(row), Instant::localDay(date));
            EXPECT_EQ(model->rowOf(date), row);
        }
    }
}

TEST(JournalCalendarGrid, ShowsTheMonthAndTheSelectedDayItIsGiven)
{
    const Instant today = Instant::local(2026, 3, 20, 9);
    auto model = calendarAt(today, day(2026, 3, 1));
    // The selection can be any day of the shown month, not only today.
    model->setSelectedDay(day(2026, 3, 31));
    EXPECT_EQ(keysWhere(*model, JournalCalendarModel::IsSelectedRole), QStringList{"2026-03-31"});

    // The page steps to April and selects its first day: the grid shows 31 March
    // again, outside the month and not selected.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Recorder recorder(*model);
    int monthSignals = 0;
    QObject::connect(model.get(), &JournalCalendarModel::monthChanged, [&] { ++monthSignals; });
    // A new month resets the model, and the new selection then reports the old selected row and
    // the new one. 31 March is still in the April grid because April 2026 starts on a Wednesday,
    // so the grid starts on 29 March.
    model->setMonth(day(2026, 4, 1));
    model->setSelectedDay(day(2026, 4, 1));

    EXPECT_EQ(model->monthLabel(), "April 2026");
    EXPECT_EQ(monthSignals, 1);
    EXPECT_EQ(keysWhere(*model, JournalCalendarModel::IsSelectedRole), QStringList{"2026-04-01"});
    const int march31 = rowOfKey(*model, "2026-03-31");
    ASSERT_GE(march31, 0);
    EXPECT_FALSE(roleOf(*model, march31, JournalCalendarModel::InMonthRole).toBool());
    // The selection circle follows the date, so 31 March is told that it lost it.
    const int april1 = rowOfKey(*model, "2026-04-01");
    EXPECT_EQ(recorder.told, QStringList({"reset", QString("change %1: accessibleName,isSelected").arg(march31),
                                          QString("change %1: accessibleName,isSelected").arg(april1)}));

    // Another day of the month: the two rows that changed, nothing else.
    recorder.told.clear();
    // Only the date of the instant matters for selection, so 16:00 still selects 2 April.
    model->setSelectedDay(Instant::local(2026, 4, 2, 16));
    const int april2 = rowOfKey(*model, "2026-04-02");
    EXPECT_EQ(recorder.told, QStringList({QString("change %1: accessibleName,isSelected").arg(april1),
                                          QString("change %1: accessibleName,isSelected").arg(april2)}));
    // The same day again, or the same month again, tells nothing.
    recorder.told.clear();
    model->setSelectedDay(day(2026, 4, 2));
    // An instant anywhere in the shown month, even 23:00 on its last day, counts as the same
    // month, so it neither resets the model nor signals.
    model->setMonth(Instant::local(2026, 4, 30, 23));
    EXPECT_TRUE(recorder.told.isEmpty());
    EXPECT_EQ(monthSignals, 1);
}

TEST(JournalCalendarGrid, PlacesDaysAroundToday)
{
    Instant now = Instant::local(2026, 3, 11, 14); // a Wednesday
    // The provider captures `now` by reference, so the test can move today later and call
    // refreshToday.
    auto model = std::make_unique<JournalCalendarModel>(RuntimeDateProvider([&now] { return now; }));
    model->setMonth(day(2026, 3, 1));

    EXPECT_EQ(keysWhere(*model, JournalCalendarModel::IsTodayRole), QStringList{"2026-03-11"});
    // The current week runs Monday to Sunday (9 to 15 March around Wednesday the 11th), even
    // though the grid's rows start on Sundays.
    EXPECT_EQ(keysWhere(*model, JournalCalendarModel::InCurrentWeekRole),
              QStringList(
                  {"2026-03-09", "2026-03-10", "2026-03-11", "2026-03-12", "2026-03-13", "2026-03-14", "2026-03-15"}));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QDate date = model->dayAt(row).date();
        SCOPED_TRACE(dayKey(date).toStdString());
        // Today itself is neither past nor future.
        EXPECT_EQ(roleOf(*model, row, JournalCalendarModel::PastRole).toBool(), date < QDate(2026, 3, 11));
        EXPECT_EQ(roleOf(*model, row, JournalCalendarModel::FutureRole).toBool(), date > QDate(2026, 3, 11));
    }

    // Past midnight into Monday: the days whose place changed, and only those, are told.
    Recorder recorder(*model);
    // Moving to Monday 16 March changes today, the past and future flags of 11 to 15 March, and
    // the current week from 9–15 to 16–22. Those fourteen rows are exactly the ones reported, and
    // no reset is sent.
    now = Instant::local(2026, 3, 16, 0, 5);
    model->refreshToday();
    EXPECT_EQ(keysWhere(*model, JournalCalendarModel::IsTodayRole), QStringList{"2026-03-16"});
    EXPECT_EQ(keysWhere(*model, JournalCalendarModel::InCurrentWeekRole).first(), "2026-03-16");
    QSet<int> told;
    for (const QString& line : recorder.told) {
        EXPECT_FALSE(line == "reset");
        // A line reads "change ROW: ROLES"; its second space-separated field is "ROW:", and
        // dropping the colon leaves the row number.
        told.insert(line.section(' ', 1, 1).chopped(1).toInt());
    }
    QSet<int> moved;
    for (const char* key :
         {"2026-03-09", "2026-03-10", "2026-03-11", "2026-03-12", "2026-03-13", "2026-03-14", "2026-03-15",
          "2026-03-16", "2026-03-17", "2026-03-18", "2026-03-19", "2026-03-20", "2026-03-21", "2026-03-22"})
        moved.insert(rowOfKey(*model, key));
    EXPECT_EQ(told, moved);
}

TEST(JournalCalendarGrid, MarksDaysOfTheMonthWithTheirEntrysEmoji)
{
    auto model = calendarAt(Instant::local(2026, 4, 20, 8), day(2026, 4, 1));
    // 6 April has two entries. The first in list order (Low, without its own emoji) is the one
    // shown, with Low's emoji. 30 March lies in the grid but outside April, so it stays unmarked.
    model->setIndex(indexOf({
        entry(day(2026, 4, 5), "own emoji", Mood::low, "🌈"),
        entry(day(2026, 4, 6), "mood's emoji", Mood::low),
        entry(Instant::local(2026, 4, 6, 20), "second of the day", Mood::joyful, "🤩"),
        entry(day(2026, 3, 30), "in the grid, not in the month", Mood::bright, "✨"),
    }));

    const int fifth = rowOfKey(*model, "2026-04-05");
    const int sixth = rowOfKey(*model, "2026-04-06");
    const int march30 = rowOfKey(*model, "2026-03-30");
    ASSERT_GE(march30, 0);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString emoji = roleOf(*model, row, JournalCalendarModel::EmojiRole).toString();
        EXPECT_EQ(emoji, row == fifth ? "🌈" : row == sixth ? "😢" : "") << row;
    }
    // The accessible name adds "has entry", "today" and "selected" to the short date where they
    // apply, and nothing for a day outside the month.
    EXPECT_EQ(roleOf(*model, fifth, JournalCalendarModel::AccessibleNameRole).toString(), "5 April 2026, has entry");
    EXPECT_EQ(roleOf(*model, rowOfKey(*model, "2026-04-20"), JournalCalendarModel::AccessibleNameRole).toString(),
              "20 April 2026, today, selected");
    EXPECT_EQ(roleOf(*model, march30, JournalCalendarModel::AccessibleNameRole).toString(), "30 March 2026");

    // A new snapshot: the rows whose mark changed are told, the rest not.
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    Recorder recorder(*model);
    // Against the old index, 6 April loses its entry and 7 April gains one, while 5 April keeps
    // the same emoji and is not reported.
    model->setIndex(indexOf({
        entry(day(2026, 4, 5), "own emoji", Mood::low, "🌈"),
        entry(day(2026, 4, 7), "a new day", Mood::okay),
    }));
    const int seventh = rowOfKey(*model, "2026-04-07");
    EXPECT_EQ(recorder.told, QStringList({QString("change %1: accessibleName,emoji").arg(sixth),
                                          QString("change %1: accessibleName,emoji").arg(seventh)}));
    // The new 7 April entry has no emoji of its own, so its Okay mood's emoji shows.
    EXPECT_EQ(roleOf(*model, seventh, JournalCalendarModel::EmojiRole).toString(), "🙂");
}

// Where midnight is skipped or repeated, every day is in the grid once and an
// entry stays on its own day.
TEST(JournalCalendarGrid, KeepsEveryDayAndEntryOnItsOwnDateAcrossClockChanges)
{
    struct Case {
        const char* zone;
        QDate changeDay;
    };
    const std::vector<Case> cases = {
        {"America/Santiago", QDate(2022, 9, 11)}, // midnight skipped
        {"America/Santiago", QDate(2022, 4, 3)},  // the hour before midnight repeated
        {"Asia/Beirut", QDate(2022, 3, 27)},      // midnight skipped
        {"Asia/Beirut", QDate(2022, 10, 30)},     // the hour before midnight repeated
        {"America/Santiago", QDate(2038, 4, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.zone, dayKey(c.changeDay)).toStdString());
        const ScopedTimeZone zone(c.zone);
        const QDate before = c.changeDay.addDays(-1);
        const QDate after = c.changeDay.addDays(1);
        // Today is three days after the change day, so today and the change day are different
        // rows; the month shown is the change day's.
        auto model = calendarAt(Instant::localDay(c.changeDay.addDays(3)), Instant::localDay(c.changeDay));
        // Entries saved on the three days, as the page saves them (the day's first moment).
        model->setIndex(indexOf({
            entry(Instant::localDay(before), "before", Mood::low),
            entry(Instant::localDay(c.changeDay), "change", Mood::joyful),
            entry(Instant::localDay(after), "after", Mood::bright),
        }));
        model->setSelectedDay(Instant::localDay(c.changeDay));

        const QDate firstShown = model->dayAt(0).date();
        QSet<QString> keys;
        for (int row = 0; row < model->rowCount(); ++row) {
            keys.insert(roleOf(*model, row, JournalCalendarModel::DayKeyRole).toString());
            // Each row is exactly one calendar day after the previous one, so no date is skipped
            // or repeated, even on a day without a midnight or with a repeated hour.
            EXPECT_EQ(model->dayAt(row).date(), firstShown.addDays(row));
        }
        // 42 distinct keys confirm that no day key appears twice.
        EXPECT_EQ(keys.size(), 42);
        EXPECT_EQ(keysWhere(*model, JournalCalendarModel::IsSelectedRole), QStringList{dayKey(c.changeDay)});
        EXPECT_EQ(roleOf(*model, rowOfKey(*model, dayKey(before)), JournalCalendarModel::EmojiRole).toString(), "😢");
        EXPECT_EQ(roleOf(*model, rowOfKey(*model, dayKey(c.changeDay)), JournalCalendarModel::EmojiRole).toString(),
                  "🤩");
        EXPECT_EQ(roleOf(*model, rowOfKey(*model, dayKey(after)), JournalCalendarModel::EmojiRole).toString(), "😊");
        // The start of the change day keys to the change day itself, even where its midnight does
        // not exist.
        EXPECT_EQ(dayKey(Instant::localDay(c.changeDay)), dayKey(c.changeDay));
    }
}

// --- The today ring ---------------------------------------------------------------------

TEST(TodayRing, FollowsItsWobblingCircle)
{
    const QPolygonF square = todayRingPoints(QSizeF(46, 46));
    // 41 points make 40 steps around the ring, with the last point repeating the first.
    ASSERT_EQ(square.size(), 41);
    // r0 = 46 / 2 - 3 = 20; the points at the top, right, bottom and left (i = 0, 10, 20, 30):
    // r = 20 + 1.6 sin(3θ + 0.7) + 0.8 cos(5θ) for θ = -π/2, 0, π/2, π.
    struct Point {
        int i;
        QPointF expected;
    };
    // Worked for i = 0: θ = -π/2, so 3θ + 0.7 ≈ -4.012, 1.6 sin(-4.012) ≈ 1.2237 and cos(-5π/2) =
    // 0. That gives r ≈ 21.2237, and the point sits that far above the centre (23, 23), since
    // screen y grows downward. For i = 10, θ = 0 gives 20 + 1.6 sin 0.7 + 0.8 ≈ 21.8307 to the
    // right.
    const std::vector<Point> points = {
        {0, {23, 23 - 21.223747}},  {10, {23 + 21.830749, 23}}, {20, {23, 23 + 18.776253}},
        {30, {23 - 18.169251, 23}}, {40, {23, 23 - 21.223747}},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.i);
        EXPECT_NEAR(square.at(p.i).x(), p.expected.x(), 1e-4);
        EXPECT_NEAR(square.at(p.i).y(), p.expected.y(), 1e-4);
    }
    // The last point closes the ring on the first.
    EXPECT_NEAR(QLineF(square.first(), square.last()).length(), 0, 1e-9);

    // On a wide place the ring stays round, sized by the smaller side, about the centre.
    const QPolygonF wide = todayRingPoints(QSizeF(80, 46));
    // On 80×46 the centre is (40, 23) and the radius comes from the 46 side, so each point lies
    // exactly as far from its centre as the matching point of the square ring.
    for (int i = 0; i < 41; ++i)
        EXPECT_NEAR(QLineF(wide.at(i), QPointF(40, 23)).length(), QLineF(square.at(i), QPointF(23, 23)).length(), 1e-9);
}

TEST(TodayRing, StrokesTheRingInItsColourAtAlpha210)
{
    TodayDoodleRing ring;
    ring.setSize(QSizeF(46, 46));
    int colourSignals = 0;
    QObject::connect(&ring, &TodayDoodleRing::colorChanged, [&] { ++colourSignals; });
    ring.setColor(QColor(200, 60, 30));
    // Setting the same colour again emits no second colorChanged.
    ring.setColor(QColor(200, 60, 30));
    EXPECT_EQ(colourSignals, 1);

    QImage image(46, 46, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The ring paints straight onto a transparent image, so every pixel it leaves alone keeps
    // alpha 0.
    QPainter painter(&image);
    ring.paint(&painter);
    painter.end();

    // On the path the full stroke; the middle of the ring and its corners stay empty.
    const QColor onPath = image.pixelColor(23, 1); // the top point is at y ≈ 1.78, the stroke 2.2 wide
    // The stroke's alpha is exactly 210, and its colour channels match the set colour within 2.
    EXPECT_EQ(onPath.alpha(), 210);
    EXPECT_NEAR(onPath.red(), 200, 2);
    EXPECT_NEAR(onPath.green(), 60, 2);
    EXPECT_NEAR(onPath.blue(), 30, 2);
    // The centre and a corner lie off the wobbling path, so they stay transparent.
    EXPECT_EQ(image.pixelColor(23, 23).alpha(), 0);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

} // namespace
