/*
 * Tests KelpAppState over a real SQLite notebook in a temporary folder, with RecordingSync in
 * place of the sync controller so each test can see what the state attached, captured, reloaded
 * and asked to sync. startedState() starts a state and waits until it has loaded; stored() opens a
 * second store and reads what is actually on disk, independent of the state's snapshot. The tests
 * check the order of a save (snapshot first, then write, then capture), reloads and outside writes
 * racing saves, and failures caused by SQLite triggers that abort inserts. They also cover
 * saveOrRevert, which reverts the snapshot on failure and refuses other saves while it runs, plus
 * appearance values, foreground sync and account linking.
 */
#include "await_task.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "test_printers.h"
#include "ui/kelp_app_state.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;
using varn::test::await;

namespace {

// Upper bound for every wait here, since opening and writing happen in the background.
constexpr int timeoutMs = 10000;

// Records what the root state asks of the sync controller.
class RecordingSync final : public RootSyncController {
public:
    QCoro::Task<void> attach(SqliteKelpStore& store) override
    {
        // Kept so tests can use the attached store directly and see detach() clear it when the
        // state ends.
        attachedStore = &store;
        co_return;
    }
    void detach() override { attachedStore = nullptr; }
    void setReloadCallback(ReloadCallback callback) override { reload = std::move(callback); }
    // The second argument is ignored; only the captured data is compared.
    QCoro::Task<void> captureLocal(AppData data, std::optional<std::uint64_t>) override
    {
        captured.append(std::move(data));
        co_return;
    }
    QCoro::Task<void> syncNow(bool force) override
    {
        // Records the force flag of each request, in order.
        syncRequests.append(force);
        co_return;
    }
    // Returns `linked`, which a test flips to check that the state asks the controller each time.
    bool linkedToAccount() const override { return linked; }

    SqliteKelpStore* attachedStore = nullptr;
    ReloadCallback reload;
    QList<AppData> captured;
    QList<bool> syncRequests;
    bool linked = false;
};

// A notebook whose only note has `id` as both its id and its text, so two calls with one id
// compare equal.
AppData withNote(const QString& id)
{
    AppData data;
    data.notes.append(StickyNote{.id = id, .text = id});
    return data;
}

// The directory is taken by value because a coroutine parameter must outlive the caller's argument
// across each suspension.
QCoro::Task<AppData> readStore(QString directory)
{
    auto store = co_await SqliteKelpStore::open(directory);
    co_return co_await store->read();
}

class RootStateTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    QString folder = temporary.filePath(QStringLiteral("Varn"));
    RecordingSync sync;

    // `controller` may be nullptr, for a state that runs without sync.
    std::unique_ptr<KelpAppState> makeState(RootSyncController* controller)
    {
        const QString directory = folder;
        auto opener = [directory] { return SqliteKelpStore::open(directory); };
        return std::make_unique<KelpAppState>(opener, controller, folder);
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void.
    std::unique_ptr<KelpAppState> startedState()
    {
        auto state = makeState(&sync);
        state->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->loaded(); }, timeoutMs));
        return state;
    }

    AppData stored() { return await(readStore(folder)); }
};

} // namespace

TEST_F(RootStateTest, LoadsTheNotebookAttachesSyncAndLeavesLoadingOnce)
{
    auto state = makeState(&sync);
    QSignalSpy loadedSpy(state.get(), &KelpAppState::loadedChanged);
    EXPECT_FALSE(state->loaded());
    EXPECT_EQ(state->snapshot(), AppData{});
    // The initial page index is known before start(), while the snapshot is still empty.
    EXPECT_EQ(state->initialPageIndex(), 1);

    state->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->loaded(); }, timeoutMs));
    // loadedChanged fires exactly once for one completed load.
    EXPECT_EQ(loadedSpy.count(), 1);
    EXPECT_NE(sync.attachedStore, nullptr);
    EXPECT_TRUE(bool(sync.reload));
    // An empty folder loads as an empty notebook.
    EXPECT_EQ(state->snapshot(), AppData{});
    EXPECT_TRUE(state->loadFailure().isEmpty());
}

TEST_F(RootStateTest, SaveShowsAtOnceThenWritesThenCaptures)
{
    auto state = startedState();
    const AppData changed = withNote(QStringLiteral("n1"));

    // The task is checked only after the snapshot, proving the snapshot changed before the write
    // finished.
    QCoro::Task<bool> saving = state->save(changed);
    EXPECT_EQ(state->snapshot(), changed) << "the screen never waits for the database";
    EXPECT_TRUE(await(saving)) << "the caller learns that it is stored";

    EXPECT_EQ(stored(), changed);
    ASSERT_EQ(sync.captured.size(), 1);
    EXPECT_EQ(sync.captured[0], changed);
}

TEST_F(RootStateTest, QuickSuccessiveSavesEndWithTheLastOnScreenAndStored)
{
    auto state = startedState();
    // Both saves are started before either is awaited, so their writes overlap.
    QCoro::Task<bool> first = state->save(withNote(QStringLiteral("first")));
    QCoro::Task<bool> second = state->save(withNote(QStringLiteral("second")));
    await(first);
    await(second);

    EXPECT_EQ(state->snapshot(), withNote(QStringLiteral("second")));
    EXPECT_EQ(stored(), withNote(QStringLiteral("second")));
    // Each save is captured, including the one that was superseded.
    EXPECT_EQ(sync.captured.size(), 2);
}

TEST_F(RootStateTest, ReloadReplacesTheSnapshotWithWhatTheStoreHolds)
{
    auto state = startedState();
    {
        // Scoped so this second store is released before the reload reads.
        auto store = await(SqliteKelpStore::open(folder));
        await(store->write(withNote(QStringLiteral("merged"))));
    }
    await(sync.reload());
    EXPECT_EQ(state->snapshot(), withNote(QStringLiteral("merged")));

    // A reload asked for after the state has ended is dropped.
    auto reload = sync.reload;
    state.reset();
    await(reload());
}

TEST_F(RootStateTest, AReloadThatBeganBeforeASaveDoesNotUndoIt)
{
    auto state = startedState();
    await(state->save(withNote(QStringLiteral("first"))));
    // The reload's read is queued before the second save's write.
    auto reloading = sync.reload();
    auto saving = state->save(withNote(QStringLiteral("second")));
    await(reloading);
    await(saving);
    EXPECT_EQ(state->snapshot(), withNote(QStringLiteral("second")));
    EXPECT_EQ(stored(), withNote(QStringLiteral("second")));

    // The controller is told before the store closes.
    ASSERT_NE(sync.attachedStore, nullptr);
    state.reset();
    // Destroying the state calls detach() on the controller.
    EXPECT_EQ(sync.attachedStore, nullptr);
}

TEST_F(RootStateTest, ASaveMadeBeforeASyncMergeDoesNotUndoIt)
{
    auto state = startedState();
    AppData onScreen = withNote(QStringLiteral("mine"));
    onScreen.notes.append(StickyNote{.id = "theirs", .text = "before"});
    await(state->save(onScreen));

    // Sync merges another device's edit and a new note, as its merge does:
    // one transaction that says it changed the notebook from outside.
    AppData merged = onScreen;
    merged.notes[1].text = QStringLiteral("edited elsewhere");
    merged.notes.append(StickyNote{.id = "new", .text = "added elsewhere"});
    // Written on the attached store's own database in one transaction; countOutsideWrite marks it
    // as a change that did not come from the state.
    auto merging = sync.attachedStore->database().transaction([merged](SqlConnection& connection) {
        VarnRepository::writeSnapshot(connection, merged, 0);
        connection.countOutsideWrite();
    });
    await(merging);

    // The user edits the snapshot still on screen before the reload.
    AppData edited = state->snapshot();
    edited.notes[0].text = QStringLiteral("mine, edited");
    await(state->save(edited));

    // The expected notebook is the merge plus the local edit, so the save cannot simply overwrite
    // the stored notebook with the stale on-screen data.
    AppData expected = merged;
    expected.notes[0].text = QStringLiteral("mine, edited");
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(state->snapshot(), expected);
    // Sync receives the combined notebook that was written, not the stale one passed to save.
    EXPECT_EQ(sync.captured.last(), expected) << "sync is handed what was written";
}

TEST_F(RootStateTest, AppearanceFollowsTheSnapshot)
{
    auto state = startedState();
    // `stored` is the tone written; `applied` is what effectivePaperTone() reports for it.
    struct Case {
        PaperTone stored;
        PaperTone applied;
    };
    for (const Case& c :
         {Case{PaperTone::peach, PaperTone::peach}, Case{PaperTone::sage, PaperTone::sage},
          Case{PaperTone::berryTea, PaperTone::cream}, Case{PaperTone::paperNocturne, PaperTone::cream}}) {
        await(state->save(AppData{.paperTone = c.stored}));
        EXPECT_EQ(state->effectivePaperTone(), c.applied);
        EXPECT_EQ(stored().paperTone, c.stored) << "the stored tone is written back unchanged";
    }

    await(state->save(AppData{.darkMode = true, .motionStyle = MotionStyle::reduced}));
    EXPECT_TRUE(state->darkMode());
    EXPECT_FALSE(state->animationsEnabled());
    // A fresh AppData also puts darkMode back to its default; only motion is checked here.
    await(state->save(AppData{.motionStyle = MotionStyle::kelp}));
    EXPECT_TRUE(state->animationsEnabled());
}

TEST_F(RootStateTest, ReturningToTheForegroundAsksForOneUnforcedSync)
{
    auto state = startedState();
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // Drops the requests made during startup, so only those caused by the state changes below are
    // counted.
    sync.syncRequests.clear();

    emit application->applicationStateChanged(Qt::ApplicationInactive);
    emit application->applicationStateChanged(Qt::ApplicationActive);
    emit application->applicationStateChanged(Qt::ApplicationActive);
    // Only the return to Active after Inactive asks for a sync, unforced; a second Active adds
    // nothing.
    EXPECT_EQ(sync.syncRequests, QList<bool>{false});
}

TEST_F(RootStateTest, NotebookThatCannotBeOpenedIsExplainedAndNothingIsWritten)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        SqlConnection connection(QDir(folder).filePath(QStringLiteral("varn.sqlite")).toStdString());
        // Another schema version the store refuses, giving the same downgrade message.
        connection.executeScript("PRAGMA user_version = 3;");
    }
    auto state = makeState(&sync);
    state->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->loadFailure().isEmpty(); }, timeoutMs));
    EXPECT_EQ(state->loadFailure(), "Varn does not support destructive downgrades.");
    // The advice names the notebook folder.
    EXPECT_TRUE(state->loadFailureAdvice().contains(folder));
    EXPECT_FALSE(state->loaded());
    EXPECT_EQ(sync.attachedStore, nullptr);

    // A change without an open notebook is refused and said so, not shown as saved.
    EXPECT_FALSE(await(state->save(withNote(QStringLiteral("n1")))));
    EXPECT_TRUE(sync.captured.isEmpty()) << "without a store nothing is written or captured";
    EXPECT_EQ(state->snapshot(), AppData{});
    EXPECT_EQ(state->storageFailure(), "Your last change could not be saved: the notebook is not open.");
}

TEST_F(RootStateTest, WorksWithoutASyncControllerAndSurvivesAnEarlyEnd)
{
    // A null controller: loading and saving must work without any sync calls.
    auto state = makeState(nullptr);
    state->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->loaded(); }, timeoutMs));
    await(state->save(withNote(QStringLiteral("n1"))));
    EXPECT_EQ(stored(), withNote(QStringLiteral("n1")));

    // Ended while its store is still opening: the late result is dropped.
    auto early = makeState(&sync);
    early->start();
    // Destroyed while the store is still opening.
    early.reset();
    // Lets the late open result arrive, which must be dropped without touching the destroyed
    // state.
    QTest::qWait(200);
}

TEST_F(RootStateTest, FailedWriteKeepsTheChangeOnScreenSaysSoAndSkipsSync)
{
    auto state = startedState();
    await(state->save(withNote(QStringLiteral("kept"))));
    // Clears the capture of the save above, so only the failed save is checked.
    sync.captured.clear();

    // The database refuses this reference, as a full disk or a broken file would.
    SqlConnection(QDir(folder).filePath(QStringLiteral("varn.sqlite")).toStdString())
        .executeScript("CREATE TRIGGER refuse BEFORE INSERT ON collection_items WHEN NEW.source_id = 'refused' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const CollectionReference reference{.sourceId = "refused"};
    const AppData unstorable{.notes = withNote(QStringLiteral("kept")).notes,
                             .collections = {KelpCollection{.id = "c", .references = {reference}}}};
    EXPECT_FALSE(await(state->save(unstorable))) << "the caller learns that nothing was stored";
    // A failed save leaves the unsaved change on screen.
    EXPECT_EQ(state->snapshot(), unstorable);
    EXPECT_TRUE(state->storageFailure().startsWith("Your last change could not be saved: "))
        << state->storageFailure().toStdString();
    EXPECT_TRUE(sync.captured.isEmpty());
    // Neither the collection nor the refused reference reaches the file.
    EXPECT_EQ(stored(), withNote(QStringLiteral("kept"))) << "the database keeps its previous contents";

    EXPECT_TRUE(await(state->save(withNote(QStringLiteral("next")))));
    // A successful save clears the earlier failure message.
    EXPECT_TRUE(state->storageFailure().isEmpty());
    EXPECT_EQ(stored(), withNote(QStringLiteral("next")));
}

TEST_F(RootStateTest, AWholeReplacementIsStoredOrLeavesTheNotebookAsItWas)
{
    auto state = startedState();
    await(state->save(withNote(QStringLiteral("kept"))));
    sync.captured.clear();

    // Unlike save(), a failed saveOrRevert puts the previous snapshot back.
    auto replacing = state->saveOrRevert(withNote(QStringLiteral("replaced")));
    EXPECT_EQ(state->snapshot(), withNote(QStringLiteral("replaced"))) << "shown at once, as any change";
    EXPECT_TRUE(await(replacing));
    EXPECT_EQ(stored(), withNote(QStringLiteral("replaced")));
    ASSERT_EQ(sync.captured.size(), 1);
    EXPECT_EQ(sync.captured.first(), withNote(QStringLiteral("replaced")));
    sync.captured.clear();

    SqlConnection(QDir(folder).filePath(QStringLiteral("varn.sqlite")).toStdString())
        .executeScript("CREATE TRIGGER refuse BEFORE INSERT ON collection_items WHEN NEW.source_id = 'refused' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const AppData unstorable{
        .collections = {KelpCollection{.id = "c", .references = {CollectionReference{.sourceId = "refused"}}}}};
    auto refused = state->saveOrRevert(unstorable);
    EXPECT_FALSE(await(refused));
    // The refused replacement is undone on screen, to the notebook stored before it.
    EXPECT_EQ(state->snapshot(), withNote(QStringLiteral("replaced"))) << "the notebook on screen is back";
    EXPECT_EQ(stored(), withNote(QStringLiteral("replaced")));
    EXPECT_TRUE(sync.captured.isEmpty());
    // The failure is reported only through the returned false, not through storageFailure.
    EXPECT_TRUE(state->storageFailure().isEmpty()) << "the caller reports it; nothing waits to be stored";

    // And saving goes on as before.
    await(state->save(withNote(QStringLiteral("next"))));
    EXPECT_EQ(stored(), withNote(QStringLiteral("next")));
}

TEST_F(RootStateTest, AChangeWhileAReplacementIsWrittenIsRefusedSoAFailedOneLeavesNothing)
{
    auto state = startedState();
    await(state->save(withNote(QStringLiteral("kept"))));
    SqlConnection(QDir(folder).filePath(QStringLiteral("varn.sqlite")).toStdString())
        .executeScript("CREATE TRIGGER refuse BEFORE INSERT ON collection_items WHEN NEW.source_id = 'refused' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const AppData unstorable{
        .collections = {KelpCollection{.id = "c", .references = {CollectionReference{.sourceId = "refused"}}}}};

    auto replacing = state->saveOrRevert(unstorable);
    // replacing() is true from the call until the replacement's write ends.
    EXPECT_TRUE(state->replacing());
    // Dark mode switched on while the replacement is written.
    auto toggling = state->save(unstorable.copyWith({.darkMode = true}));
    EXPECT_FALSE(await(toggling));
    EXPECT_EQ(state->storageFailure(),
              "Your last change was not made: a backup is being restored. Try again once it is done.");
    EXPECT_EQ(state->snapshot(), unstorable) << "the refused change is not shown";

    EXPECT_FALSE(await(replacing));
    EXPECT_FALSE(state->replacing());
    // The replacement failed, so the snapshot returns to the notebook that was stored before it.
    EXPECT_EQ(state->snapshot(), withNote(QStringLiteral("kept"))) << "the whole notebook is back";
    EXPECT_TRUE(state->storageFailure().isEmpty()) << "nothing waits to be stored";

    // The next save stores only itself, never the replacement.
    EXPECT_TRUE(await(state->save(withNote(QStringLiteral("kept")).copyWith({.darkMode = true}))));
    EXPECT_EQ(stored(), withNote(QStringLiteral("kept")).copyWith({.darkMode = true}));
}

TEST_F(RootStateTest, SaysWhetherTheNotebookHasBeenSyncedWithAnAccount)
{
    auto state = startedState();
    EXPECT_FALSE(state->linkedToAccount());
    sync.linked = true;
    EXPECT_TRUE(state->linkedToAccount());
    // A state with no controller always reports not linked.
    EXPECT_FALSE(makeState(nullptr)->linkedToAccount()) << "without sync nothing was ever synced";
}
