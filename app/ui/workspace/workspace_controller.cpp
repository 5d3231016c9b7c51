#include "workspace_controller.h"

#include "kelp_app_state.h"
#include "stickyboard_controller.h"

#include <QColor>
#include <QVariantMap>

#include <algorithm>
#include <array>

namespace varn {

namespace {

constexpr int pageCount = 9;
constexpr int maximumEdgeTabs = 4;

struct PageHeaderText {
    const char* title;
    const char* subtitle;
    const char* mobileTitle;
    const char* mobileSubtitle;
};

// Today draws its own hero and the touch board its own header: no entry.
constexpr std::array<PageHeaderText, pageCount> pageHeaders{{
    {"", "", "", ""},
    {"Stickyboard", "A soft, open canvas for the notes you are carrying.", "", ""},
    {"Journal", "A writing-first place for small check-ins, past and future.", "Journal",
     "A small place to notice how today feels."},
    {"Brain Dump", "A light, connected space for ideas before they become tasks.", "Brain Dump",
     "A lightweight list for ideas before they become tasks."},
    {"Insights", "Gentle patterns from your notes to help you understand your mind.", "Insights",
     "Small, readable patterns from your workspace."},
    {"Archive", "Completed notes, kept close and easy to restore.", "Archive",
     "Completed notes, kept close and easy to restore."},
    {"Collections", "Binder tabs for the things you want to gather.", "Collections",
     "Binder tabs for the things you want to gather."},
    {"Notes", "Long-form pages for ideas, drafts, and thoughts that need more room.", "Notes",
     "Small previews for pages that open when you need more room."},
    {"Settings", "Small controls for a calm local workspace.", "Settings",
     "Small controls for a calm local workspace."},
}};

// The bottom bar's destinations by position; More opens the sheet.
constexpr std::array<int, 5> mobilePages{0, 1, 2, 7, -1};

const PageHeaderText* headerAt(int index)
{
    if (index < 0 || index >= pageCount)
        return nullptr;
    return &pageHeaders.at(static_cast<std::size_t>(index));
}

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
    : QObject(parent)
    , dates_(std::move(dates))
    , createMediaRepository_(std::move(createMediaRepository))
    , journalMonth_(dates_.currentMonth())
    , journalSelectedDay_(dates_.today())
    , board_(new StickyboardController(this))
{
}

WorkspaceController::~WorkspaceController()
{
    *alive_ = false;
}

void WorkspaceController::setApp(KelpAppState* app)
{
    if (app == app_)
        return;
    if (app_)
        disconnect(app_, nullptr, this, nullptr);
    app_ = app;
    if (app_) {
        selectedPageIndex_ = app_->initialPageIndex();
        connect(app_, &KelpAppState::snapshotChanged, this, &WorkspaceController::snapshotChanged);
    }
    emit appChanged();
    emit selectedPageIndexChanged();
    emit snapshotChanged();
}

const AppData& WorkspaceController::data() const
{
    return app_ ? app_->snapshot() : emptySnapshot();
}

int WorkspaceController::mobileSelectedPosition() const
{
    const auto found = std::find(mobilePages.begin(), mobilePages.end(), selectedPageIndex_);
    if (found == mobilePages.end())
        return morePosition;
    return static_cast<int>(found - mobilePages.begin());
}

QVariantList WorkspaceController::pinnedCollections() const
{
    QVariantList tabs;
    for (const KelpCollection& collection : data().collections) {
        if (!collection.pinned)
            continue;
        tabs.append(QVariantMap{{QStringLiteral("id"), collection.id},
                                {QStringLiteral("name"), collection.name},
                                {QStringLiteral("color"), QColor::fromRgba(collection.color)}});
        if (tabs.size() == maximumEdgeTabs)
            break;
    }
    return tabs;
}

QString WorkspaceController::displayFont() const
{
    return data().writingStyle == WritingStyle::clean ? QStringLiteral("DMSans") : QStringLiteral("Kalam");
}

bool WorkspaceController::compactSidebarStyle() const
{
    return data().sidebarStyle == SidebarStyle::compact;
}

void WorkspaceController::selectTab(int index)
{
    if (index < 0 || index >= pageCount)
        return;
    if (index == journalPage) {
        journalMonth_ = dates_.currentMonth();
        journalSelectedDay_ = dates_.today();
        emit journalDayChanged();
    }
    openPage(index);
    if (index == journalPage)
        requestMediaRepository();
}

void WorkspaceController::openPage(int index)
{
    if (index < 0 || index >= pageCount || index == selectedPageIndex_)
        return;
    selectedPageIndex_ = index;
    emit selectedPageIndexChanged();
}

void WorkspaceController::snack(const QString& message)
{
    snackMessage_ = message;
    ++snackSerial_;
    emit snackShown();
}

int WorkspaceController::pageForMobilePosition(int position)
{
    if (position < 0 || position >= static_cast<int>(mobilePages.size()))
        return -1;
    return mobilePages.at(static_cast<std::size_t>(position));
}

QString WorkspaceController::pageTitle(int index, bool mobile)
{
    const PageHeaderText* header = headerAt(index);
    return header ? QString::fromUtf8(mobile ? header->mobileTitle : header->title) : QString();
}

QString WorkspaceController::pageSubtitle(int index, bool mobile)
{
    const PageHeaderText* header = headerAt(index);
    return header ? QString::fromUtf8(mobile ? header->mobileSubtitle : header->subtitle) : QString();
}

void WorkspaceController::update(AppData data)
{
    if (!app_)
        return;
    // The root state swaps the snapshot before its first suspension, so the
    // change is on screen at once; the write goes on by itself.
    app_->save(std::move(data));
}

QCoro::Task<void> WorkspaceController::persist(AppData data)
{
    if (!app_)
        co_return;
    co_await app_->save(std::move(data));
}

void WorkspaceController::requestMediaRepository()
{
    if (mediaRepository_ || creatingMediaRepository_)
        return;
    creatingMediaRepository_ = true;
    std::shared_ptr<bool> alive = alive_;
    createMediaRepository_().then([this, alive](JournalMediaRepository repository) {
        if (!*alive)
            return;
        mediaRepository_ = std::move(repository);
        creatingMediaRepository_ = false;
        emit mediaRepositoryChanged();
    });
}

QDate WorkspaceController::journalMonthDate() const
{
    return journalMonth_.date();
}

QDate WorkspaceController::journalSelectedDayDate() const
{
    return journalSelectedDay_.date();
}

} // namespace varn
