#pragma once

#include "model/app_models.h"
#include "model/instant.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// The Today page's rules as pure functions of the snapshot, the clock and the
// window, so the page's C++ and its tests share one source.
namespace varn {

// How the hero is drawn for a window and the width W inside its box.
struct TodayHeroLayout {
    bool compact = false;
    // The label row wraps on a narrow window.
    bool labelWraps = false;
    // The text block and the glance card side by side (3 : 2), else stacked.
    bool glanceBeside = false;
    double titleSize = 47;
    double greetingSize = 19;
    double dateSize = 19;
    // The gaps above the title, the greeting, the date line and the button row.
    double titleGap = 14;
    double greetingGap = 9;
    double dateGap = 14;
    double buttonsGap = 18;

    friend bool operator==(const TodayHeroLayout&, const TodayHeroLayout&) = default;
};

// The space between the hero's border and its content.
inline constexpr double todayHeroPadding = 24;
TodayHeroLayout todayHeroLayout(QSizeF window, double innerWidth);

// "Monday, December 14".
QString todayDateLine(const Instant& now);

// Not archived and not Done, in list order.
bool isActiveBoardNote(const StickyNote& note);
// The first `limit` active board notes.
QList<StickyNote> firstActiveNotes(const QList<StickyNote>& notes, qsizetype limit);
qsizetype activeNoteCount(const QList<StickyNote>& notes);
qsizetype notebookPageCount(const QList<NotebookNote>& pages);
// The entry of the latest date; of several on that date, the first in list order.
const JournalEntry* latestJournalEntry(const QList<JournalEntry>& entries);
// The note's emoji, or the push pin when it has none.
QString noteEmojiOrPin(const StickyNote& note);
// The snippet's text, or "No page yet." when it is absent or blank.
QString snippetText(const std::optional<QString>& text);
// The memory's mood emoji, or "✦" without a mood.
QString memoryEmoji(const MemoryJarEntry& memory);

// Whole calendar days from the instant's local date to today's; never below
// 0. Counted on dates, so a daylight-saving change in between is no fraction.
int daysAgo(const Instant& instant, const Instant& today);
QString daysAgoLine(int days);

// Days since 1 January 1970 of the instant's local date.
qint64 epochDay(const Instant& instant);
// The memory of the day: the position (epoch day + step) mod n, so over n
// days every memory comes up in turn, and stepping reaches any one today.
std::optional<qsizetype> memoryOfTheDayPosition(qsizetype count, const Instant& today, qint64 step);

// The next moment the page's date, greeting or memory change: the next
// midnight or greeting hour (5, 12, 18) after `now`.
Instant nextTodayBoundary(const Instant& now);

// The weekly reset's lines for its counts; the journal count is capped at 7.
QStringList weeklyResetLines(qsizetype activeNotes, qsizetype ideas, qsizetype journalEntries);

} // namespace varn
