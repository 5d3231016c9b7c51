// Two check-ins of one day joined into the day's one entry.
#include "sync/check_in_join.h"

#include "../unit/test_printers.h"

#include <gtest/gtest.h>

using namespace varn;

namespace {

// Builds an attachment whose id is also its relative path; all share one file name.
JournalAttachment photo(const char* id) { return {.id = id, .fileName = "p.png", .relativePath = id}; }

TEST(CheckInJoinTest, KeepsEveryTextOnceTheOtherDevicesFirst)
{
    // Each case gives the other device's text, this device's text and the expected result. Blank
    // text adds nothing, and a text already contained in the other is not added again.
    const struct {
        const char* other;
        const char* own;
        const char* joined;
    } cases[] = {
        {"Walked to the sea", "Rain all day", "Walked to the sea\n\nRain all day"},
        {"Walked to the sea", "", "Walked to the sea"},
        {"", "Rain all day", "Rain all day"},
        {"Walked to the sea", "  ", "Walked to the sea"},
        // A text already held whole is not written twice.
        {"Walked to the sea\n\nRain all day", "Rain all day", "Walked to the sea\n\nRain all day"},
        {"Walked", "Walked to the sea", "Walked to the sea"},
        {"Same", "Same", "Same"},
    };
    for (const auto& c : cases) {
        // The other device's entry is the first argument, so its text leads the joined text.
        const JournalEntry joined = checkins::join(JournalEntry{.text = c.other}, JournalEntry{.text = c.own});
        EXPECT_EQ(joined.text, QString::fromUtf8(c.joined)) << c.other << " + " << c.own;
    }
}

TEST(CheckInJoinTest, UnitesThePhotosAndTakesTheMoodOfTheLaterEdit)
{
    const Instant day = Instant::local(2025, 3, 5);
    const JournalEntry other{
        .date = day, .text = "a", .mood = Mood::joyful, .moodEmoji = "🌊", .attachments = {photo("p1"), photo("p2")}};
    const JournalEntry own{.date = Instant::local(2025, 3, 5, 7, 0),
                           .text = "b",
                           .mood = Mood::low,
                           .attachments = {photo("p2"), photo("p3")}};
    // The own entry is dated 07:00 on the same day. The joined entry keeps the other's date but
    // takes the own mood, and it keeps no emoji because own set none.
    const JournalEntry joined = checkins::join(other, own);
    EXPECT_EQ(joined.date, day);
    EXPECT_EQ(joined.mood, Mood::low);
    EXPECT_EQ(joined.moodEmoji, "");
    // Photos are united in order, and the shared p2 appears once.
    EXPECT_EQ(joined.attachments, QList<JournalAttachment>({photo("p1"), photo("p2"), photo("p3")}));
}

} // namespace
