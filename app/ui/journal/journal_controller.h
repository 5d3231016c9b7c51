#pragma once

#include "data/files/journal_media_repository.h"
#include "model/app_models.h"
#include "model/dates.h"
#include "ui/journal/journal_calendar_model.h"
#include "ui/journal/journal_draft_file.h"
#include "ui/journal/journal_history_model.h"
#include "ui/journal/journal_index.h"
#include "ui/kit/day_clock.h"
#include "ui/kit/page_controller.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace varn {

// The journal's photo store, which the workspace opens when the journal is first shown.
struct JournalMedia {
    // The photo store once it is ready, else null.
    std::function<const JournalMediaRepository*()> media;
    // Deletes a photo's file through that store (only called while it is there).
    std::function<QCoro::Task<void>(JournalAttachment)> removePhotoFile;
};

// The journal page's state: the selected day and month, the editor with its
// per-day drafts, and the changes the page makes to the journal — saving a
// day, deleting it, adding and removing photos. Every change is built from
// the snapshot as it is when the change is applied.
//
// A day is dirty only while its editor differs from what the day holds, so a
// click in the text keeps a newer version that sync brings; a draft leaves
// only through a save of exactly what it holds. Once given a draft file, the
// drafts are also kept there, so they outlive the program.
class JournalController : public varn::PageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(QString editorText READ editorText NOTIFY editorLoaded)
    Q_PROPERTY(QString moodEmoji READ moodEmoji NOTIFY changed)
    Q_PROPERTY(QString moodLabel READ moodLabel NOTIFY changed)
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
    // Says that the day shown holds unsaved changes; "" when it does not.
    Q_PROPERTY(QString draftNote READ draftNote NOTIFY changed)
    Q_PROPERTY(QString selectedDayKey READ selectedDayKey NOTIFY dayContentChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY dayContentChanged)
    Q_PROPERTY(QString subheading READ subheading NOTIFY dayContentChanged)
    Q_PROPERTY(QString calendarCaption READ calendarCaption NOTIFY dayContentChanged)
    Q_PROPERTY(bool hasEntry READ hasEntry NOTIFY dayContentChanged)
    Q_PROPERTY(QList<varn::JournalPhotoItem> photos READ photos NOTIFY dayContentChanged)
    Q_PROPERTY(bool mediaReady READ mediaReady NOTIFY dayContentChanged)
    Q_PROPERTY(QString mediaNote READ mediaNote NOTIFY dayContentChanged)
    Q_PROPERTY(QStringList pickerEmoji READ pickerEmoji CONSTANT)
    Q_PROPERTY(varn::JournalCalendarModel* calendar READ calendar CONSTANT)
    Q_PROPERTY(varn::JournalHistoryModel* history READ history CONSTANT)
    Q_PROPERTY(bool moodFilterOn READ moodFilterOn NOTIFY changed)
    // The history's search as typed, shared by the wide pane and the narrow section.
    Q_PROPERTY(QString query READ query NOTIFY changed)

public:
    JournalController(RuntimeDateProvider dates, PageHost& host, JournalMedia media, QObject* parent = nullptr);
    ~JournalController() override;

    const Instant& selectedDay() const { return selectedDay_; }
    const Instant& month() const { return month_; }
    const JournalDraft& editor() const { return editor_; }
    std::optional<JournalDraft> draftOf(const Instant& day) const;
    // The first entry of the day in list order.
    std::optional<JournalEntry> entryFor(const Instant& day) const;
    JournalCalendarModel* calendar() const { return calendar_; }
    JournalHistoryModel* history() const { return history_; }

    // The navigation opened the journal: this month, today.
    void openFromNavigation();
    // Another page's link opened the journal on `day` (none: the selected
    // day): the editor is loaded again, the month stays.
    void openOn(const std::optional<Instant>& day);
    // The photo store became ready.
    void mediaChanged();
    // Keeps the drafts in `file` from now on, starting with those it already
    // holds (a draft typed in this run wins over the kept one of its day).
    void keepDraftsIn(JournalDraftFile file);
    // Writes the drafts now if a write is waiting.
    void flushDrafts();

    Q_INVOKABLE void editText(const QString& text);
    Q_INVOKABLE void selectMoodEmoji(const QString& emoji);
    void selectDay(const Instant& day);
    Q_INVOKABLE void selectDayKey(const QString& key);
    Q_INVOKABLE void jumpToToday();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void previousMonth();

    // The history's search, as typed.
    Q_INVOKABLE void setQuery(const QString& text);
    // The history's mood filter (the editor's mood) on or off.
    Q_INVOKABLE void toggleMoodFilter();
    bool moodFilterOn() const { return moodFilterOn_; }
    QString query() const { return query_; }
    // The reading view's fields of a history row.
    Q_INVOKABLE varn::JournalDetailItem detailAt(int row) const;
    // A history row opened: the reading view is asked for with its fields.
    Q_INVOKABLE void openDetail(int row) { emit detailRequested(detailAt(row)); }
    // The day key of a history row; "" when there is none.
    Q_INVOKABLE QString dayKeyAt(int row) const;

    Q_INVOKABLE void save() { saveEntry(); }
    QCoro::Task<void> saveEntry();
    // A photo the file picker handed over; only a file on this device can be copied in.
    Q_INVOKABLE void addPhoto(const QUrl& picked);
    QCoro::Task<void> addPhotoFile(QString path);
    Q_INVOKABLE void removePhoto(const QString& attachmentId) { removePhotoById(attachmentId); }
    QCoro::Task<void> removePhotoById(QString attachmentId);
    // "Delete" on a history row: the confirmation is asked for, for the day of `key`.
    Q_INVOKABLE void askToDelete(const QString& key) { emit deletionRequested(key); }
    // The confirmation's text for deleting the day of `key`.
    Q_INVOKABLE QString deletionText(const QString& key) const;
    // After the user confirmed; a key that names no day deletes nothing.
    Q_INVOKABLE void deleteDay(const QString& key);
    QCoro::Task<void> deleteEntryOf(Instant day);

    QString editorText() const { return editor_.text; }
    QString moodEmoji() const { return editor_.moodEmoji; }
    QString moodLabel() const;
    bool dirty() const { return dirty_; }
    QString draftNote() const;
    QString selectedDayKey() const;
    QString heading() const;
    QString subheading() const;
    QString calendarCaption() const;
    bool hasEntry() const { return entryFor(selectedDay_).has_value(); }
    QList<JournalPhotoItem> photos() const;
    bool mediaReady() const { return media_.media() != nullptr; }
    // The photo store once it is ready, else null.
    const JournalMediaRepository* mediaRepository() const { return media_.media(); }
    QString mediaNote() const;
    static QStringList pickerEmoji();

signals:
    // The editor shows another text than the one typed: the view replaces its field.
    void editorLoaded();
    // The editor's state: mood, dirty flag, the history's search and filter.
    void changed();
    // What the selected day holds and shows: its heading, entry and photos.
    // Not on every keystroke, so the photo strip is not rebuilt while typing.
    void dayContentChanged();
    void dayChanged();
    void detailRequested(const varn::JournalDetailItem& detail);
    void deletionRequested(const QString& key);

private:
    // A new snapshot: the calendar and history follow new entries; the editor
    // follows them unless it holds a change.
    void followSnapshot() override;
    // Loads the editor from the selected day's draft or entry.
    void loadEditor();
    // What the day holds: its entry's values, or the defaults.
    JournalDraft savedStateOf(const Instant& day) const;
    // The editor changed: a draft exactly while it differs from what the day holds.
    void editorEdited();
    void setSelectedDay(const Instant& day);
    void setMonth(const Instant& month);
    // The day a key names; none for a malformed key.
    static std::optional<Instant> dayOfKey(const QString& key);
    // The history follows the editor's mood while its filter is on.
    void updateMoodFilter();
    QString photoPath(const JournalAttachment& photo) const;
    // Deletes the files of photos whose removal is stored; gives how many stay.
    QCoro::Task<int> removePhotoFiles(QList<JournalAttachment> photos);
    // The drafts changed: they are written once typing pauses.
    void draftsChanged();
    void writeDrafts();

    RuntimeDateProvider dates_;
    JournalMedia media_;
    Instant selectedDay_;
    Instant month_;
    JournalDraft editor_;
    // What the editor is compared with to tell whether it holds a change.
    JournalDraft saved_;
    bool dirty_ = false;
    QHash<QString, JournalDraft> drafts_;
    std::optional<JournalDraftFile> draftFile_;
    QTimer draftWrite_;
    // A failed write is said once, until a write succeeds again.
    bool draftWriteFailed_ = false;
    SeenLists<QList<JournalEntry>> seenEntries_;
    // Rebuilt once per snapshot: the calendar's marks and the history's search read it.
    std::shared_ptr<const JournalIndex> index_;
    JournalCalendarModel* calendar_ = nullptr;
    JournalHistoryModel* history_ = nullptr;
    // Past midnight the calendar's today, the heading and the caption move on.
    DayClock* dayClock_ = nullptr;
    bool moodFilterOn_ = false;
    QString query_;
};

// The entries of one calendar day, and everything else.
struct JournalDaySplit {
    QList<JournalEntry> onDay;
    QList<JournalEntry> others;
    // The photos of every entry of the day, in order, each id once.
    QList<JournalAttachment> photos() const;
};
JournalDaySplit splitJournalDay(const QList<JournalEntry>& entries, const Instant& day);

// A removal that could not be stored, taken back in the entries as they are
// now: the day's entries when the day has none any more, or the photo on the
// day's first entry when none of them holds it.
QList<JournalEntry> withDayBack(QList<JournalEntry> entries, const Instant& day, const QList<JournalEntry>& onDay);
QList<JournalEntry> withPhotoBack(QList<JournalEntry> entries, const Instant& day, const JournalAttachment& photo);

} // namespace varn
