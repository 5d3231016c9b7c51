/*
 * Runs the journal page: it loads the selected day's editor from its draft or its stored entry,
 * tracks edits as per-day drafts, and stores saves, photo additions, photo removals and deletions
 * through host().persist. Each persisted change is a function applied to the data as it is at
 * storing time, which rebuilds the day's entries there. Each coroutine checks a QPointer after
 * every co_await because the controller may be gone. Removals store the record first and delete
 * files only afterwards; if storing fails, a compensating change is persisted so the screen agrees
 * with storage. Drafts are written to the draft file through a single-shot timer, 400 ms after the
 * last change.
 */
#include "ui/journal/journal_controller.h"

#include "data/database/storage_errors.h"
#include "model/model_operations.h"
#include "ui/journal/journal_days.h"
#include "ui/kit/journal_moods.h"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace varn {

namespace {

// The state of a day that has no entry: empty text and the default mood. A draft equal to it is
// not a change.
JournalDraft freshDay()
{
    return {.text = {}, .mood = JournalMoods::defaultMood, .moodEmoji = JournalMoods::defaultEmoji()};
}

Instant firstOfMonth(int year, int month) { return Instant::localDay(QDate(year, month, 1)); }

// Drafts are written this long after the last change: once a pause in typing, not on every key.
constexpr int draftWriteDelayMs = 400;

// The entries without one photo of the day: the day's entries are folded into
// its first, in that entry's place, with every other photo of the day.
QList<JournalEntry> withoutPhoto(const QList<JournalEntry>& entries, const Instant& day, const QString& attachmentId)
{
    // For example, take entries A(day; p1, p2), B(other day) and C(day; p2, p3). Removing p2 gives
    // [A(p1, p3), B]: C is dropped and A keeps its own text and mood.
    const JournalDaySplit split = splitJournalDay(entries, day);
    // With no entry on the day, the list is returned as it is.
    if (split.onDay.isEmpty())
        return entries;
    JournalEntry folded = split.onDay.first();
    folded.attachments.clear();
    for (const JournalAttachment& photo : split.photos()) {
        if (photo.id != attachmentId)
            folded.attachments.append(photo);
    }
    QList<JournalEntry> kept;
    bool placed = false;
    for (const JournalEntry& existing : entries) {
        if (!isSameDate(existing.date, day))
            kept.append(existing);
        else if (!placed) {
            kept.append(folded);
            placed = true;
        }
    }
    return kept;
}

} // namespace

// The first attachment seen with a given id wins. Entries holding p1, p2 and then p2, p3 give p1,
// p2, p3.
QList<JournalAttachment> JournalDaySplit::photos() const
{
    QList<JournalAttachment> photos;
    QSet<QString> seen;
    for (const JournalEntry& entry : onDay) {
        for (const JournalAttachment& attachment : entry.attachments) {
            if (!seen.contains(attachment.id)) {
                seen.insert(attachment.id);
                photos.append(attachment);
            }
        }
    }
    return photos;
}

JournalDaySplit splitJournalDay(const QList<JournalEntry>& entries, const Instant& day)
{
    JournalDaySplit split;
    for (const JournalEntry& entry : entries)
        (isSameDate(entry.date, day) ? split.onDay : split.others).append(entry);
    return split;
}

QList<JournalEntry> withDayBack(QList<JournalEntry> entries, const Instant& day, const QList<JournalEntry>& onDay)
{
    // The day's old entries come back only when the day has none now, and they are appended at the
    // end.
    if (std::none_of(entries.cbegin(), entries.cend(),
                     [&](const JournalEntry& entry) { return isSameDate(entry.date, day); }))
        entries.append(onDay);
    return entries;
}

QList<JournalEntry> withPhotoBack(QList<JournalEntry> entries, const Instant& day, const JournalAttachment& photo)
{
    JournalEntry* first = nullptr;
    for (JournalEntry& entry : entries) {
        if (!isSameDate(entry.date, day))
            continue;
        // If any entry of the day already holds the photo, nothing changes. Otherwise the photo
        // goes onto the day's first entry, and a day with no entries stays without it.
        if (entry.attachments.contains(photo))
            return entries;
        if (!first)
            first = &entry;
    }
    if (first)
        first->attachments.append(photo);
    return entries;
}

// The members are initialised in declaration order, and dates_ is declared before selectedDay_ and
// month_, so both read an already-set provider.
JournalController::JournalController(RuntimeDateProvider dates, PageHost& host, JournalMedia media, QObject* parent)
    : PageController(host, parent), dates_(std::move(dates)), media_(std::move(media)), selectedDay_(dates_.today()),
      month_(dates_.currentMonth()), calendar_(new JournalCalendarModel(dates_, this)),
      history_(new JournalHistoryModel(this)), dayClock_(new DayClock(dates_, this))
{
    // Hands the starting entries to seenEntries_, so followSnapshot rebuilds only when changed
    // reports a difference from them.
    seenEntries_.changed(snapshot().entries);
    // A single index is shared by the calendar and the history, and it is replaced, never
    // modified.
    index_ = std::make_shared<const JournalIndex>(snapshot().entries);
    calendar_->setIndex(index_);
    calendar_->setMonth(month_);
    calendar_->setSelectedDay(selectedDay_);
    history_->setIndex(index_);
    // Each draftsChanged restarts this single-shot timer, so a write happens 400 ms after the last
    // change, not once per key.
    draftWrite_.setSingleShot(true);
    draftWrite_.setInterval(draftWriteDelayMs);
    connect(&draftWrite_, &QTimer::timeout, this, &JournalController::writeDrafts);
    connect(dayClock_, &DayClock::dayChanged, this, [this] {
        calendar_->refreshToday();
        emit dayContentChanged();
    });
    // Runs last, because it reads index_ and drafts_ and updates the history's mood filter.
    loadEditor();
}

// Closing the window ends the workspace: what was typed until then is kept.
JournalController::~JournalController() { flushDrafts(); }

// A draft already in memory wins over the file's draft for the same day. The editor is reloaded
// only when it holds no change, so a kept draft of the selected day appears without overwriting
// typing.
void JournalController::keepDraftsIn(JournalDraftFile file)
{
    draftFile_ = std::move(file);
    const QHash<QString, JournalDraft> kept = draftFile_->read();
    for (auto day = kept.cbegin(); day != kept.cend(); ++day) {
        if (!drafts_.contains(day.key()))
            drafts_.insert(day.key(), day.value());
    }
    if (!dirty_)
        loadEditor();
}

void JournalController::draftsChanged()
{
    // Without a draft file, nothing is scheduled and drafts stay only in memory.
    if (draftFile_)
        draftWrite_.start();
}

void JournalController::flushDrafts()
{
    // Writes only when a write is pending, so a flush with nothing waiting does not touch the
    // file.
    if (draftWrite_.isActive()) {
        draftWrite_.stop();
        writeDrafts();
    }
}

void JournalController::writeDrafts()
{
    if (!draftFile_)
        return;
    // A success clears the flag, so the next failure is reported again.
    if (draftFile_->write(drafts_)) {
        draftWriteFailed_ = false;
        return;
    }
    qWarning() << "The journal drafts could not be written to" << draftFile_->filePath();
    if (!draftWriteFailed_) {
        draftWriteFailed_ = true;
        host().snack(QStringLiteral("Could not keep this draft on this device; save the entry to keep it."));
    }
}

QString JournalController::draftNote() const
{
    return dirty_ ? QStringLiteral("Unsaved draft: \u201cSave entry\u201d keeps it.") : QString();
}

QString JournalController::selectedDayKey() const { return dayKey(selectedDay_); }

std::optional<Instant> JournalController::dayOfKey(const QString& key)
{
    const std::optional<QDate> date = dateFromDayKey(key);
    return date ? std::optional<Instant>(Instant::localDay(*date)) : std::nullopt;
}

std::optional<JournalDraft> JournalController::draftOf(const Instant& day) const
{
    // Drafts are keyed by dayKey, so any Instant on the same date finds the same draft.
    const auto found = drafts_.constFind(dayKey(day));
    return found == drafts_.constEnd() ? std::nullopt : std::optional<JournalDraft>(*found);
}

std::optional<JournalEntry> JournalController::entryFor(const Instant& day) const
{
    const JournalEntry* entry = index_->entryFor(day);
    return entry ? std::optional<JournalEntry>(*entry) : std::nullopt;
}

JournalDraft JournalController::savedStateOf(const Instant& day) const
{
    const std::optional<JournalEntry> entry = entryFor(day);
    if (!entry)
        return freshDay();
    // A day with an entry is represented by its text, mood and display emoji, which is what the
    // editor is compared with.
    return {.text = entry->text, .mood = entry->mood, .moodEmoji = entry->displayEmoji()};
}

void JournalController::loadEditor()
{
    // saved_ is set before the editor so that the comparison below uses the newly selected day.
    saved_ = savedStateOf(selectedDay_);
    const std::optional<JournalDraft> draft = draftOf(selectedDay_);
    const QString previousText = editor_.text;
    editor_ = draft.value_or(saved_);
    // A draft equal to what the day holds is not a change.
    dirty_ = draft.has_value() && *draft != saved_;
    if (draft && !dirty_) {
        drafts_.remove(dayKey(selectedDay_)); // the day now holds exactly what the draft did
        draftsChanged();
    }
    // The view replaces its field only when the text really differs, so reloading the same text
    // leaves the caret where it is.
    if (editor_.text != previousText)
        emit editorLoaded();
    updateMoodFilter();
    emit changed();
    emit dayContentChanged();
}

void JournalController::editorEdited()
{
    // Undoing an edit back to the saved state removes the draft, so dirty_ and the draft's
    // presence always agree.
    dirty_ = editor_ != saved_;
    if (dirty_)
        drafts_.insert(dayKey(selectedDay_), editor_);
    else
        drafts_.remove(dayKey(selectedDay_));
    draftsChanged();
    updateMoodFilter();
    emit changed();
}

void JournalController::editText(const QString& text)
{
    // The view reports its text also when the editor itself replaced it, and
    // a caret move reports nothing new: neither is a change.
    if (text == editor_.text)
        return;
    editor_.text = text;
    editorEdited();
}

void JournalController::selectMoodEmoji(const QString& emoji)
{
    editor_.moodEmoji = emoji;
    // The mood is derived from the emoji, so the two cannot disagree.
    editor_.mood = JournalMoods::moodForEmoji(emoji);
    editorEdited();
}

void JournalController::openFromNavigation()
{
    // Today is re-read before the month and day are set, in case midnight passed while the page
    // was hidden.
    calendar_->refreshToday();
    setMonth(dates_.currentMonth());
    setSelectedDay(dates_.today());
    loadEditor();
    emit dayChanged();
}

void JournalController::followSnapshot()
{
    const QList<JournalEntry>& entries = snapshot().entries;
    // An unchanged entry list leaves the index, models and editor alone.
    if (!seenEntries_.changed(entries))
        return;
    index_ = std::make_shared<const JournalIndex>(entries);
    calendar_->setIndex(index_);
    history_->setIndex(index_);
    if (!dirty_) {
        loadEditor();
        return;
    }
    // The typed text stays; whether it still is a change depends on what the day holds now.
    saved_ = savedStateOf(selectedDay_);
    editorEdited();
    emit dayContentChanged();
}

void JournalController::mediaChanged() { emit dayContentChanged(); }

void JournalController::openOn(const std::optional<Instant>& day)
{
    calendar_->refreshToday();
    setSelectedDay(day.value_or(selectedDay_));
    loadEditor();
    emit dayChanged();
}

void JournalController::setSelectedDay(const Instant& day)
{
    // Only the date is kept, so later comparisons and day keys ignore the time of day.
    selectedDay_ = dateOnly(day);
    calendar_->setSelectedDay(selectedDay_);
}

void JournalController::setMonth(const Instant& month)
{
    month_ = month;
    calendar_->setMonth(month_);
}

void JournalController::selectDay(const Instant& day)
{
    // Choosing the selected day again does not reload the editor or emit a signal.
    if (isSameDate(day, selectedDay_))
        return;
    setSelectedDay(day);
    loadEditor();
    emit dayChanged();
}

void JournalController::selectDayKey(const QString& key)
{
    if (const std::optional<Instant> day = dayOfKey(key))
        selectDay(*day);
}

void JournalController::deleteDay(const QString& key)
{
    if (const std::optional<Instant> day = dayOfKey(key))
        deleteEntryOf(*day);
}

void JournalController::jumpToToday()
{
    const Instant today = dates_.today();
    // Worked out before the month moves, because setMonth does not touch selectedDay_.
    const bool moves = !isSameDate(today, selectedDay_);
    setMonth(dates_.currentMonth());
    if (moves) {
        setSelectedDay(today);
        loadEditor();
    }
    emit dayChanged();
}

void JournalController::nextMonth()
{
    const QDate shown = month_.date();
    // December wraps to January of the next year, so 2025-12 gives 2026-01-01.
    setMonth(shown.month() == 12 ? firstOfMonth(shown.year() + 1, 1) : firstOfMonth(shown.year(), shown.month() + 1));
    // A selection outside the new month moves to the month's first day, and the editor reloads for
    // it.
    if (!isInMonth(selectedDay_, month_)) {
        setSelectedDay(month_);
        loadEditor();
    }
    emit dayChanged();
}

void JournalController::previousMonth()
{
    const QDate shown = month_.date();
    // January wraps to December of the previous year, so 2026-01 gives 2025-12-01.
    setMonth(shown.month() == 1 ? firstOfMonth(shown.year() - 1, 12) : firstOfMonth(shown.year(), shown.month() - 1));
    if (!isInMonth(selectedDay_, month_)) {
        setSelectedDay(month_);
        loadEditor();
    }
    emit dayChanged();
}

QCoro::Task<void> JournalController::saveEntry()
{
    // The day, key and editor copy are captured before awaiting, so the save concerns what was
    // selected and typed at the call.
    const QPointer<JournalController> self(this);
    const Instant day = selectedDay_;
    const QString key = dayKey(day);
    const JournalDraft saving = editor_;
    const QString text = saving.text.trimmed();

    QCoro::Task<bool> savedTask = host().persist([day, text, saving](AppData next) {
        // All entries of the day are replaced by one. An empty trimmed text with no photos leaves
        // the day with no entry, which is the "Entry cleared." case.
        const JournalDaySplit split = splitJournalDay(next.entries, day);
        // Every entry of the day collapses into this one: their photos all stay.
        const QList<JournalAttachment> photos = split.photos();
        next.entries = split.others;
        if (!text.isEmpty() || !photos.isEmpty()) {
            next.entries.append(JournalEntry{
                .date = day, .text = text, .mood = saving.mood, .moodEmoji = saving.moodEmoji, .attachments = photos});
        }
        return next;
    });
    const bool saved = co_await savedTask;
    // A null self means the controller was destroyed while the save ran; nothing here may be
    // touched then.
    if (!self)
        co_return;
    if (!saved) {
        // The snapshot on screen shows the entry although it was not stored:
        // the typed state stays a draft for another try.
        if (!drafts_.contains(key)) {
            drafts_.insert(key, saving);
            draftsChanged();
        }
        // The editor becomes dirty only if it is still on that day with the same content; typing
        // done meanwhile already set its own state.
        if (isSameDate(day, selectedDay_) && editor_ == saving) {
            dirty_ = true;
            emit changed();
        }
        host().snack(QStringLiteral("Could not save this journal entry yet."));
        co_return;
    }
    // Only what was saved is done: text typed meanwhile, here or after a
    // switch of days, keeps its draft.
    if (drafts_.value(key) == saving)
        drafts_.remove(key);
    // The editor's draft is removed here even if the earlier check left it, because the editor now
    // equals what was saved.
    if (isSameDate(day, selectedDay_) && editor_ == saving) {
        saved_ = saving;
        dirty_ = false;
        drafts_.remove(key);
        emit changed();
    }
    // Called in every case, since a draft may have been removed above.
    draftsChanged();
    host().snack(text.isEmpty() ? QStringLiteral("Entry cleared.") : QStringLiteral("Journal entry saved."));
}

void JournalController::addPhoto(const QUrl& picked)
{
    // A non-local URL, or one with no local path, is refused with an explanation.
    if (!picked.isLocalFile() || picked.toLocalFile().isEmpty()) {
        host().snack(QStringLiteral("That photo is not a file on this device, so it could not be added. "
                                    "Save it to this device first, then add it."));
        return;
    }
    addPhotoFile(picked.toLocalFile());
}

QCoro::Task<void> JournalController::addPhotoFile(QString path)
{
    // Without the photo store, or with an empty path, nothing happens and no message is shown.
    const JournalMediaRepository* media = media_.media();
    if (!media || path.isEmpty())
        co_return;
    const QPointer<JournalController> self(this);
    // The photo belongs to the day it was added on, whatever is selected when the copy is done.
    const Instant day = selectedDay_;
    const QString key = dayKey(day);
    // Copied before the await, so the import does not depend on the store pointer staying valid.
    const JournalMediaRepository repository = *media;
    std::optional<JournalAttachment> attachment;
    // Any exception from the import leaves attachment empty, and that becomes the copy-failed
    // message below.
    try {
        auto importing = repository.importFile(key, path, QFileInfo(path).fileName());
        attachment = co_await importing;
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!attachment) {
        host().snack(QStringLiteral("Could not copy that photo into local storage."));
        co_return;
    }
    // A day without an entry gets one with what its editor or draft holds.
    const JournalDraft values = isSameDate(day, selectedDay_) ? editor_ : drafts_.value(key, freshDay());
    QCoro::Task<bool> savedTask = host().persist([day, values, photo = *attachment](AppData next) {
        const JournalDaySplit split = splitJournalDay(next.entries, day);
        JournalEntry entry;
        // An existing day keeps its first entry's text and mood, and gathers every photo of the
        // day onto it. A new day takes its values from the editor or draft, with trimmed text.
        if (!split.onDay.isEmpty()) {
            entry = split.onDay.first();
            entry.attachments = split.photos();
        } else {
            entry = JournalEntry{
                .date = day, .text = values.text.trimmed(), .mood = values.mood, .moodEmoji = values.moodEmoji};
        }
        entry.attachments.append(photo);
        // The day's other entries are dropped, so afterwards the day has exactly one entry.
        next.entries = split.others;
        next.entries.append(entry);
        return next;
    });
    const bool saved = co_await savedTask;
    if (!self)
        co_return;
    host().snack(saved ? QStringLiteral("Photo added to this entry.")
                       : QStringLiteral("Could not save the photo with this entry yet."));
}

QCoro::Task<void> JournalController::removePhotoById(QString attachmentId)
{
    const QPointer<JournalController> self(this);
    const Instant day = selectedDay_;
    // The photo is looked up in the current snapshot; an id the day does not hold does nothing.
    const QList<JournalAttachment> photos = splitJournalDay(snapshot().entries, day).photos();
    const auto found = std::find_if(photos.cbegin(), photos.cend(),
                                    [&](const JournalAttachment& photo) { return photo.id == attachmentId; });
    if (found == photos.cend())
        co_return;
    const JournalAttachment removed = *found;
    // The record goes first: no entry may ever point at a photo already deleted.
    QCoro::Task<bool> savedTask = host().persist([day, attachmentId](AppData next) {
        next.entries = withoutPhoto(next.entries, day, attachmentId);
        return next;
    });
    const bool saved = co_await savedTask;
    if (!self)
        co_return;
    if (!saved) {
        // Taken back on screen: a later save must not store the removal
        // without the file going with it.
        host().persist([day, removed](AppData back) {
            back.entries = withPhotoBack(std::move(back.entries), day, removed);
            return back;
        });
        host().snack(QStringLiteral("Could not remove that photo yet."));
        co_return;
    }
    // Files are deleted only after the record without them is stored.
    QCoro::Task<int> removing = removePhotoFiles(QList<JournalAttachment>{removed});
    const int kept = co_await removing;
    // kept counts the files that could not be deleted; the message is shown only while the
    // controller still exists.
    if (self && kept > 0)
        host().snack(QStringLiteral("Photo removed, but its file could not be deleted from this device."));
}

QCoro::Task<int> JournalController::removePhotoFiles(QList<JournalAttachment> photos)
{
    const QPointer<JournalController> self(this);
    int kept = 0;
    for (const JournalAttachment& photo : photos) {
        // Without the photo store (not ready yet, or the page gone) the files stay.
        if (!self || !media_.media())
            co_return kept;
        try {
            // Each file is deleted in turn; an exception counts that file as kept and the loop
            // moves on.
            auto removing = media_.removePhotoFile(photo);
            co_await removing;
        } catch (...) {
            ++kept;
        }
    }
    co_return kept;
}

QString JournalController::deletionText(const QString& key) const
{
    const std::optional<Instant> day = dayOfKey(key);
    // An unparseable key gives an empty text.
    return day ? shortDate(*day) + QStringLiteral(" and its local photo attachments will be removed.") : QString();
}

QCoro::Task<void> JournalController::deleteEntryOf(Instant day)
{
    const QPointer<JournalController> self(this);
    // A day with no entries in the snapshot has nothing to delete.
    const JournalDaySplit split = splitJournalDay(snapshot().entries, day);
    if (split.onDay.isEmpty())
        co_return;
    const QList<JournalAttachment> photos = split.photos();
    // The record goes first: no entry may ever point at a photo already deleted.
    QCoro::Task<bool> savedTask = host().persist([day](AppData next) {
        // Every entry of the day is dropped, whatever the snapshot looks like when the change is
        // stored.
        next.entries = splitJournalDay(next.entries, day).others;
        return next;
    });
    const bool saved = co_await savedTask;
    if (!self)
        co_return;
    if (!saved) {
        // Taken back on screen: a later save must not store the deletion
        // without the photo files going with it.
        host().persist([day, onDay = split.onDay](AppData back) {
            back.entries = withDayBack(std::move(back.entries), day, onDay);
            return back;
        });
        host().snack(QStringLiteral("Could not delete this journal entry yet."));
        co_return;
    }
    QCoro::Task<int> removing = removePhotoFiles(photos);
    const int kept = co_await removing;
    if (!self)
        co_return;
    // The snack reports how many files stayed, for example "… but 2 of its photos could not be
    // removed …".
    if (kept > 0)
        host().snack(
            QStringLiteral("Journal entry deleted, but %1 of its photos could not be removed from this device.")
                .arg(kept));
    else
        host().snack(QStringLiteral("Journal entry deleted."));
}

QString JournalController::moodLabel() const { return MoodLabel::label(editor_.mood); }

QString JournalController::heading() const
{
    // "Today" follows the date provider, so after midnight it moves to the next day.
    return isToday(selectedDay_, dates_) ? QStringLiteral("Today") : shortDate(selectedDay_);
}

QString JournalController::subheading() const
{
    return hasEntry() ? QStringLiteral("Your saved check-in.")
                      : QStringLiteral("A blank page is still a place to begin.");
}

QString JournalController::calendarCaption() const
{
    return isToday(selectedDay_, dates_) ? QStringLiteral("Today is selected") : QStringLiteral("Tap a day to write");
}

QList<JournalPhotoItem> JournalController::photos() const
{
    QList<JournalPhotoItem> list;
    // Read from the snapshot rather than the index, so a day with several entries shows every
    // distinct photo once.
    for (const JournalAttachment& photo : splitJournalDay(snapshot().entries, selectedDay_).photos())
        list.append({.id = photo.id, .fileName = photo.fileName, .path = photoPath(photo)});
    return list;
}

void JournalController::setQuery(const QString& text)
{
    // A repeated query is ignored, so the history is not filtered again for the same text.
    if (text == query_)
        return;
    query_ = text;
    history_->setQuery(text);
    emit changed();
}

void JournalController::toggleMoodFilter()
{
    // Flipping the filter re-applies it from the editor's current mood.
    moodFilterOn_ = !moodFilterOn_;
    updateMoodFilter();
    emit changed();
}

void JournalController::updateMoodFilter()
{
    // While the filter is on, the history filters by the editor's mood, and each mood change calls
    // this again.
    history_->setMoodFilter(moodFilterOn_ ? std::optional<Mood>(editor_.mood) : std::nullopt);
}

JournalDetailItem JournalController::detailAt(int row) const
{
    // A row with no entry gives an empty detail.
    const JournalEntry* entry = history_->entryAt(row);
    if (!entry)
        return {};
    return historyDetailForQml(journalHistoryDetail(*entry),
                               [this](const JournalAttachment& photo) { return photoPath(photo); });
}

QString JournalController::dayKeyAt(int row) const
{
    const JournalEntry* entry = history_->entryAt(row);
    return entry ? dayKey(entry->date) : QString();
}

QString JournalController::photoPath(const JournalAttachment& photo) const
{
    const JournalMediaRepository* media = media_.media();
    // Without a ready store, or when the photo cannot be resolved, the path is empty.
    return media ? media->resolve(photo).value_or(QString()) : QString();
}

QString JournalController::mediaNote() const
{
    return mediaReady() ? QStringLiteral("Photos are copied into this app profile and stay local.")
                        : QStringLiteral("Preparing local photo storage…");
}

QStringList JournalController::pickerEmoji() { return JournalMoods::pickerEmoji(); }

} // namespace varn
