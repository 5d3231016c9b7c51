/*
 * Checks WorkspaceController's page selection, the journal's start day, and how journal media is
 * set up lazily through an injected factory that is tried again after a failure. It also covers
 * the mobile bottom bar and its More sheet, snack messages, page headers, pinned collection tabs,
 * and the report when a save fails. Each controller gets a date provider that always returns one
 * fixed instant, plus a factory that returns a QCoro task. Because that task resolves on a later
 * event-loop turn, tests spin the loop with QTest::qWaitFor. The notebook tests write data into a
 * temporary folder, start a KelpAppState over it and attach it with setApp. The save tests use
 * WorkspaceOnDisk, whose refuseWrites and allowWrites make the database reject or accept writes.
 */
#include "ui/workspace/workspace_controller.h"

#include "await_task.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "notebook_on_disk.h"
#include "ui/archive/archive_controller.h"
#include "ui/board/stickyboard_controller.h"
#include "ui/brain/brain_map_controller.h"
#include "ui/collections/collections_controller.h"
#include "ui/journal/journal_controller.h"
#include "ui/kelp_app_state.h"
#include "ui/notebook/notebook_controller.h"
#include "ui/settings/settings_controller.h"
#include "ui/today/today_controller.h"
#include "workspace_on_disk.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace varn;

namespace varn::pages {
// Declared in Page's own namespace so gtest finds it by argument-dependent lookup, and failures
// print the enum key from QMetaEnum instead of a bare number.
void PrintTo(Page page, std::ostream* out) { *out << QMetaEnum::fromType<Page>().valueToKey(pageIndex(page)); }
} // namespace varn::pages

namespace {

// One shared limit for every asynchronous wait in these tests.
constexpr int timeoutMs = 10000;

// 15 March 2026, 10:00 in Berlin.
RuntimeDateProvider fixedDates()
{
    // Every call returns the same instant, so month and day expectations do not depend on when the
    // test runs.
    return RuntimeDateProvider([] { return Instant::local(2026, 3, 15, 10); });
}

// Arrives on a later turn of the event loop, like a repository from disk.
QCoro::Task<JournalMediaRepository> slowRepository(std::shared_ptr<int> created)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(20);
    // Awaiting a 20 ms single-shot timer ends the coroutine on a later event-loop turn, so the
    // controller sees a pending request first and tests must spin the loop before media is ready.
    co_await qCoro(timer).waitForTimeout();
    // Counted only when the repository arrives, separately from when it was asked for.
    ++*created;
    co_return JournalMediaRepository(QStringLiteral("/tmp/varn-media-test"));
}

// Counts the repositories that were asked for and that arrived.
struct RepositoryCounter {
    // Shared pointers, so copies of the counter and the factory lambdas all update the same two
    // counts.
    std::shared_ptr<int> requested = std::make_shared<int>(0);
    std::shared_ptr<int> created = std::make_shared<int>(0);

    WorkspaceController::MediaRepositoryFactory factory() const
    {
        // The init-captures copy the shared pointers, so the factory stays usable after a
        // temporary RepositoryCounter is destroyed.
        return [requested = requested, created = created] {
            // Counted as soon as the controller calls the factory, before the coroutine runs.
            ++*requested;
            return slowRepository(created);
        };
    }
};

KelpCollection collection(const QString& id, bool pinned)
{
    return KelpCollection{.id = id, .name = "Binder " + id, .color = 0xFFE8B07A, .pinned = pinned};
}

} // namespace

TEST(WorkspaceController, JournalOpensOnTheCurrentMonthAndToday)
{
    RepositoryCounter repositories;
    WorkspaceController workspace(fixedDates(), repositories.factory());
    // A new controller starts on the Stickyboard, not the journal.
    EXPECT_EQ(workspace.selectedPageIndex(), Page::Stickyboard);
    EXPECT_EQ(workspace.journal()->selectedDay().date(), QDate(2026, 3, 15));

    // Another page has moved the journal elsewhere; selecting the journal brings it back.
    workspace.selectTab(Page::Journal);
    EXPECT_EQ(workspace.selectedPageIndex(), Page::Journal);
    EXPECT_EQ(workspace.journal()->month().date(), QDate(2026, 3, 1));
    EXPECT_EQ(workspace.journal()->selectedDay().date(), QDate(2026, 3, 15));
}

TEST(WorkspaceController, MediaRepositoryIsCreatedOnceForManyJournalVisits)
{
    RepositoryCounter repositories;
    WorkspaceController workspace(fixedDates(), repositories.factory());
    // Three visits before the first repository arrives must lead to only one factory call, so the
    // controller has to remember that a request is already pending.
    workspace.selectTab(Page::Journal);
    workspace.selectTab(Page::BrainDump);
    workspace.selectTab(Page::Journal);
    EXPECT_EQ(*repositories.requested, 1);
    // Spins the loop until the delayed coroutine has delivered the repository.
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.journal()->mediaReady(); }, timeoutMs));
    // A visit after arrival reuses the repository instead of asking again.
    workspace.selectTab(Page::Journal);
    EXPECT_EQ(*repositories.requested, 1);
    EXPECT_EQ(*repositories.created, 1);
    EXPECT_EQ(workspace.journal()->mediaRepository()->rootDirectory(), "/tmp/varn-media-test");
}

namespace {

// Fails like a media folder that cannot be created.
QCoro::Task<JournalMediaRepository> failingRepository()
{
    // Thrown inside the coroutine body, so the promise stores the exception and the factory call
    // still returns a task; the controller only sees the failure when it awaits that task.
    throw std::runtime_error("The folder is read-only.");
    // Never reached; the co_return is what makes the function a coroutine.
    co_return JournalMediaRepository(QString());
}

} // namespace

TEST(WorkspaceController, AFailedRepositoryIsReportedAndTriedAgainOnTheNextVisit)
{
    RepositoryCounter repositories;
    int attempts = 0;
    WorkspaceController workspace(fixedDates(), [&] {
        ++attempts;
        // Only the first call fails; later calls go to the counting factory.
        return attempts == 1 ? failingRepository() : repositories.factory()();
    });
    QSignalSpy shown(&workspace, &WorkspaceController::snackShown);
    workspace.selectTab(Page::Journal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, timeoutMs));
    // The reported text is a fixed prefix followed by the exception's what().
    EXPECT_EQ(workspace.snackMessage(), "Journal photos are unavailable: The folder is read-only.");
    EXPECT_FALSE(workspace.journal()->mediaReady());

    workspace.selectTab(Page::Today);
    // Leaving the journal and coming back triggers a second attempt, because the failure is not
    // remembered.
    workspace.selectTab(Page::Journal);
    EXPECT_EQ(attempts, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.journal()->mediaReady(); }, timeoutMs));
    // Success after a failure adds no snack of its own.
    EXPECT_EQ(shown.count(), 1);
}

TEST(WorkspaceController, ScreenGoneBeforeTheRepositoryArrivesIsLeftAlone)
{
    RepositoryCounter repositories;
    {
        // The controller is destroyed while its repository request is still pending.
        WorkspaceController workspace(fixedDates(), repositories.factory());
        workspace.selectTab(Page::Journal);
    }
    // The wait only ends if the coroutine still completes after the controller has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *repositories.created == 1; }, timeoutMs));
}

TEST(WorkspaceController, BottomBarHighlightsItsPageOrMore)
{
    WorkspaceController workspace(fixedDates(), RepositoryCounter().factory());
    // The first four positions each hold one page; every other page lights up position 4, the More
    // button.
    const struct {
        Page page;
        int position;
    } cases[] = {{Page::Today, 0},   {Page::Stickyboard, 1}, {Page::Journal, 2},
                 {Page::Notes, 3},   {Page::BrainDump, 4},   {Page::Insights, 4},
                 {Page::Archive, 4}, {Page::Collections, 4}, {Page::Settings, 4}};
    for (const auto& c : cases) {
        workspace.openPage(c.page);
        EXPECT_EQ(workspace.mobileSelectedPosition(), c.position) << ::testing::PrintToString(c.page);
    }

    // The bar's positions open their pages; More leaves the page to the sheet.
    EXPECT_TRUE(workspace.selectMobilePosition(3));
    EXPECT_EQ(workspace.selectedPageIndex(), Page::Notes);
    // Position 4 (More) and the out-of-range 5 return false and leave the current page alone.
    EXPECT_FALSE(workspace.selectMobilePosition(4));
    EXPECT_FALSE(workspace.selectMobilePosition(5));
    EXPECT_EQ(workspace.selectedPageIndex(), Page::Notes);
    EXPECT_TRUE(workspace.selectMobilePosition(2));
    EXPECT_EQ(workspace.selectedPageIndex(), Page::Journal);

    // The sheet offers exactly the pages the bar does not.
    QList<int> sheet;
    // The sheet entries hold page indexes as ints, so the expectation is built with pageIndex.
    for (const MoreSheetItem& entry : WorkspaceController::moreSheetEntries())
        sheet.append(entry.page);
    EXPECT_EQ(sheet, (QList<int>{pageIndex(Page::BrainDump), pageIndex(Page::Insights), pageIndex(Page::Archive),
                                 pageIndex(Page::Collections), pageIndex(Page::Settings)}));
}

TEST(WorkspaceController, SnackReplacesTheMessageOnScreen)
{
    WorkspaceController workspace(fixedDates(), RepositoryCounter().factory());
    QSignalSpy shown(&workspace, &WorkspaceController::snackShown);
    workspace.snack(QStringLiteral("Note archived."));
    // The same text twice still emits twice; snackSerial goes up with each call, so a repeated
    // message can be shown again.
    workspace.snack(QStringLiteral("Note archived."));
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(workspace.snackSerial(), 2);
    workspace.snack(QStringLiteral("Copied."));
    EXPECT_EQ(workspace.snackMessage(), "Copied.");
}

namespace {

// A file dialog as QtQuick.Dialogs has it: open() shows it, unless it cannot come up.
class StandInFileDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

public:
    // comesUp decides whether open() makes the dialog visible.
    explicit StandInFileDialog(bool comesUp) : comesUp_(comesUp) {}
    bool visible() const { return visible_; }
    int opened = 0;

public slots:
    void open()
    {
        // Counts every call, whether or not the dialog then shows.
        ++opened;
        if (comesUp_) {
            visible_ = true;
            emit visibleChanged();
        }
    }

signals:
    void visibleChanged();

private:
    bool comesUp_;
    bool visible_ = false;
};

} // namespace

TEST(PageController, AFileDialogThatCannotOpenSaysWhy)
{
    WorkspaceController workspace(fixedDates(), RepositoryCounter().factory());
    StandInFileDialog shown(true);
    workspace.settings()->openFileDialog(&shown);
    EXPECT_EQ(shown.opened, 1);
    EXPECT_EQ(workspace.snackSerial(), 0);

    StandInFileDialog stuck(false);
    // This dialog stays invisible after open(), and the test expects the controller to report that
    // with a snack.
    workspace.settings()->openFileDialog(&stuck);
    EXPECT_EQ(stuck.opened, 1);
    EXPECT_EQ(workspace.snackSerial(), 1);
    EXPECT_TRUE(workspace.snackMessage().startsWith(QStringLiteral("The file dialog could not open:")))
        << workspace.snackMessage().toStdString();
}

TEST(WorkspaceController, HeadersOfTheNinePages)
{
    EXPECT_EQ(WorkspaceController::pageTitle(Page::Stickyboard, false), "Stickyboard");
    EXPECT_EQ(WorkspaceController::pageSubtitle(Page::Insights, false),
              "Gentle patterns from your notes to help you understand your mind.");
    EXPECT_EQ(WorkspaceController::pageSubtitle(Page::Insights, true), "Small, readable patterns from your workspace.");
    EXPECT_EQ(WorkspaceController::pageSubtitle(Page::Archive, true),
              WorkspaceController::pageSubtitle(Page::Archive, false));
    // Today has no header title.
    EXPECT_TRUE(WorkspaceController::pageTitle(Page::Today, false).isEmpty());
    // An index past the last page also gives an empty title.
    EXPECT_TRUE(WorkspaceController::pageTitle(static_cast<Page>(9), false).isEmpty());
}

class WorkspaceOverNotebook : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Declared after folder, so it is destroyed before the temporary folder is removed.
    std::unique_ptr<KelpAppState> app;

    void open(AppData data)
    {
        varn::test::writeNotebook(folder.path(), data);
        app = varn::test::rootStateOver(folder.path());
        app->start();
        // A fatal assertion in a helper only returns from open(); the caller keeps running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->loaded(); }, timeoutMs));
    }
};

TEST_F(WorkspaceOverNotebook, FirstFourPinnedCollectionsBecomeEdgeTabs)
{
    AppData data;
    for (int i = 1; i <= 8; ++i)
        data.collections.append(collection(QString::number(i), i != 2 && i != 7));
    open(data);
    WorkspaceController workspace(fixedDates(), RepositoryCounter().factory());
    workspace.setApp(app.get());

    QStringList ids;
    for (const PinnedCollectionTab& tab : workspace.pinnedCollections())
        ids.append(tab.id);
    // Only the first four pinned collections, in stored order, become tabs, so 6 and 8 are left
    // out.
    EXPECT_EQ(ids, (QStringList{"1", "3", "4", "5"}));
    EXPECT_EQ(workspace.pinnedCollections().first().name, "Binder 1");

    workspace.openCollection("4");
    EXPECT_EQ(workspace.selectedPageIndex(), Page::Collections);
    EXPECT_EQ(workspace.collections()->highlightedId(), "4");
    // 3 is where collection "4" sits among all eight collections, counting from zero and including
    // the unpinned ones.
    EXPECT_EQ(workspace.collections()->takeRevealRow(), 3);
}

TEST_F(WorkspaceOverNotebook, UpdateShowsTheNewSnapshotAtOnceAndPersistSavesIt)
{
    open(AppData{});
    WorkspaceController workspace(fixedDates(), RepositoryCounter().factory());
    workspace.setApp(app.get());
    // The written notebook does not use the clean style, so the update below can be seen.
    EXPECT_NE(workspace.snapshot().writingStyle, WritingStyle::clean);

    // update changes the snapshot at once, without waiting for storage.
    workspace.update([](AppData data) { return data.copyWith({.writingStyle = WritingStyle::clean}); });
    EXPECT_EQ(workspace.snapshot().writingStyle, WritingStyle::clean);

    auto persisting =
        workspace.persist([](AppData data) { return data.copyWith({.sidebarStyle = SidebarStyle::compact}); });
    // Waits for the save to finish before the store is reopened and read.
    varn::test::await(persisting);
    auto opening = SqliteKelpStore::open(folder.path());
    auto store = varn::test::await(opening);
    auto reading = store->read();
    const AppData stored = varn::test::await(reading);
    EXPECT_EQ(stored.sidebarStyle, SidebarStyle::compact);
    // The stored style is the one set by the earlier update, so persist saves the whole current
    // snapshot, not only its own change.
    EXPECT_EQ(stored.writingStyle, WritingStyle::clean);
}

// Each page's change through the program's own save, with the database
// refusing it: the change stays on screen for the next save to store, and the
// page's own message ("Moved to the archive.") gives way to the reason.
TEST(WorkspaceOverTheRealSave, AChangeThatCouldNotBeSavedIsSaidOnEveryPage)
{
    AppData data;
    data.notes = {StickyNote{.id = "board", .text = "On the board"},
                  StickyNote{.id = "basket", .text = "In the basket", .status = NoteStatus::done, .archived = true}};
    data.notebookNotes = {NotebookNote{.id = "page", .title = "A page"}};
    data.brainNodes = {BrainNode{.id = "idea", .text = "An idea"}};
    data.memories = {MemoryJarEntry{.id = "memory", .text = "A memory", .createdAt = Instant::local(2026, 3, 1)}};
    // One change per page controller, each going through the program's own save.
    const struct {
        const char* page;
        std::function<void(WorkspaceController&)> change;
    } changes[] = {
        {"board", [](WorkspaceController& w) { w.board()->archiveNote("board"); }},
        {"archive", [](WorkspaceController& w) { w.archive()->restore("basket"); }},
        {"settings", [](WorkspaceController& w) { w.settings()->setDarkMode(true); }},
        {"notes", [](WorkspaceController& w) { w.notebook()->deletePage("page"); }},
        {"brain dump", [](WorkspaceController& w) { w.brain()->nodeToTask("idea"); }},
        {"memory jar", [](WorkspaceController& w) { w.today()->deleteMemory("memory"); }},
        {"collections", [](WorkspaceController& w) { w.collections()->addCollection("Trips"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.page);
        // A fresh notebook for every page, so one refused save cannot affect the next case.
        varn::test::WorkspaceOnDisk disk(data);
        const AppData before = disk.app->snapshot();
        // Writes are refused only after the notebook has loaded, so only the change's save fails.
        disk.refuseWrites();
        c.change(*disk.workspace);
        EXPECT_NE(disk.app->snapshot(), before) << "the change shows at once";
        EXPECT_TRUE(QTest::qWaitFor([&] { return disk.snack().startsWith("Your last change could not be saved: "); },
                                    timeoutMs))
            << disk.snack().toStdString();
        // The snack shows exactly the failure the app recorded.
        EXPECT_EQ(disk.snack(), disk.app->storageFailure());
        EXPECT_NE(disk.app->snapshot(), before) << "kept on screen for the next save";
        // Storage still holds the data from before the change.
        EXPECT_EQ(disk.stored(), before);
    }
}

// A dialog's work saved while the database refuses it: the dialog opens
// again with everything written, and saving it again stores it once.
TEST(WorkspaceOverTheRealSave, ADialogWhoseSaveFailedOpensAgainWithEverythingWritten)
{
    // One row per dialog: how to reach its controller, the signal that asks for it to open, how to
    // type into it, save it, read it back and check that it is editing, and the text expected in
    // the failure message.
    struct Dialog {
        const char* page;
        std::function<QObject*(WorkspaceController&)> controller;
        const char* requested;
        std::function<void(WorkspaceController&, const QString&)> write;
        std::function<bool(WorkspaceController&)> save;
        std::function<QString(WorkspaceController&)> written;
        std::function<bool(WorkspaceController&)> editing;
        std::function<QStringList(const AppData&)> stored;
        const char* failure;
    };
    const Dialog dialogs[] = {
        {"board", [](WorkspaceController& w) -> QObject* { return w.board(); }, SIGNAL(editorRequested()),
         [](WorkspaceController& w, const QString& text) {
             w.board()->newNote();
             w.board()->editor()->setText(text);
         },
         [](WorkspaceController& w) { return w.board()->saveEditor(); },
         [](WorkspaceController& w) { return w.board()->editor()->text(); },
         [](WorkspaceController& w) { return w.board()->editor()->editing(); },
         [](const AppData& d) {
             QStringList texts;
             for (const StickyNote& note : d.notes)
                 texts.append(note.text);
             return texts;
         },
         "Your last change could not be saved: "},
        {"notes", [](WorkspaceController& w) -> QObject* { return w.notebook(); }, SIGNAL(pageDialogRequested()),
         [](WorkspaceController& w, const QString& text) {
             w.notebook()->newPage(false);
             w.notebook()->dialog()->setBody(text);
         },
         [](WorkspaceController& w) { return w.notebook()->keepPage(); },
         [](WorkspaceController& w) { return w.notebook()->dialog()->body(); },
         [](WorkspaceController& w) { return w.notebook()->dialog()->editing(); },
         [](const AppData& d) {
             QStringList bodies;
             for (const NotebookNote& page : d.notebookNotes)
                 bodies.append(page.body);
             return bodies;
         },
         "Could not save this page yet"},
        {"brain dump", [](WorkspaceController& w) -> QObject* { return w.brain(); }, SIGNAL(dialogRequested()),
         [](WorkspaceController& w, const QString& text) {
             w.brain()->addNode();
             w.brain()->dialog()->setText(text);
         },
         [](WorkspaceController& w) { return w.brain()->saveDialog(); },
         [](WorkspaceController& w) { return w.brain()->dialog()->text(); },
         [](WorkspaceController& w) { return w.brain()->dialog()->editing(); },
         [](const AppData& d) {
             QStringList texts;
             for (const BrainNode& node : d.brainNodes)
                 texts.append(node.text);
             return texts;
         },
         "Could not save this idea yet"},
    };
    const QString typed = "Walk to the lake on Sunday";
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.page);
        varn::test::WorkspaceOnDisk disk;
        WorkspaceController& workspace = *disk.workspace;
        // The first request comes from starting a new item while writing; a second one means the
        // dialog was opened again after the failure.
        QSignalSpy requests(d.controller(workspace), d.requested);
        d.write(workspace, typed);
        // Refused after typing, so only the save fails.
        disk.refuseWrites();
        // Saving is accepted straight away; the failure arrives later, once the write is refused.
        EXPECT_TRUE(d.save(workspace));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return requests.count() == 2 && disk.snack().startsWith(d.failure); }, timeoutMs))
            << "opened again, saying " << disk.snack().toStdString();
        EXPECT_EQ(d.written(workspace), typed);
        // The reopened dialog is editing the item that was just added, so saving again replaces it
        // instead of adding a second one.
        EXPECT_TRUE(d.editing(workspace)) << "saving again replaces what is on screen";
        // Nothing of the dialog's work reached storage.
        EXPECT_TRUE(d.stored(disk.stored()).isEmpty());

        disk.allowWrites();
        EXPECT_TRUE(d.save(workspace));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d.stored(disk.stored()).isEmpty(); }, timeoutMs));
        // Exactly one item with the typed text is stored, with no duplicate from the failed
        // attempt.
        EXPECT_EQ(d.stored(disk.stored()), QStringList{typed});
        // A successful save does not open the dialog again.
        EXPECT_EQ(requests.count(), 2);
    }
}

#include "ui_workspace_controller_test.moc"
