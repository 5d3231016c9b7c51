/*
 * Loads the main QML scene in a host window over a KelpAppState whose notebook lives in a
 * temporary folder, and checks which top-level items it shows: the loading indicator, the
 * load-failure screen with its reason, or the workspace. Each test builds its state through
 * show(), which hands the state to the scene as its "app" property, loads the scene, starts the
 * state and only then presents the window. Items are found by object name, so the tests depend on
 * the scene's object names. The last tests cover a folder that cannot be found and an edit whose
 * save is still running when the state ends.
 */
#include "data/database/storage_errors.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "host_window.h"
#include "notebook_on_disk.h"
#include "test_printers.h"
#include "ui/kelp_app.h"
#include "ui/kelp_app_state.h"
#include "ui/scene.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;

namespace {

// Upper bound for every wait here, since the store opens, reads and writes in the background.
constexpr int timeoutMs = 10000;

// The root scene over a root state whose notebook lives in a temporary folder.
class RootSceneTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    // A subfolder of the temporary directory; tests that need a database file there before the
    // state starts create it with mkpath first.
    QString folder = temporary.filePath(QStringLiteral("Varn"));
    std::unique_ptr<KelpAppState> app;
    host::HostWindow window;

    void show()
    {
        // The opener captures this local copy by value, so it does not depend on the fixture
        // through `this`.
        const QString directory = folder;
        show(std::make_unique<KelpAppState>([directory] { return SqliteKelpStore::open(directory); }, nullptr, folder));
    }

    void show(std::unique_ptr<KelpAppState> root)
    {
        app = std::move(root);
        // The state must be set as an initial property before load(), so the scene has it when it
        // is created.
        window.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}});
        // ASSERT in a void helper returns from show() only; the calling test goes on unless it
        // checks for fatal failures.
        ASSERT_TRUE(window.load(ui::mainSceneUrl()));
        // start() comes after load(), so the loading indicator is already in the scene when
        // loading begins.
        app->start();
        window.present();
    }

    QQuickItem* item(const char* name) const
    {
        // Searches the whole tree by object name and gives nullptr when nothing matches, as for
        // the workspace before loading ends.
        return window.rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(RootSceneTest, LoadingGivesWayToTheNotebookOnce)
{
    show();
    ASSERT_NE(item("loading-indicator"), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->loaded(); }, timeoutMs));

    EXPECT_FALSE(item("loading-indicator")->isVisible());
    EXPECT_FALSE(item("load-failure")->isVisible());
    // The workspace opens on the sticky board.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("workspace") != nullptr; }, timeoutMs));
    // Page 1 is the sticky board, the same index KelpAppState::initialPageIndex() reports before
    // start.
    EXPECT_EQ(item("workspace")->property("controller").value<QObject*>()->property("selectedPageIndex").toInt(), 1);
}

TEST_F(RootSceneTest, NotebookThatCannotBeOpenedSaysWhyInsteadOfSpinning)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // Scoped so this connection closes before the application opens the same file.
        SqlConnection connection(QDir(folder).filePath(QStringLiteral("varn.sqlite")).toStdString());
        // Stamps a schema version the store refuses to open; the scene then shows the reason
        // asserted below.
        connection.executeScript("PRAGMA user_version = 9;");
    }
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("load-failure")->isVisible(); }, timeoutMs));
    EXPECT_FALSE(item("loading-indicator")->isVisible());
    // The workspace is never created when loading fails.
    EXPECT_EQ(item("workspace"), nullptr);
    EXPECT_EQ(item("load-failure-reason")->property("text").toString(),
              "Varn does not support destructive downgrades.");
}

TEST_F(RootSceneTest, AnEditMadeRightBeforeClosingIsThereAtTheNextStart)
{
    // Written before show(), so the first load reads this note.
    test::writeNotebook(folder, AppData{.notes = {StickyNote{.id = "n1", .text = "Carry on"}}});
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("workspace") != nullptr; }, timeoutMs));
    QObject* board = item("workspace")->property("controller").value<QObject*>()->property("board").value<QObject*>();
    ASSERT_NE(board, nullptr);

    // The edit and the close come in one go: no event is processed between them.
    ASSERT_TRUE(QMetaObject::invokeMethod(board, "archiveNote", Q_ARG(QString, QStringLiteral("n1"))));
    // invokeMethod runs archiveNote directly on this thread, so the save it starts is still
    // running when the window closes and the state is destroyed.
    window.close();
    app.reset();

    // Read through a fresh store opened only after the state has ended; the check passes only if
    // ending the state let the archive write reach the file.
    const AppData reopened = test::await(test::await(SqliteKelpStore::open(folder))->read());
    ASSERT_EQ(reopened.notes.size(), 1);
    EXPECT_TRUE(reopened.notes.first().archived);
}

TEST_F(RootSceneTest, AMissingDataFolderEndsOnTheExplainingStartScreen)
{
    // The data-folder function throws instead of returning a path, so no store is ever opened and
    // the exception's message becomes the load-failure reason word for word.
    show(createKelpApp(
        nullptr, []() -> QString { throw FileSystemError("This system gives no folder for application data."); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("load-failure")->isVisible(); }, timeoutMs));
    EXPECT_FALSE(item("loading-indicator")->isVisible());
    EXPECT_EQ(item("load-failure-reason")->property("text").toString(),
              "This system gives no folder for application data.");
    // Advice is still given even though no folder is known.
    EXPECT_FALSE(app->loadFailureAdvice().isEmpty());
}
