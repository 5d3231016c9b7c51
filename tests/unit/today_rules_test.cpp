// The Today page's rules: the hero's layout by window and width, the date
// line, days ago across a clock change, the memory of the day, the clock's
// next boundary, the weekly reset's lines and the memory jar's dialog.
#include "scoped_time_zone.h"
#include "test_printers.h"
#include "ui/today/memory_jar.h"
#include "ui/today/today_rules.h"

#include <gtest/gtest.h>

#include <set>

using namespace varn;
using namespace varn::test;

namespace {

// Local-zone moment. Tests that depend on clock changes pin the zone with ScopedTimeZone.
Instant at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Instant::local(year, month, day, hour, minute, second);
}

TEST(TodayHero, CompactBelow1000WideOr700HighWithSizesByTheInnerWidth)
{
    struct Case {
        QSizeF window;
        double inner;
        bool compact;
        double title;
        double greeting;
        double date;
        bool beside;
    };
    // The layout is compact when the window is under 1000 wide or under 700 high: 1280×690 and
    // 999×800 are compact, 1000×700 is not. Outside compact mode the sizes follow the inner width:
    // the title drops from 47 to 39 below 520, and the glance sits beside only from 1200.
    const Case cases[] = {
        {{1280, 720}, 880, false, 47, 19, 19, false},  {{1280, 690}, 880, true, 32, 14, 15, false},
        {{999, 800}, 600, true, 32, 14, 15, false},    {{1000, 700}, 600, false, 47, 19, 19, false},
        {{1000, 700}, 520, false, 47, 19, 19, false},  {{1000, 700}, 519, false, 39, 16, 19, false},
        {{1920, 1080}, 1200, false, 47, 19, 19, true}, {{1920, 1080}, 1199, false, 47, 19, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width() << " x " << c.window.height() << ", W " << c.inner);
        const TodayHeroLayout layout = todayHeroLayout(c.window, c.inner);
        EXPECT_EQ(layout.compact, c.compact);
        EXPECT_EQ(layout.titleSize, c.title);
        EXPECT_EQ(layout.greetingSize, c.greeting);
        EXPECT_EQ(layout.dateSize, c.date);
        EXPECT_EQ(layout.glanceBeside, c.beside);
        // The gaps depend on compact mode alone, not on the inner width.
        EXPECT_EQ(layout.titleGap, c.compact ? 8 : 14);
        EXPECT_EQ(layout.buttonsGap, c.compact ? 7 : 18);
    }
    // The label wraps only when the window is under 700 wide, whatever its height.
    EXPECT_TRUE(todayHeroLayout({699, 900}, 600).labelWraps);
    EXPECT_FALSE(todayHeroLayout({700, 900}, 600).labelWraps);
}

TEST(TodayHero, DateLineNamesTheWeekdayAndTheMonthInEnglish)
{
    // 23:59 is still the 14th, so the date line follows the local calendar day.
    EXPECT_EQ(todayDateLine(at(2026, 12, 14, 23, 59)), "Monday, December 14");
    EXPECT_EQ(todayDateLine(at(2026, 3, 1, 0, 0)), "Sunday, March 1");
}

TEST(TodayDaysAgo, CountsCalendarDaysAndNeverGoesBelowZero)
{
    // Pins the zone so that the clock changes on the listed dates apply.
    const ScopedTimeZone zone("Europe/Berlin");
    struct Case {
        Instant created;
        Instant today;
        int days;
    };
    // A creation later on the same day and one on a future date both give 0 rather than a negative
    // count.
    const Case cases[] = {
        // Clocks went forward on 29 March 2026: only 47 hours lie between the midnights.
        {at(2026, 3, 28), at(2026, 3, 30), 2},
        {at(2026, 3, 28, 23, 30), at(2026, 3, 30), 2},
        {at(2026, 3, 29, 23, 30), at(2026, 3, 30), 1},
        // And back on 25 October: 49 hours.
        {at(2026, 10, 24), at(2026, 10, 26), 2},
        {at(2026, 12, 14, 18), at(2026, 12, 14), 0},
        {at(2027, 1, 2), at(2026, 12, 14), 0},
        {Instant::utc(2026, 12, 13, 23, 30), at(2026, 12, 14), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.created.toIso8601().toStdString());
        EXPECT_EQ(daysAgo(c.created, c.today), c.days);
    }
    EXPECT_EQ(daysAgoLine(2), "From 2 days ago");
}

TEST(TodayMemoryOfTheDay, RotatesOverTheDaysSince1970)
{
    struct Case {
        qsizetype count;
        Instant today;
        qint64 step;
        std::optional<qsizetype> position;
    };
    // 14 December 2026 is day 20,801 since 1 January 1970; 3 December is day 20,790.
    const Case cases[] = {
        {3, at(2026, 12, 14), 0, 2},         {3, at(2026, 12, 3), 0, 0},
        {3, at(2026, 12, 14, 23, 59), 0, 2}, {40, at(2026, 12, 14), 0, 1},
        {40, at(2026, 12, 15), 0, 2},        {40, at(2026, 12, 14), -2, 39},
        {40, at(2026, 12, 14), 41, 2},       {0, at(2026, 12, 14), 0, std::nullopt},
    };
    // Worked values: 20,801 mod 3 = 2 and 20,790 mod 3 = 0; for 40 memories, 20,801 gives 1 and
    // 20,802 gives 2. Step −2 gives (1 − 2) mod 40 = 39, and step 41 gives 42 mod 40 = 2. An empty
    // jar gives no position.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " memories, step " << c.step);
        EXPECT_EQ(memoryOfTheDayPosition(c.count, c.today, c.step), c.position);
    }
}

TEST(TodayMemoryOfTheDay, EveryMemoryOfALargeJarComesUpInTurn)
{
    // With more memories than days in a month, the day of the month would never reach the rest.
    constexpr qsizetype count = 45;
    std::set<qsizetype> shown;
    // 45 consecutive days give 45 consecutive day numbers, and each leaves a different remainder
    // mod 45.
    for (int offset = 0; offset < count; ++offset)
        shown.insert(*memoryOfTheDayPosition(count, Instant::localDay(QDate(2026, 12, 1).addDays(offset)), 0));
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(count));
}

TEST(TodayClock, NextBoundaryIsTheNextGreetingHourOrMidnight)
{
    const ScopedTimeZone zone("Europe/Berlin");
    struct Case {
        Instant now;
        Instant boundary;
    };
    // The boundaries are 05:00, 12:00, 18:00 and midnight. At a boundary exactly, the next one is
    // returned, and 23:00 on New Year's Eve rolls into the next year.
    const Case cases[] = {
        {at(2026, 12, 14, 4, 59, 59), at(2026, 12, 14, 5)},
        {at(2026, 12, 14, 5), at(2026, 12, 14, 12)},
        {at(2026, 12, 14, 17, 59), at(2026, 12, 14, 18)},
        {at(2026, 12, 14, 18), at(2026, 12, 15)},
        {at(2026, 12, 14, 23, 59, 30), at(2026, 12, 15)},
        {at(2026, 12, 31, 23), at(2027, 1, 1)},
        // The day the clocks go forward: 03:00 comes right after 01:59.
        {at(2026, 3, 29, 1, 30), at(2026, 3, 29, 5)},
        {at(2026, 3, 28, 22), at(2026, 3, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toIso8601().toStdString());
        EXPECT_EQ(nextTodayBoundary(c.now), c.boundary);
    }
}

TEST(TodayWeeklyReset, CountsAtMostSevenJournalPages)
{
    // 12 journal pages are reported as 7. The other two counts pass through unchanged.
    EXPECT_EQ(weeklyResetLines(4, 2, 12),
              QStringList({"4 unfinished board notes", "2 ideas in Brain Dump", "7 recent journal pages"}));
    EXPECT_EQ(weeklyResetLines(0, 0, 3).last(), "3 recent journal pages");
}

TEST(TodayEntries, ActiveNotesSnippetsAndEmoji)
{
    StickyNote plain{.id = "a", .text = "Plain", .emoji = std::nullopt};
    StickyNote done{.id = "b", .text = "Done", .status = NoteStatus::done};
    StickyNote archived{.id = "c", .text = "Archived", .archived = true};
    StickyNote starred{.id = "d", .text = "Starred", .emoji = QStringLiteral("⭐")};
    const QList<StickyNote> notes{plain, done, archived, starred};
    // Done and archived notes are not active, which leaves plain and starred.
    EXPECT_EQ(activeNoteCount(notes), 2);
    ASSERT_EQ(firstActiveNotes(notes, 3).size(), 2);
    EXPECT_EQ(noteEmojiOrPin(plain), "📌");
    EXPECT_EQ(noteEmojiOrPin(starred), "⭐");
    EXPECT_EQ(snippetText(std::nullopt), "No page yet.");
    // Text made only of whitespace counts as empty.
    EXPECT_EQ(snippetText(QStringLiteral("  \n ")), "No page yet.");
    EXPECT_EQ(snippetText(QStringLiteral("An idea")), "An idea");
    EXPECT_EQ(memoryEmoji(MemoryJarEntry{.id = "m", .mood = std::nullopt}), "✦");
    EXPECT_EQ(memoryEmoji(MemoryJarEntry{.id = "m", .mood = Mood::joyful}), "🤩");

    const QList<JournalEntry> entries{{.date = at(2026, 3, 2), .text = "first"},
                                      {.date = at(2026, 3, 9), .text = "latest"},
                                      {.date = at(2026, 3, 9), .text = "same day"}};
    // Among entries on the latest date, the first in list order wins. An empty list gives nullptr.
    EXPECT_EQ(latestJournalEntry(entries)->text, "latest");
    EXPECT_EQ(latestJournalEntry({}), nullptr);
}

TEST(MemoryJar, TheDialogStartsAtCalmAndKeepsOnlyTrimmedText)
{
    MemoryJarDialog dialog;
    dialog.open();
    EXPECT_EQ(dialog.moodChoices(),
              QStringList({"No mood", "😢 Low", "🙂 Okay", "😌 Calm", "😊 Bright", "🤩 Joyful"}));
    // Index 3 in the choices is Calm, the starting mood.
    EXPECT_EQ(dialog.moodChoices().at(dialog.moodIndex()), "😌 Calm");
    EXPECT_EQ(dialog.mood(), Mood::calm);

    const Instant now = at(2026, 12, 14, 10, 30);
    dialog.setText("   \n  ");
    EXPECT_EQ(dialog.keep(now), std::nullopt);

    dialog.setText("  Tea on the balcony \n");
    dialog.setMoodIndex(0);
    const std::optional<MemoryJarEntry> memory = dialog.keep(now);
    ASSERT_TRUE(memory.has_value());
    // The id is the moment in microseconds since the epoch. The text loses its surrounding spaces
    // and newline.
    EXPECT_EQ(memory->id, QString::number(now.microsSinceEpoch()));
    EXPECT_EQ(memory->text, "Tea on the balcony");
    EXPECT_EQ(memory->createdAt, now);
    EXPECT_EQ(memory->mood, std::nullopt);
    EXPECT_EQ(memory->photo, std::nullopt);

    // Opening again starts over.
    dialog.open();
    EXPECT_EQ(dialog.text(), "");
    EXPECT_EQ(dialog.mood(), Mood::calm);
}

TEST(MemoryJar, AppendKeepsIdsUniqueAndRemoveTakesOnlyThatId)
{
    const QList<MemoryJarEntry> jar{{.id = "100", .text = "one"}, {.id = "101", .text = "two"}};
    // A duplicate id 100 does not stay 100: the entry is appended with 102, an id not already in
    // the jar.
    const QList<MemoryJarEntry> appended = appendMemory(jar, {.id = "100", .text = "three"});
    ASSERT_EQ(appended.size(), 3);
    EXPECT_EQ(appended.last().id, "102");
    EXPECT_EQ(appended.last().text, "three");

    const QList<MemoryJarEntry> removed = removeMemory(appended, "101");
    ASSERT_EQ(removed.size(), 2);
    EXPECT_EQ(removed.at(0).text, "one");
    EXPECT_EQ(removed.at(1).text, "three");
    // Removing an id that is not in the jar returns the jar unchanged.
    EXPECT_EQ(removeMemory(jar, "missing"), jar);
}

} // namespace
