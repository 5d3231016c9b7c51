/*
 * Computes the rules behind the Today page: the hero layout, the English date line, counts and
 * first picks of active notes, and fallbacks for empty emoji and snippets. It also does day
 * arithmetic in local time, the cycling memory position and the next greeting boundary. None of it
 * holds state, so results depend only on the arguments and the local time zone.
 */
#include "ui/today/today_rules.h"

#include "model/dates.h"
#include "model/enums.h"
#include "ui/kit/viewport.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <array>

namespace varn {

namespace {

constexpr double compactBelowWidth = 1000;
constexpr double compactBelowHeight = 700;
constexpr double largeTextFromWidth = 520;
constexpr double glanceBesideFromWidth = 1200;
constexpr int journalPagesShownAtMost = 7;
// The hours at which the greeting changes; midnight also changes the date.
constexpr std::array greetingHours{5, 12, 18};

const QDate epochDate(1970, 1, 1);

} // namespace

TodayHeroLayout todayHeroLayout(QSizeF window, double innerWidth)
{
    TodayHeroLayout layout;
    // Compact when either dimension is small: a 1200×650 window is compact because 650 < 700.
    layout.compact = window.width() < compactBelowWidth || window.height() < compactBelowHeight;
    layout.labelWraps = isMobileWidth(window.width());
    layout.glanceBeside = innerWidth >= glanceBesideFromWidth;
    const bool large = innerWidth >= largeTextFromWidth;
    // Compact sets every size and gap. Otherwise only the title and greeting sizes are set, using
    // the large pair from an inner width of 520, and the other fields keep the struct's initial
    // values.
    if (layout.compact) {
        layout.titleSize = 32;
        layout.greetingSize = 14;
        layout.dateSize = 15;
        layout.titleGap = 8;
        layout.greetingGap = 4;
        layout.dateGap = 5;
        layout.buttonsGap = 7;
    } else {
        layout.titleSize = large ? 47 : 39;
        layout.greetingSize = large ? 19 : 16;
    }
    return layout;
}

QString todayDateLine(const Instant& now)
{
    // The page speaks English whatever the system's language.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate date = now.toLocal().date();
    return QStringLiteral("%1, %2 %3")
        .arg(english.dayName(date.dayOfWeek(), QLocale::LongFormat),
             english.monthName(date.month(), QLocale::LongFormat), QString::number(date.day()));
}

bool isActiveBoardNote(const StickyNote& note) { return !note.archived && note.status != NoteStatus::done; }

QList<StickyNote> firstActiveNotes(const QList<StickyNote>& notes, qsizetype limit)
{
    QList<StickyNote> first;
    for (const StickyNote& note : notes) {
        // Stops once limit notes are taken, so a limit of 0 gives an empty list. A negative limit
        // never matches the size, so all active notes are returned.
        if (first.size() == limit)
            break;
        if (isActiveBoardNote(note))
            first.append(note);
    }
    return first;
}

qsizetype activeNoteCount(const QList<StickyNote>& notes)
{
    return std::count_if(notes.begin(), notes.end(), isActiveBoardNote);
}

qsizetype notebookPageCount(const QList<NotebookNote>& pages)
{
    return std::count_if(pages.begin(), pages.end(), [](const NotebookNote& page) { return !page.archived; });
}

const JournalEntry* latestJournalEntry(const QList<JournalEntry>& entries)
{
    const JournalEntry* latest = nullptr;
    for (const JournalEntry& entry : entries) {
        // Only a strictly later date replaces the pick, so among equal dates the first in the list
        // wins; an empty list gives null.
        if (!latest || entry.date.isAfter(latest->date))
            latest = &entry;
    }
    return latest;
}

QString noteEmojiOrPin(const StickyNote& note)
{
    return note.emoji && !note.emoji->isEmpty() ? *note.emoji : QStringLiteral("📌");
}

QString snippetText(const std::optional<QString>& text)
{
    // Text that is blank after trimming counts as absent; otherwise the untrimmed text is
    // returned.
    return text && !text->trimmed().isEmpty() ? *text : QStringLiteral("No page yet.");
}

QString memoryEmoji(const MemoryJarEntry& memory)
{
    return memory.mood ? MoodLabel::emoji(*memory.mood) : QStringLiteral("✦");
}

int daysAgo(const Instant& instant, const Instant& today)
{
    const qint64 days = dateOnly(instant).date().daysTo(today.toLocal().date());
    // A creation date after today clamps to 0 days rather than a negative count.
    return static_cast<int>(std::max<qint64>(0, days));
}

QString daysAgoLine(int days) { return QStringLiteral("From %1 days ago").arg(days); }

qint64 epochDay(const Instant& instant) { return epochDate.daysTo(instant.toLocal().date()); }

std::optional<qsizetype> memoryOfTheDayPosition(qsizetype count, const Instant& today, qint64 step)
{
    if (count <= 0)
        return std::nullopt;
    // C++ % keeps the sign of the left operand, so a negative sum is shifted into range: with
    // count 5, a sum of -3 gives -3, then 2.
    const qint64 position = (epochDay(today) + step) % count;
    return static_cast<qsizetype>(position < 0 ? position + count : position);
}

Instant nextTodayBoundary(const Instant& now)
{
    const Instant local = now.toLocal();
    const QDate date = local.date();
    // Returns the first of 5:00, 12:00 and 18:00 that is strictly after now on today's date, else
    // the next midnight. At 13:30 it gives 18:00, at exactly 12:00 it also gives 18:00, and at
    // 19:00 it gives tomorrow at 00:00.
    for (const int hour : greetingHours) {
        const Instant boundary = Instant::local(date.year(), date.month(), date.day(), hour);
        if (boundary.isAfter(local))
            return boundary;
    }
    return Instant::localDay(date.addDays(1));
}

QStringList weeklyResetLines(qsizetype activeNotes, qsizetype ideas, qsizetype journalEntries)
{
    return {
        QStringLiteral("%1 unfinished board notes").arg(activeNotes),
        QStringLiteral("%1 ideas in Brain Dump").arg(ideas),
        QStringLiteral("%1 recent journal pages").arg(std::min<qsizetype>(journalEntries, journalPagesShownAtMost)),
    };
}

} // namespace varn
