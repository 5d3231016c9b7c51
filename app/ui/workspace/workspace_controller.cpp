#include "workspace_controller.h"

#include "archive_controller.h"
#include "backup_controller.h"
#include "brain_map_controller.h"
#include "collections_controller.h"
#include "insights_controller.h"
#include "journal_controller.h"
#include "kelp_app_state.h"
#include "notebook_controller.h"
#include "settings_controller.h"
#include "stickyboard_controller.h"
#include "today_controller.h"
#include "workspace_pages.h"

#include <QColor>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>

#include <exception>

namespace varn {

namespace {

constexpr int maximumEdgeTabs = 4;

// Where the platform has no file dialog of its own (a Linux desktop without a dialog service) Qt
// draws one, built from QML modules a system may lack; Qt 6.4 then fails inside open(), at times
// by crashing, so the module it needs is looked for before the dialog is opened.
bool ownFileDialogLoads(QObject* dialog)
{
#ifdef Q_OS_LINUX
    QQmlEngine* engine = qmlEngine(dialog);
    if (engine == nullptr)
        return true;
    QQmlComponent probe(engine);
    probe.setData("import QtQml\nimport Qt.labs.folderlistmodel\nQtObject {}\n", QUrl());
    return probe.isReady();
#else
    Q_UNUSED(dialog)
    return true;
#endif
}

const QString fileDialogUnavailableMessage =
    QStringLiteral("The file dialog could not open: this system lacks a part of Qt it needs (on Debian, install "
                   "qml6-module-qt-labs-folderlistmodel).");

QCoro::Task<JournalMediaRepository> mediaRepositoryInAppSupportDirectory()
{
    co_return JournalMediaRepository::inAppSupportDirectory();
}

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
    : QObject(parent), dates_(std::move(dates)), createMediaRepository_(std::move(createMediaRepository)),
      board_(new StickyboardController(this))
{
    journal_ = new JournalController(
        dates_,
        JournalServices{
            .data = [this]() -> const AppData& { return data(); },
            .persist = [this](AppData next) { return persist(std::move(next)); },
            .snack = [this](const QString& message) { snack(message); },
            .media = [this]() -> const JournalMediaRepository* {
                return mediaRepository_ ? &*mediaRepository_ : nullptr;
            },
            .removePhotoFile = [this](JournalAttachment photo) { return mediaRepository_->remove(std::move(photo)); },
        },
        this);
    notebook_ = new NotebookController(dates_,
                                       NotebookServices{
                                           .data = [this]() -> const AppData& { return data(); },
                                           .update = [this](AppData next) { update(std::move(next)); },
                                           .persist = [this](AppData next) { return persist(std::move(next)); },
                                           .snack = [this](const QString& message) { snack(message); },
                                       },
                                       this);
    brain_ = new BrainMapController(BrainMapServices{
                                        .data = [this]() -> const AppData& { return data(); },
                                        .update = [this](AppData next) { update(std::move(next)); },
                                        .persist = [this](AppData next) { return persist(std::move(next)); },
                                        .snack = [this](const QString& message) { snack(message); },
                                    },
                                    this);
    connect(journal_, &JournalController::dayChanged, this, &WorkspaceController::journalDayChanged);
    settings_ = new SettingsController(SettingsServices{
                                           .data = [this]() -> const AppData& { return data(); },
                                           .update = [this](AppData next) { update(std::move(next)); },
                                           .snack = [this](const QString& message) { snack(message); },
                                           .copyToClipboard = &copyToSystemClipboard,
                                       },
                                       this);
    insights_ = new InsightsController([this]() -> const AppData& { return data(); }, this);
    archive_ = new ArchiveController(ArchiveServices{
                                         .data = [this]() -> const AppData& { return data(); },
                                         .update = [this](AppData next) { update(std::move(next)); },
                                         .snack = [this](const QString& message) { snack(message); },
                                     },
                                     this);
    collections_ = new CollectionsController(CollectionsServices{
                                                 .data = [this]() -> const AppData& { return data(); },
                                                 .update = [this](AppData next) { update(std::move(next)); },
                                                 .snack = [this](const QString& message) { snack(message); },
                                             },
                                             this);
    backup_ =
        new BackupController(dates_,
                             BackupServices{
                                 .data = [this]() -> const AppData& { return data(); },
                                 .replaceNotebook = [this](AppData next) { return persistOrRevert(std::move(next)); },
                                 .snack = [this](const QString& message) { snack(message); },
                                 .mediaRepository = createMediaRepository_,
                                 .linkedToAccount = [this] { return app_ && app_->linkedToAccount(); },
                             },
                             this);
    connect(board_, &StickyboardController::notesChangeRequested, this, &WorkspaceController::replaceNotes);
    connect(board_, &StickyboardController::snackRequested, this, &WorkspaceController::snack);
    connect(board_, &StickyboardController::pageRequested, this, &WorkspaceController::openPage);
    createTodayController();
}

void WorkspaceController::createTodayController()
{
    today_ = new TodayController(dates_,
                                 TodayServices{
                                     .data = [this]() -> const AppData& { return data(); },
                                     .update = [this](AppData next) { update(std::move(next)); },
                                     .snack = [this](const QString& message) { snack(message); },
                                     .openPage = [this](Page page) { openPage(page); },
                                     .selectTab = [this](Page page) { selectTab(page); },
                                     .newNote = [this] { board_->newNote(); },
                                     .editNote = [this](const QString& id) { board_->editNote(id); },
                                     .archiveNote = [this](const QString& id) { board_->archiveNote(id); },
                                     .openJournalOn = [this](std::optional<Instant> day) { openJournalOn(day); },
                                     .addBrainNode = [this] { brain_->requestAddNode(); },
                                 },
                                 this);
}

WorkspaceController::~WorkspaceController() { *alive_ = false; }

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
    board_->setNotes(data().notes);
    journal_->snapshotChanged();
    // Unsaved journal days are kept beside the notebook, outside what sync sends.
    if (app_ && !app_->notebookLocation().isEmpty())
        journal_->keepDraftsIn(JournalDraftFile(app_->notebookLocation()));
    today_->snapshotChanged();
    collections_->snapshotChanged();
    notebook_->snapshotChanged();
    brain_->snapshotChanged();
    showSelectedPage();
    emit appChanged();
    emit selectedPageIndexChanged();
    emit snapshotChanged();
}

const AppData& WorkspaceController::data() const { return app_ ? app_->snapshot() : emptySnapshot(); }

void WorkspaceController::onSnapshotChanged()
{
    // The board first, so the page redraws from notes the board already shows.
    board_->setNotes(data().notes);
    journal_->snapshotChanged();
    notebook_->snapshotChanged();
    brain_->snapshotChanged();
    settings_->snapshotChanged();
    today_->snapshotChanged();
    insights_->snapshotChanged();
    archive_->snapshotChanged();
    collections_->snapshotChanged();
    emit snapshotChanged();
}

void WorkspaceController::replaceNotes(const QList<StickyNote>& notes, int change) { storeBoardChange(notes, change); }

QCoro::Task<void> WorkspaceController::storeBoardChange(QList<StickyNote> notes, int change)
{
    const std::shared_ptr<bool> alive = alive_;
    AppData next = data();
    next.notes = std::move(notes);
    const bool stored = co_await updating(std::move(next));
    if (*alive && !stored)
        board_->changeNotStored(change);
}

int WorkspaceController::mobileSelectedPosition() const { return mobilePositionOf(selectedPage_); }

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
    for (const KelpCollection& collection : data().collections) {
        if (!collection.pinned)
            continue;
        tabs.append({.id = collection.id, .name = collection.name, .color = QColor::fromRgba(collection.color)});
        if (tabs.size() == maximumEdgeTabs)
            break;
    }
    return tabs;
}

QString WorkspaceController::displayFont() const
{
    return data().writingStyle == WritingStyle::clean ? QStringLiteral("DMSans") : QStringLiteral("Kalam");
}

bool WorkspaceController::compactSidebarStyle() const { return data().sidebarStyle == SidebarStyle::compact; }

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
    today_->setActive(selectedPage_ == Page::Today);
    insights_->setShown(selectedPage_ == Page::Insights);
    archive_->setShown(selectedPage_ == Page::Archive);
    collections_->setShown(selectedPage_ == Page::Collections);
}

void WorkspaceController::openCollection(const QString& collectionId)
{
    // Shown first, so the page that is about to be drawn finds the request.
    collections_->setShown(true);
    collections_->reveal(collectionId);
    openPage(Page::Collections);
}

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
    ++snackSerial_;
    emit snackShown();
}

void WorkspaceController::openFileDialog(QObject* dialog)
{
    if (dialog != nullptr && ownFileDialogLoads(dialog) && QMetaObject::invokeMethod(dialog, "open")
        && dialog->property("visible").toBool())
        return;
    snack(fileDialogUnavailableMessage);
}

QString WorkspaceController::pageTitle(Page page, bool mobile)
{
    return isPage(page) ? varn::pageTitle(page, mobile) : QString();
}

QString WorkspaceController::pageSubtitle(Page page, bool mobile)
{
    return isPage(page) ? varn::pageSubtitle(page, mobile) : QString();
}

void WorkspaceController::update(AppData data) { updating(std::move(data)); }

QCoro::Task<bool> WorkspaceController::updating(AppData data)
{
    if (!app_)
        co_return false;
    const std::shared_ptr<bool> alive = alive_;
    // The root state swaps the snapshot before its first suspension, so the
    // change is on screen at once; the write goes on by itself.
    QCoro::Task<bool> saving = persist(std::move(data));
    const bool stored = co_await saving;
    if (!*alive || stored || !app_)
        co_return stored;
    // A page's own message may call the change done, also right after a
    // refusal that came at once: it is replaced by what happened, queued
    // behind it.
    QMetaObject::invokeMethod(
        this, [this, failure = app_->storageFailure()] { snack(failure); }, Qt::QueuedConnection);
    co_return false;
}

QCoro::Task<bool> WorkspaceController::persist(AppData data)
{
    if (!app_)
        co_return false;
    QCoro::Task<bool> saving = app_->save(std::move(data));
    try {
        co_return co_await saving;
    } catch (const std::exception& error) {
        // Only handing the stored notebook to sync can fail this way; the
        // next save's capture takes the change along.
        qWarning() << "A saved change could not be prepared for sync:" << error.what();
    }
    co_return true;
}

void WorkspaceController::openJournalOn(const std::optional<Instant>& day)
{
    journal_->openOn(day);
    requestMediaRepository();
}

QCoro::Task<bool> WorkspaceController::persistOrRevert(AppData data)
{
    if (!app_)
        co_return false;
    QCoro::Task<bool> saving = app_->saveOrRevert(std::move(data));
    co_return co_await saving;
}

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
    journal_->mediaChanged();
    emit mediaRepositoryChanged();
}

const Instant& WorkspaceController::journalMonth() const { return journal_->month(); }

const Instant& WorkspaceController::journalSelectedDay() const { return journal_->selectedDay(); }

QDate WorkspaceController::journalMonthDate() const { return journalMonth().date(); }

QDate WorkspaceController::journalSelectedDayDate() const { return journalSelectedDay().date(); }

} // namespace varn
