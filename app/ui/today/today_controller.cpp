/*
 * Drives the Today page by deriving the greeting, date line, counts, note rows, snippets and
 * memory of the day from the host's snapshot. Quick actions go to the TodayLinks callbacks or to
 * host().update. refresh runs when the page is shown, when a snapshot arrives while it is shown,
 * on each clock tick while it is shown, and after a memory step. Each refresh arms a single-shot
 * timer for the next greeting or day boundary, and hiding the page stops it. Window and hero sizes
 * recompute only the layout, apart from the content.
 */
#include "ui/today/today_controller.h"

#include "model/enums.h"
#include "ui/kit/day_clock.h"
#include "ui/kit/sticky_note_actions.h"

#include <algorithm>

namespace varn {

namespace {

constexpr qsizetype notesOnThePage = 3;
constexpr qsizetype notesInTheWeeklyReset = 5;

// Rows keep the order of the given notes, and a note without a usable emoji shows the pin.
QList<TodayNoteRow> noteRows(const QList<StickyNote>& notes)
{
    QList<TodayNoteRow> rows;
    rows.reserve(notes.size());
    for (const StickyNote& note : notes)
        rows.append({.id = note.id, .emoji = noteEmojiOrPin(note), .text = note.text});
    return rows;
}

TodayMetric metric(const char* icon, qsizetype value, const char* label, const char* compactLabel)
{
    return {.icon = QString::fromUtf8(icon),
            .value = QString::number(value),
            .label = QString::fromUtf8(label),
            .compactLabel = QString::fromUtf8(compactLabel)};
}

} // namespace

TodayController::TodayController(RuntimeDateProvider dates, PageHost& host, TodayLinks links, QObject* parent)
    : PageController(host, parent), dates_(std::move(dates)), links_(std::move(links))
{
    // Single-shot, because each refresh arms it for exactly one boundary rather than a repeating
    // interval.
    clock_.setSingleShot(true);
    // A coarse timer may fire early; the tick re-arms for what is still ahead.
    clock_.setTimerType(Qt::PreciseTimer);
    connect(&clock_, &QTimer::timeout, this, &TodayController::clockTicked);
}

void TodayController::followShown()
{
    // Hiding stops the timer. Showing recomputes everything, since snapshots and boundaries that
    // passed while hidden were not followed.
    if (!shown()) {
        clock_.stop();
        return;
    }
    refresh();
}

void TodayController::followSnapshot()
{
    stale_ = true;
    // While hidden, a new snapshot causes no recomputation; the next followShown picks it up.
    if (shown())
        refresh();
}

void TodayController::clockTicked()
{
    if (shown())
        refresh();
}

void TodayController::armClock()
{
    const Instant now = dates_.now();
    nextBoundary_ = nextTodayBoundary(now);
    startClockTimer(clock_, now, nextBoundary_);
}

void TodayController::refresh()
{
    stale_ = false;
    const AppData& snapshot = data();
    // One reading of the clock feeds the greeting, the date line and the memory's day, so they
    // cannot disagree across a boundary.
    const Instant now = dates_.now();
    const Instant today = dateOnly(now);

    greeting_ = todayGreeting(now);
    dateLine_ = todayDateLine(now);
    metrics_ = {
        metric("push_pin", activeNoteCount(snapshot.notes), "active board notes", "board"),
        metric("menu_book", notebookPageCount(snapshot.notebookNotes), "long-form pages", "pages"),
        metric("hub", snapshot.brainNodes.size(), "loose ideas", "ideas"),
    };
    const JournalEntry* latest = latestJournalEntry(snapshot.entries);
    lastJournalEmoji_ = latest ? latest->displayEmoji() : QString();
    lastJournalLine_ = latest ? QStringLiteral("Last journal: ") + MoodLabel::label(latest->mood) : QString();
    pageNotes_ = noteRows(firstActiveNotes(snapshot.notes, notesOnThePage));
    brainSnippet_ =
        snippetText(snapshot.brainNodes.isEmpty() ? std::nullopt : std::optional(snapshot.brainNodes.last().text));
    journalSnippet_ = snippetText(latest ? std::optional(latest->text) : std::nullopt);

    // Steps through the jar hold for the day they were taken on.
    if (epochDay(today) != memoryStepDay_)
        memoryStep_ = 0;
    memoryCount_ = snapshot.memories.size();
    // The position cycles through the jar by day. With 5 memories, epoch day 19000 and step 0, it
    // is 19000 % 5 = 0, shown as "1 of 5". A step of -1 gives 18999 % 5 = 4, shown as "5 of 5".
    const std::optional<qsizetype> position = memoryOfTheDayPosition(memoryCount_, today, memoryStep_);
    // Cleared first, so an empty jar leaves an empty id and hasMemory turns false.
    memory_ = {};
    if (position) {
        const MemoryJarEntry& memory = snapshot.memories.at(*position);
        memory_ = {.id = memory.id,
                   .emoji = memoryEmoji(memory),
                   .text = memory.text,
                   .age = daysAgoLine(daysAgo(memory.createdAt, today)),
                   .place = QStringLiteral("%1 of %2").arg(*position + 1).arg(memoryCount_)};
    }
    // Re-armed on every refresh, so a snapshot change also moves the timer to the boundary after
    // the current time.
    armClock();
    emit contentChanged();
}

void TodayController::setWindowSize(QSizeF size)
{
    // Each setter returns early on an equal value, so layoutChanged fires only on a real change.
    if (size == windowSize_)
        return;
    windowSize_ = size;
    relayout();
}

void TodayController::setHeroWidth(double width)
{
    if (width == heroWidth_)
        return;
    heroWidth_ = width;
    relayout();
}

void TodayController::relayout()
{
    layout_ = todayHeroLayout(windowSize_, heroWidth_);
    emit layoutChanged();
}

QList<double> TodayController::heroGaps() const
{
    return {layout_.titleGap, layout_.greetingGap, layout_.dateGap, layout_.buttonsGap};
}

QString TodayController::quietLine() { return QStringLiteral("Nothing urgent. Let the page stay quiet."); }

QString TodayController::prompt() { return QStringLiteral("What would make this page feel complete?"); }

QString TodayController::emptyJarLine() { return QStringLiteral("Save a small moment for another day."); }

void TodayController::newNote() { links_.newNote(); }

void TodayController::openNote(const QString& id)
{
    // The board first, so its page is there to show the editor.
    links_.openPage(Page::Stickyboard);
    links_.editNote(id);
}

void TodayController::openJournal()
{
    links_.openJournalOn(dates_.today());
    links_.openPage(Page::Journal);
}

void TodayController::openLatestJournal()
{
    const JournalEntry* latest = latestJournalEntry(data().entries);
    // With no entries the callback gets none, which keeps the journal's selected day.
    links_.openJournalOn(latest ? std::optional(dateOnly(latest->date)) : std::nullopt);
    links_.openPage(Page::Journal);
}

void TodayController::startBrainDump()
{
    links_.openPage(Page::BrainDump);
    links_.addBrainNode();
}

void TodayController::openBrainDump() { links_.openPage(Page::BrainDump); }

void TodayController::openNotes() { links_.selectTab(Page::Notes); }

bool TodayController::keepMemory()
{
    // A blank text yields no entry, and false tells QML to keep the dialog open.
    const std::optional<MemoryJarEntry> memory = memoryDialog_.keep(dates_.now());
    if (!memory)
        return false;
    // Appended to the jar as it is now: a sync while the dialog was open stays.
    host().update([memory = *memory](AppData next) {
        next.memories = appendMemory(next.memories, memory);
        return next;
    });
    return true;
}

void TodayController::deleteMemory(const QString& id)
{
    // Checked against the current snapshot first: if removing leaves the size unchanged, the id is
    // already gone, so only a snack is shown and no update is made.
    if (removeMemory(data().memories, id).size() == data().memories.size()) {
        host().snack(QStringLiteral("This memory is no longer in the jar."));
        return;
    }
    host().update([id](AppData next) {
        next.memories = removeMemory(next.memories, id);
        return next;
    });
}

void TodayController::stepMemory(int delta)
{
    // Steps from an earlier day are dropped, and the step is then recorded against today, so -1
    // followed by +1 returns to the day's own memory.
    const qint64 day = epochDay(dates_.today());
    if (day != memoryStepDay_)
        memoryStep_ = 0;
    memoryStepDay_ = day;
    memoryStep_ += delta;
    refresh();
}

void TodayController::openWeeklyReset()
{
    const AppData& snapshot = data();
    // The lines and rows are taken now and kept until the next opening; later snapshots do not
    // change them.
    weeklyResetLines_ =
        varn::weeklyResetLines(activeNoteCount(snapshot.notes), snapshot.brainNodes.size(), snapshot.entries.size());
    weeklyResetNotes_ = noteRows(firstActiveNotes(snapshot.notes, notesInTheWeeklyReset));
    emit weeklyResetChanged();
    emit weeklyResetRequested();
}

void TodayController::archiveFromWeeklyReset(const QString& id)
{
    // The note is looked up in the current snapshot, and a missing or archived note gets a snack
    // instead of the archive call.
    const StickyNote* note = findStickyNote(data().notes, id);
    if (!note) {
        host().snack(QStringLiteral("This note is no longer on the board."));
        return;
    }
    if (note->archived) {
        host().snack(QStringLiteral("This note is already in the archive."));
        return;
    }
    links_.archiveNote(id);
}

} // namespace varn
