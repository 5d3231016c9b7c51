/*
 * Hosts the workspace's page controllers in one fixed list: every new snapshot goes to all of them
 * in that order, and each is told whether its page is the selected one. Pages change the notebook
 * through update, persist and persistOrRevert, which build the next snapshot from the current one
 * before anything is awaited, and a failed save becomes the single floating message. The journal's
 * media repository is created lazily, on the first journal visit by tab or link, and reaches the
 * journal page through callbacks. A shared alive flag lets coroutines that finish after
 * destruction return without touching the controller.
 */
#include "ui/workspace/workspace_controller.h"

#include "ui/archive/archive_controller.h"
#include "ui/board/stickyboard_controller.h"
#include "ui/brain/brain_map_controller.h"
#include "ui/collections/collections_controller.h"
#include "ui/insights/insights_controller.h"
#include "ui/journal/journal_controller.h"
#include "ui/kelp_app_state.h"
#include "ui/kit/page_controller.h"
#include "ui/notebook/notebook_controller.h"
#include "ui/settings/backup_controller.h"
#include "ui/settings/settings_controller.h"
#include "ui/today/today_controller.h"
#include "ui/workspace/workspace_pages.h"

#include <QColor>
#include <QDebug>
#include <QUrl>

#include <exception>

namespace varn {

namespace {

// At most 4 pinned collections get an edge tab; later pinned ones, in collection order, get none.
constexpr int maximumEdgeTabs = 4;

// The default factory wraps the synchronous repository in a task so it has the
// MediaRepositoryFactory shape that the second constructor accepts.
QCoro::Task<JournalMediaRepository> mediaRepositoryInAppSupportDirectory()
{
    co_return JournalMediaRepository::inAppSupportDirectory();
}

// A function-local static, built once on first use, so snapshot() can return a reference even with
// no app set.
const AppData& emptySnapshot()
{
    static const AppData empty;
    return empty;
}

} // namespace

WorkspaceController::WorkspaceController(QObject* parent)
    : WorkspaceController(RuntimeDateProvider(), &mediaRepositoryInAppSupportDirectory, parent)
{
}

WorkspaceController::WorkspaceController(RuntimeDateProvider dates, MediaRepositoryFactory createMediaRepository,
                                         QObject* parent)
    : QObject(parent), dates_(std::move(dates)), createMediaRepository_(std::move(createMediaRepository))
{
    // The board first, so the pages redraw from notes the board already shows.
    board_ = addPage(Page::Stickyboard, new StickyboardController(*this, this));
    // The callback bundles capture this and read board_, brain_ and mediaRepository_ when called,
    // not when built.
    journal_ = addPage(Page::Journal, new JournalController(dates_, *this, journalMedia(), this));
    notebook_ = addPage(Page::Notes, new NotebookController(dates_, *this, this));
    brain_ = addPage(Page::BrainDump, new BrainMapController(*this, this));
    settings_ = addPage(Page::Settings, new SettingsController(*this, &copyToSystemClipboard, this));
    // Two controllers share Page::Settings, so settings and backup are shown and hidden together.
    backup_ = addPage(Page::Settings, new BackupController(dates_, *this, backupPlaces(), this));
    today_ = addPage(Page::Today, new TodayController(dates_, *this, todayLinks(), this));
    insights_ = addPage(Page::Insights, new InsightsController(*this, this));
    archive_ = addPage(Page::Archive, new ArchiveController(*this, this));
    collections_ = addPage(Page::Collections, new CollectionsController(*this, this));
    // Only the board's signals are wired; every page is also handed *this as its host.
    connect(board_, &StickyboardController::notesChangeRequested, this, &WorkspaceController::replaceNotes);
    connect(board_, &StickyboardController::snackRequested, this, &WorkspaceController::snack);
    connect(board_, &StickyboardController::pageRequested, this, &WorkspaceController::openPage);
}

// Both callbacks read mediaRepository_ at call time; media() gives null until the repository has
// been created.
JournalMedia WorkspaceController::journalMedia()
{
    return JournalMedia{
        .media = [this]() -> const JournalMediaRepository* { return mediaRepository_ ? &*mediaRepository_ : nullptr; },
        .removePhotoFile = [this](JournalAttachment photo) { return mediaRepository_->remove(std::move(photo)); },
    };
}

// The factory is passed on as is, so backup can make its own repository; linkedToAccount reads
// false with no app.
BackupPlaces WorkspaceController::backupPlaces()
{
    return BackupPlaces{
        .mediaRepository = createMediaRepository_,
        .linkedToAccount = [this] { return app_ && app_->linkedToAccount(); },
    };
}

TodayLinks WorkspaceController::todayLinks()
{
    return TodayLinks{
        .openPage = [this](Page page) { openPage(page); },
        .selectTab = [this](Page page) { selectTab(page); },
        .newNote = [this] { board_->newNote(); },
        .editNote = [this](const QString& id) { board_->editNote(id); },
        .archiveNote = [this](const QString& id) { board_->archiveNote(id); },
        .openJournalOn = [this](std::optional<Instant> day) { openJournalOn(day); },
        .addBrainNode = [this] { brain_->requestAddNode(); },
    };
}

// Coroutines hold their own copy of the shared_ptr, so the flag outlives the controller and tells
// them it is gone.
WorkspaceController::~WorkspaceController() { *alive_ = false; }

// Switching app drops every connection from the old one to this object, picks the start page from
// the new app's initial index (the board when that index names no page) and has every page retake
// its snapshot; with no app the pages get the empty snapshot.
void WorkspaceController::setApp(KelpAppState* app)
{
    if (app == app_)
        return;
    if (app_)
        disconnect(app_, nullptr, this, nullptr);
    app_ = app;
    if (app_) {
        selectedPage_ = pageAt(app_->initialPageIndex()).value_or(Page::Stickyboard);
        connect(app_, &KelpAppState::snapshotChanged, this, &WorkspaceController::onSnapshotChanged);
    }
    for (const ListedPage& listed : pages_)
        listed.controller->takeSnapshot();
    // Unsaved journal days are kept beside the notebook, outside what sync sends.
    if (app_ && !app_->notebookLocation().isEmpty())
        journal_->keepDraftsIn(JournalDraftFile(app_->notebookLocation()));
    // Visibility follows the snapshot, and the notify signals come last, after all state is set.
    showSelectedPage();
    emit appChanged();
    emit selectedPageIndexChanged();
    emit snapshotChanged();
}

const AppData& WorkspaceController::snapshot() const { return app_ ? app_->snapshot() : emptySnapshot(); }

// Every page retakes the snapshot before snapshotChanged is emitted, so bindings on the workspace
// and on the pages see the same data.
void WorkspaceController::onSnapshotChanged()
{
    for (const ListedPage& listed : pages_)
        listed.controller->takeSnapshot();
    emit snapshotChanged();
}

void WorkspaceController::replaceNotes(const QList<StickyNote>& notes, int change) { storeBoardChange(notes, change); }

// The board's notes replace the whole notes list of the snapshot current when the change runs;
// change is handed back to the board only when the save failed and the workspace still exists.
QCoro::Task<void> WorkspaceController::storeBoardChange(QList<StickyNote> notes, int change)
{
    const std::shared_ptr<bool> alive = alive_;
    QCoro::Task<bool> storedTask = updating([notes = std::move(notes)](AppData next) {
        next.notes = notes;
        return next;
    });
    const bool stored = co_await storedTask;
    if (*alive && !stored)
        board_->changeNotStored(change);
}

int WorkspaceController::mobileSelectedPosition() const { return mobilePositionOf(selectedPage_); }

// Copies the static UTF-8 table into QML value types; the table never changes, so the property is
// CONSTANT.
QList<MobileBarItem> WorkspaceController::mobileDestinations()
{
    QList<MobileBarItem> list;
    for (const MobileDestination& destination : varn::mobileDestinations()) {
        list.append({.key = QString::fromUtf8(destination.key),
                     .label = QString::fromUtf8(destination.label),
                     .icon = QString::fromUtf8(destination.icon)});
    }
    return list;
}

QList<MoreSheetItem> WorkspaceController::moreSheetEntries()
{
    QList<MoreSheetItem> list;
    for (const MoreSheetEntry& entry : varn::moreSheetEntries())
        list.append({.page = pageIndex(entry.page), .icon = QString::fromUtf8(entry.icon)});
    return list;
}

QList<PinnedCollectionTab> WorkspaceController::pinnedCollections() const
{
    QList<PinnedCollectionTab> tabs;
    for (const KelpCollection& collection : snapshot().collections) {
        if (!collection.pinned)
            continue;
        // collection.color is read as a packed QRgb value, alpha included.
        tabs.append({.id = collection.id, .name = collection.name, .color = QColor::fromRgba(collection.color)});
        if (tabs.size() == maximumEdgeTabs)
            break;
    }
    return tabs;
}

bool WorkspaceController::compactSidebarStyle() const { return snapshot().sidebarStyle == SidebarStyle::compact; }

// openFromNavigation runs even when the journal is already selected, where openPage returns early;
// the repository is requested after the switch.
void WorkspaceController::selectTab(Page page)
{
    if (!isPage(page))
        return;
    if (page == Page::Journal)
        journal_->openFromNavigation();
    openPage(page);
    if (page == Page::Journal)
        requestMediaRepository();
}

// Does nothing for an unknown page or the one already shown, so selectedPageIndexChanged is not
// emitted for no change.
void WorkspaceController::openPage(Page page)
{
    if (!isPage(page) || page == selectedPage_)
        return;
    selectedPage_ = page;
    // Before the page is drawn, so it finds its values computed.
    showSelectedPage();
    emit selectedPageIndexChanged();
}

void WorkspaceController::showSelectedPage()
{
    for (const ListedPage& listed : pages_)
        listed.controller->setShown(listed.page == selectedPage_);
}

// openPage returns early when Collections is already selected; showing and revealing here still
// deliver the request in that case.
void WorkspaceController::openCollection(const QString& collectionId)
{
    // Shown first, so the page that is about to be drawn finds the request.
    collections_->setShown(true);
    collections_->reveal(collectionId);
    openPage(Page::Collections);
}

// The More slot (position 4) and any out-of-range position map to no page: false, and the page
// stays as it is.
bool WorkspaceController::selectMobilePosition(int position)
{
    const std::optional<Page> page = pageAtMobilePosition(position);
    if (!page)
        return false;
    selectTab(*page);
    return true;
}

void WorkspaceController::snack(const QString& message)
{
    snackMessage_ = message;
    // The serial changes even when the text repeats, so the same message still counts as a new
    // one.
    ++snackSerial_;
    emit snackShown();
}

// A page value outside the known ones gives an empty string instead of reaching the header table's
// bounds-checked lookup.
QString WorkspaceController::pageTitle(Page page, bool mobile)
{
    return isPage(page) ? varn::pageTitle(page, mobile) : QString();
}

QString WorkspaceController::pageSubtitle(Page page, bool mobile)
{
    return isPage(page) ? varn::pageSubtitle(page, mobile) : QString();
}

// The returned task is dropped: the caller does not wait, and a failure is reported only through
// the floating message.
void WorkspaceController::update(Change change) { updating(std::move(change)); }

QCoro::Task<bool> WorkspaceController::updating(Change change)
{
    if (!app_)
        co_return false;
    const std::shared_ptr<bool> alive = alive_;
    // The root state swaps the snapshot before its first suspension, so the
    // change is on screen at once; the write goes on by itself.
    QCoro::Task<bool> saving = persist(std::move(change));
    const bool stored = co_await saving;
    // Returns at once when stored, when the controller is gone, or when app_ has become null
    // meanwhile (a QPointer reads null once its object is deleted).
    if (!*alive || stored || !app_)
        co_return stored;
    // A page's own message may call the change done, also right after a
    // refusal that came at once: it is replaced by what happened, queued
    // behind it.
    QMetaObject::invokeMethod(
        this, [this, failure = app_->storageFailure()] { snack(failure); }, Qt::QueuedConnection);
    co_return false;
}

QCoro::Task<bool> WorkspaceController::persist(Change change)
{
    if (!app_)
        co_return false;
    // Built from the snapshot of this moment, before anything is awaited.
    QCoro::Task<bool> saving = app_->save(change(snapshot()));
    try {
        co_return co_await saving;
    } catch (const std::exception& error) {
        // Only handing the stored notebook to sync can fail this way; the
        // next save's capture takes the change along.
        qWarning() << "A saved change could not be prepared for sync:" << error.what();
    }
    // Reached only after the catch, so the caller sees true.
    co_return true;
}

void WorkspaceController::openJournalOn(const std::optional<Instant>& day)
{
    journal_->openOn(day);
    requestMediaRepository();
}

// Passes saveOrRevert's result straight through, with no catch and no floating message.
QCoro::Task<bool> WorkspaceController::persistOrRevert(Change change)
{
    if (!app_)
        co_return false;
    QCoro::Task<bool> saving = app_->saveOrRevert(change(snapshot()));
    co_return co_await saving;
}

// The two flags make the request idempotent: journal visits while a creation is pending start
// nothing new.
void WorkspaceController::requestMediaRepository()
{
    if (mediaRepository_ || creatingMediaRepository_)
        return;
    creatingMediaRepository_ = true;
    createMediaRepository();
}

QCoro::Task<void> WorkspaceController::createMediaRepository()
{
    const std::shared_ptr<bool> alive = alive_;
    // The factory is copied before the first await, so no member is read after the controller may
    // have gone.
    const MediaRepositoryFactory create = createMediaRepository_;
    std::optional<JournalMediaRepository> repository;
    QString failure;
    try {
        QCoro::Task<JournalMediaRepository> creating = create();
        repository = co_await creating;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("an unexpected error");
    }
    // When the controller was destroyed during the await, nothing is touched, not even the flag.
    if (!*alive)
        co_return;
    // Cleared either way: after a failure the next visit to the journal tries again.
    creatingMediaRepository_ = false;
    if (!repository) {
        qWarning() << "The journal media folder could not be opened:" << failure;
        snack(QStringLiteral("Journal photos are unavailable: %1").arg(failure));
        co_return;
    }
    mediaRepository_ = std::move(repository);
    // The journal is told only after mediaRepository_ is set, so media() already returns the new
    // repository when it reacts.
    journal_->mediaChanged();
}

} // namespace varn
