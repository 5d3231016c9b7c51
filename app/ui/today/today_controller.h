#pragma once

#include "model/app_models.h"
#include "model/dates.h"
#include "ui/kit/page.h"
#include "ui/kit/page_controller.h"
#include "ui/today/memory_jar.h"
#include "ui/today/today_rows.h"
#include "ui/today/today_rules.h"

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace varn {

// Where Today's links and quick actions lead, beyond the notebook itself.
struct TodayLinks {
    // A page's own link: sets the page and nothing else.
    std::function<void(Page)> openPage;
    // The navigation's switch, with its rules for the target page.
    std::function<void(Page)> selectTab;
    // The board's task editor, for a new note or the note of an id.
    std::function<void()> newNote;
    std::function<void(const QString&)> editNote;
    // The board's archive action, with its message.
    std::function<void(const QString&)> archiveNote;
    // Makes the day (none: the selected one) the journal's selected day,
    // reloads its editor and requests the photo store; the month stays.
    std::function<void(std::optional<Instant>)> openJournalOn;
    // Starts adding a node on the Brain Dump page.
    std::function<void()> addBrainNode;
};

// The Today page's state: the hero, the first unfinished notes, the latest
// pages, the memory of the day, the weekly reset and the memory jar's dialog.
// Its values are computed once per snapshot, clock boundary or window size
// while the page is shown, and follow the clock past midnight and the
// greeting's hours through a timer armed for the next boundary.
class TodayController : public varn::PageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(QSizeF windowSize READ windowSize WRITE setWindowSize NOTIFY layoutChanged)
    // The width inside the hero's box.
    Q_PROPERTY(double heroWidth READ heroWidth WRITE setHeroWidth NOTIFY layoutChanged)
    Q_PROPERTY(double heroPadding READ heroPadding CONSTANT)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(bool labelWraps READ labelWraps NOTIFY layoutChanged)
    Q_PROPERTY(bool glanceBeside READ glanceBeside NOTIFY layoutChanged)
    Q_PROPERTY(double titleSize READ titleSize NOTIFY layoutChanged)
    Q_PROPERTY(double greetingSize READ greetingSize NOTIFY layoutChanged)
    Q_PROPERTY(double dateSize READ dateSize NOTIFY layoutChanged)
    // The gaps above the title, greeting, date line and buttons.
    Q_PROPERTY(QList<double> heroGaps READ heroGaps NOTIFY layoutChanged)

    Q_PROPERTY(QString greeting READ greeting NOTIFY contentChanged)
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY contentChanged)
    // Active notes, pages, ideas.
    Q_PROPERTY(QList<varn::TodayMetric> metrics READ metrics NOTIFY contentChanged)
    Q_PROPERTY(bool hasLastJournal READ hasLastJournal NOTIFY contentChanged)
    Q_PROPERTY(QString lastJournalEmoji READ lastJournalEmoji NOTIFY contentChanged)
    Q_PROPERTY(QString lastJournalLine READ lastJournalLine NOTIFY contentChanged)
    // The first three active notes.
    Q_PROPERTY(QList<varn::TodayNoteRow> pageNotes READ pageNotes NOTIFY contentChanged)
    Q_PROPERTY(QString quietLine READ quietLine CONSTANT)
    Q_PROPERTY(QString brainSnippet READ brainSnippet NOTIFY contentChanged)
    Q_PROPERTY(QString journalSnippet READ journalSnippet NOTIFY contentChanged)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(bool hasMemory READ hasMemory NOTIFY contentChanged)
    Q_PROPERTY(QString memoryId READ memoryId NOTIFY contentChanged)
    Q_PROPERTY(QString memoryEmoji READ memoryEmojiText NOTIFY contentChanged)
    Q_PROPERTY(QString memoryText READ memoryText NOTIFY contentChanged)
    Q_PROPERTY(QString memoryAge READ memoryAge NOTIFY contentChanged)
    // "2 of 5", and whether there is another memory to step to.
    Q_PROPERTY(QString memoryPlace READ memoryPlace NOTIFY contentChanged)
    Q_PROPERTY(bool canStepMemory READ canStepMemory NOTIFY contentChanged)
    Q_PROPERTY(QString emptyJarLine READ emptyJarLine CONSTANT)
    Q_PROPERTY(varn::MemoryJarDialog* memoryDialog READ memoryDialog CONSTANT)
    // The weekly reset as it was when it opened.
    Q_PROPERTY(QStringList weeklyResetLines READ weeklyResetLines NOTIFY weeklyResetChanged)
    Q_PROPERTY(QList<varn::TodayNoteRow> weeklyResetNotes READ weeklyResetNotes NOTIFY weeklyResetChanged)

public:
    TodayController(RuntimeDateProvider dates, PageHost& host, TodayLinks links, QObject* parent = nullptr);
    // The clock reached the boundary the timer was armed for (or later).
    Q_INVOKABLE void clockTicked();
    const QTimer& clockTimer() const { return clock_; }
    // The moment the timer is armed for; meaningful while active.
    const Instant& nextBoundary() const { return nextBoundary_; }

    QSizeF windowSize() const { return windowSize_; }
    void setWindowSize(QSizeF size);
    double heroWidth() const { return heroWidth_; }
    void setHeroWidth(double width);
    static double heroPadding() { return todayHeroPadding; }
    const TodayHeroLayout& layout() const { return layout_; }
    bool compact() const { return layout_.compact; }
    bool labelWraps() const { return layout_.labelWraps; }
    bool glanceBeside() const { return layout_.glanceBeside; }
    double titleSize() const { return layout_.titleSize; }
    double greetingSize() const { return layout_.greetingSize; }
    double dateSize() const { return layout_.dateSize; }
    QList<double> heroGaps() const;

    QString greeting() const { return greeting_; }
    QString dateLine() const { return dateLine_; }
    QList<TodayMetric> metrics() const { return metrics_; }
    bool hasLastJournal() const { return !lastJournalLine_.isEmpty(); }
    QString lastJournalEmoji() const { return lastJournalEmoji_; }
    QString lastJournalLine() const { return lastJournalLine_; }
    QList<TodayNoteRow> pageNotes() const { return pageNotes_; }
    static QString quietLine();
    QString brainSnippet() const { return brainSnippet_; }
    QString journalSnippet() const { return journalSnippet_; }
    static QString prompt();
    bool hasMemory() const { return !memory_.id.isEmpty(); }
    QString memoryId() const { return memory_.id; }
    QString memoryEmojiText() const { return memory_.emoji; }
    QString memoryText() const { return memory_.text; }
    QString memoryAge() const { return memory_.age; }
    QString memoryPlace() const { return memory_.place; }
    bool canStepMemory() const { return memoryCount_ > 1; }
    static QString emptyJarLine();
    MemoryJarDialog* memoryDialog() { return &memoryDialog_; }
    QStringList weeklyResetLines() const { return weeklyResetLines_; }
    QList<TodayNoteRow> weeklyResetNotes() const { return weeklyResetNotes_; }

    // Quick actions and links.
    Q_INVOKABLE void newNote();
    Q_INVOKABLE void openNote(const QString& id);
    Q_INVOKABLE void openJournal();
    Q_INVOKABLE void openLatestJournal();
    Q_INVOKABLE void startBrainDump();
    Q_INVOKABLE void openBrainDump();
    Q_INVOKABLE void openNotes();

    // The memory jar.
    // "Add memory": an empty form, and the dialog is asked for.
    Q_INVOKABLE void openMemoryDialog()
    {
        memoryDialog_.open();
        emit memoryDialogRequested();
    }
    // "Keep memory": false keeps the dialog open (the text is blank).
    Q_INVOKABLE bool keepMemory();
    Q_INVOKABLE void deleteMemory(const QString& id);
    // Shows the previous (-1) or next (+1) memory of the jar for the rest of the day.
    Q_INVOKABLE void stepMemory(int delta);

    // The weekly reset: its values are taken now, and the dialog is asked for.
    Q_INVOKABLE void openWeeklyReset();
    // "Archive" on one of its notes: the note of that id as it is now.
    Q_INVOKABLE void archiveFromWeeklyReset(const QString& id);

signals:
    void layoutChanged();
    void contentChanged();
    void weeklyResetChanged();
    void memoryDialogRequested();
    void weeklyResetRequested();

private:
    struct MemoryShown {
        QString id;
        QString emoji;
        QString text;
        QString age;
        QString place;
    };

    // Values are only computed, and the clock only watched, while the page is shown.
    void followSnapshot() override;
    void followShown() override;
    void refresh();
    void relayout();
    void armClock();
    const AppData& data() const { return snapshot(); }

    RuntimeDateProvider dates_;
    TodayLinks links_;
    bool stale_ = true;
    QTimer clock_;
    Instant nextBoundary_;
    QSizeF windowSize_;
    double heroWidth_ = 0;
    TodayHeroLayout layout_;

    QString greeting_;
    QString dateLine_;
    QList<TodayMetric> metrics_;
    QString lastJournalEmoji_;
    QString lastJournalLine_;
    QList<TodayNoteRow> pageNotes_;
    QString brainSnippet_;
    QString journalSnippet_;
    MemoryShown memory_;
    qsizetype memoryCount_ = 0;
    // The user's steps through the jar, for the day they were taken on.
    qint64 memoryStep_ = 0;
    qint64 memoryStepDay_ = 0;

    MemoryJarDialog memoryDialog_;
    QStringList weeklyResetLines_;
    QList<TodayNoteRow> weeklyResetNotes_;
};

} // namespace varn
