#pragma once

#include "data/files/journal_media_repository.h"
#include "model/app_models.h"
#include "model/dates.h"
#include "ui/kit/page.h"
#include "ui/kit/page_host.h"
#include "ui/workspace/navigation_items.h"
#include "ui/workspace/pinned_collection_tab.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("ui/brain/brain_map_controller.h")
Q_MOC_INCLUDE("ui/board/stickyboard_controller.h")
Q_MOC_INCLUDE("ui/journal/journal_controller.h")
Q_MOC_INCLUDE("ui/notebook/notebook_controller.h")
Q_MOC_INCLUDE("ui/settings/settings_controller.h")
Q_MOC_INCLUDE("ui/archive/archive_controller.h")
Q_MOC_INCLUDE("ui/insights/insights_controller.h")
Q_MOC_INCLUDE("ui/today/today_controller.h")
Q_MOC_INCLUDE("ui/collections/collections_controller.h")
Q_MOC_INCLUDE("ui/settings/backup_controller.h")

#include <functional>
#include <memory>
#include <optional>

namespace varn {

class ArchiveController;
class InsightsController;
class CollectionsController;
class BackupController;
class BrainMapController;
class JournalController;
class KelpAppState;
class NotebookController;
class PageController;
class SettingsController;
class StickyboardController;
class TodayController;
struct BackupPlaces;
struct JournalMedia;
struct TodayLinks;

// The workspace screen's state: which of the nine pages is shown, the shared
// journal media repository and the one floating message. It is the host every
// page reads and changes the notebook through, and it keeps the pages in one
// list that hears of every new snapshot and of which page is shown. The QML
// frame draws what this says.
class WorkspaceController : public QObject, public PageHost {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(varn::KelpAppState* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(varn::pages::Page selectedPageIndex READ selectedPageIndex NOTIFY selectedPageIndexChanged)
    Q_PROPERTY(int mobileSelectedPosition READ mobileSelectedPosition NOTIFY selectedPageIndexChanged)
    // The bottom bar's destinations.
    Q_PROPERTY(QList<varn::MobileBarItem> mobileDestinations READ mobileDestinations CONSTANT)
    // The "More" sheet's pages.
    Q_PROPERTY(QList<varn::MoreSheetItem> moreSheetEntries READ moreSheetEntries CONSTANT)
    Q_PROPERTY(QList<varn::PinnedCollectionTab> pinnedCollections READ pinnedCollections NOTIFY snapshotChanged)
    Q_PROPERTY(bool compactSidebarStyle READ compactSidebarStyle NOTIFY snapshotChanged)
    Q_PROPERTY(QString snackMessage READ snackMessage NOTIFY snackShown)
    Q_PROPERTY(int snackSerial READ snackSerial NOTIFY snackShown)
    Q_PROPERTY(varn::StickyboardController* board READ board CONSTANT)
    Q_PROPERTY(varn::JournalController* journal READ journal CONSTANT)
    Q_PROPERTY(varn::NotebookController* notebook READ notebook CONSTANT)
    Q_PROPERTY(varn::BrainMapController* brain READ brain CONSTANT)
    Q_PROPERTY(varn::SettingsController* settings READ settings CONSTANT)
    Q_PROPERTY(varn::ArchiveController* archive READ archive CONSTANT)
    Q_PROPERTY(varn::InsightsController* insights READ insights CONSTANT)
    Q_PROPERTY(varn::TodayController* today READ today CONSTANT)
    Q_PROPERTY(varn::CollectionsController* collections READ collections CONSTANT)
    Q_PROPERTY(varn::BackupController* backup READ backup CONSTANT)

public:
    using MediaRepositoryFactory = std::function<QCoro::Task<JournalMediaRepository>()>;

    explicit WorkspaceController(QObject* parent = nullptr);
    // For tests: a fixed date provider and a media repository factory.
    WorkspaceController(RuntimeDateProvider dates, MediaRepositoryFactory createMediaRepository,
                        QObject* parent = nullptr);
    ~WorkspaceController() override;

    KelpAppState* app() const { return app_; }
    void setApp(KelpAppState* app);

    Page selectedPageIndex() const { return selectedPage_; }
    // The bottom bar's highlighted position: Today, Board, Journal or Notes, else More.
    int mobileSelectedPosition() const;
    static QList<MobileBarItem> mobileDestinations();
    static QList<MoreSheetItem> moreSheetEntries();
    QList<PinnedCollectionTab> pinnedCollections() const;
    bool compactSidebarStyle() const;
    QString snackMessage() const { return snackMessage_; }
    int snackSerial() const { return snackSerial_; }
    // The sticky board's state, kept while the workspace lives.
    StickyboardController* board() const { return board_; }
    // The journal page's state, kept while the workspace lives.
    JournalController* journal() const { return journal_; }
    // The Notes page's state, kept while the workspace lives.
    NotebookController* notebook() const { return notebook_; }
    // The Brain Dump page's state, kept while the workspace lives.
    BrainMapController* brain() const { return brain_; }
    SettingsController* settings() const { return settings_; }
    // The Today page's state, computed only while that page is shown.
    TodayController* today() const { return today_; }
    // The Insights and Archive pages' state, kept while the workspace lives.
    InsightsController* insights() const { return insights_; }
    ArchiveController* archive() const { return archive_; }
    // The Collections page's state, kept while the workspace lives.
    CollectionsController* collections() const { return collections_; }
    BackupController* backup() const { return backup_; }

    // Switches the page; the journal opens on the current month and today.
    Q_INVOKABLE void selectTab(varn::pages::Page page);
    // A page's own link to another page: no journal rules.
    Q_INVOKABLE void openPage(varn::pages::Page page);
    // A pinned collection's edge tab: the Collections page, with that
    // collection brought into view and briefly highlighted.
    Q_INVOKABLE void openCollection(const QString& collectionId);
    // The bottom bar's position chosen: its page is selected. False for More,
    // whose sheet the view opens.
    Q_INVOKABLE bool selectMobilePosition(int position);
    // One floating message at a time: a new one replaces the one on screen.
    Q_INVOKABLE void snack(const QString& message) override;
    Q_INVOKABLE static QString pageTitle(varn::pages::Page page, bool mobile);
    Q_INVOKABLE static QString pageSubtitle(varn::pages::Page page, bool mobile);

    // A page's controller and the page it is shown on.
    struct ListedPage {
        Page page;
        PageController* controller;
    };
    // Every page's controller, each told of every new snapshot (in this
    // order) and of whether its page is shown.
    const QList<ListedPage>& pages() const { return pages_; }

    // The current snapshot of the notebook (the empty one without an app).
    const AppData& snapshot() const override;
    // The change goes to the root state at once, built from the snapshot of
    // that moment; a failed save replaces the floating message with the root
    // state's reason.
    void update(Change change) override;
    // The same, finished when the save is: true once the change is stored,
    // false when it was not (the root state says why).
    QCoro::Task<bool> persist(Change change) override;
    QCoro::Task<bool> persistOrRevert(Change change) override;

signals:
    void appChanged();
    void selectedPageIndexChanged();
    void snapshotChanged();
    void snackShown();

private:
    // Whether the change was stored; a failure is told to the user.
    QCoro::Task<bool> updating(Change change);
    // Adds a page to the list: it is told of every snapshot and whether `page` is shown.
    template <typename Controller> Controller* addPage(Page page, Controller* controller)
    {
        pages_.append({page, controller});
        return controller;
    }
    // What some pages need beyond the notebook.
    JournalMedia journalMedia();
    BackupPlaces backupPlaces();
    TodayLinks todayLinks();
    void onSnapshotChanged();
    // Tells the pages that build from the snapshot whether they are on screen.
    void showSelectedPage();
    // The board's change: its new notes in the snapshot as it is now.
    void replaceNotes(const QList<StickyNote>& notes, int change);
    QCoro::Task<void> storeBoardChange(QList<StickyNote> notes, int change);
    void requestMediaRepository();
    // A link opened the journal on a day (none: the selected one).
    void openJournalOn(const std::optional<Instant>& day);
    QCoro::Task<void> createMediaRepository();

    QPointer<KelpAppState> app_;
    RuntimeDateProvider dates_;
    MediaRepositoryFactory createMediaRepository_;
    Page selectedPage_ = Page::Stickyboard;
    std::optional<JournalMediaRepository> mediaRepository_;
    bool creatingMediaRepository_ = false;
    QString snackMessage_;
    int snackSerial_ = 0;
    StickyboardController* board_ = nullptr;
    JournalController* journal_ = nullptr;
    NotebookController* notebook_ = nullptr;
    BrainMapController* brain_ = nullptr;
    SettingsController* settings_ = nullptr;
    ArchiveController* archive_ = nullptr;
    InsightsController* insights_ = nullptr;
    TodayController* today_ = nullptr;
    CollectionsController* collections_ = nullptr;
    BackupController* backup_ = nullptr;
    QList<ListedPage> pages_;
    // Cleared on destruction so a late repository finds no screen to update.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace varn
