// The Settings page on the real root scene: the look of the notebook chosen
// with the mouse on a wide window and a narrow one, the JSON export, and a
// backup saved to a file and restored.
#include "backup_fixtures.h"
#include "model/backup.h"
#include "scene_test.h"
#include "shown_notebook.h"
#include "ui/settings/backup_controller.h"
#include "ui/workspace/workspace_controller.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace varn;
using namespace varn::test;

namespace {

// Fixture for the Settings page on the root scene. workspace() gives null when the root controller
// is not a WorkspaceController. openSettings returns only once the dark mode switch is shown, so
// the page's items exist before any test looks them up.
class SettingsSceneTest : public SceneTest {
protected:
    WorkspaceController* workspace() const { return qobject_cast<WorkspaceController*>(controller()); }
    void openSettings()
    {
        workspace()->selectTab(Page::Settings);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown("settings-dark-mode"); }, timeoutMs));
    }
};

TEST_F(SettingsSceneTest, TheLookIsChosenWithTheMouseAndStored)
{
    AppData data;
    // Berry tea has no chip, so the Cream chip must show as selected.
    data.paperTone = PaperTone::berryTea;
    show(data, QSize(1280, 720));
    openSettings();
    EXPECT_TRUE(shown("notebook-personalization-settings"));
    EXPECT_TRUE(item("settings-choice-paper-tone-Cream")->property("selected").toBool());

    click("settings-choice-paper-tone-Peach");
    // A click only starts the save, so the test waits for the snapshot instead of reading it at
    // once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().paperTone == PaperTone::peach; }, timeoutMs));
    click("settings-dark-mode");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().darkMode; }, timeoutMs));
    // An empty list means every control on the page has an accessible name.
    EXPECT_EQ(unnamedControls(), QStringList());

    // The copy goes to the system clipboard. It is read only after the success snack appears, and
    // it must hold the backup's marker key and the tone chosen above.
    click("settings-copy-export");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return workspace()->snackMessage() == "Backup JSON copied to clipboard."; }, timeoutMs));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("\"kelp-app-backup\""));
    EXPECT_TRUE(copied.contains("\"peach\""));
}

TEST_F(SettingsSceneTest, TabReachesRestoreFromBackupAndThePageScrollsToShowIt)
{
    // A desktop window short enough that the backup card starts below its bottom edge.
    const QSize size(1280, 480);
    show(AppData{}, size);
    openSettings();
    QQuickItem* restore = laidOut("settings-restore-backup");
    ASSERT_NE(restore, nullptr);
    const QRectF windowArea(QPointF(0, 0), QSizeF(size));
    const auto onScreen = [&] { return windowArea.contains(restore->mapRectToScene(restore->boundingRect())); };
    ASSERT_FALSE(onScreen()); // below the fold until the keyboard gets there
    // The press limit ends the loop if the focus chain never reaches the restore button. The
    // assertion that follows then fails instead of hanging.
    for (int presses = 0; presses < 100 && !restore->hasActiveFocus(); ++presses)
        QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(restore->hasActiveFocus());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // A frame is drawn on each try so that the page's scroll to the focused button has
            // been applied before its place is checked.
            window.grabWindow();
            return onScreen();
        },
        timeoutMs));
}

TEST_F(SettingsSceneTest, OnANarrowWindowChipsChooseTheSameFields)
{
    // At 600 wide the page uses its narrow layout. The chips keep the same object names as the
    // wide layout's options, so the same clicks are expected to store the same fields.
    show(AppData{}, QSize(600, 900));
    openSettings();
    EXPECT_TRUE(shown("settings-mobile-layout"));
    EXPECT_TRUE(shown("settings-mobile-choice-Sidebar"));
    click("settings-choice-sidebar-Compact");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().sidebarStyle == SidebarStyle::compact; }, timeoutMs));
    click("settings-choice-writing-style-Handwritten");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().writingStyle == WritingStyle::handwritten; }, timeoutMs));
}

TEST_F(SettingsSceneTest, ASavedBackupIsRestoredAfterConfirmingAlsoAfterARestart)
{
    show(notebookOfEveryKind(), QSize(1280, 720));
    openSettings();
    // As the database gave it back: the notebook the backup must bring back.
    const AppData original = app->snapshot();
    ASSERT_EQ(original.notes.size(), 2);
    EXPECT_TRUE(shown("settings-save-backup"));
    EXPECT_TRUE(shown("settings-restore-backup"));
    EXPECT_EQ(accessibleName("settings-save-backup"), "Save backup…");
    EXPECT_EQ(accessibleName("settings-restore-backup"), "Restore from backup…");

    // The file the save dialog would return.
    QTemporaryDir chosen;
    // saveBackup is called with the path the save dialog would give. The success snack names only
    // the file, not its folder.
    const QUrl file = QUrl::fromLocalFile(chosen.filePath(workspace()->backup()->defaultFileName()));
    workspace()->backup()->saveBackup(file);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return workspace()->snackMessage() == "Backup saved to " + file.fileName() + "."; }, timeoutMs))
        << workspace()->snackMessage().toStdString();
    EXPECT_TRUE(item("settings-save-backup")->isEnabled());

    // Replaces the notebook with a single note, both in the snapshot and on disk. A restore then
    // has something to undo.
    workspace()->update(
        [](const AppData&) { return AppData{.notes = {stickyNote("changed", NoteStatus::todo, 30, 30)}}; });
    ASSERT_EQ(storedNotes().size(), 1);

    // Opening the file only asks for confirmation. The notebook must stay at its one note until
    // the user answers.
    workspace()->backup()->openBackup(file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("settings-restore-confirm"); }, timeoutMs));
    EXPECT_TRUE(shown("settings-restore-contents"));
    EXPECT_TRUE(shown("settings-restore-warning"));
    EXPECT_TRUE(item("settings-restore-warning")->property("text").toString().contains("restore_backups"))
        << "the confirmation says where the notebook as it is goes first";
    EXPECT_TRUE(workspace()->backup()->pendingContents().contains("2 sticky notes"));
    EXPECT_EQ(unnamedControls(), QStringList());
    EXPECT_EQ(app->snapshot().notes.size(), 1) << "nothing changes before the answer";

    // Once confirmed, the snack also reports the one photo missing on this device. The snapshot
    // and the stored notes must then both equal the notebook saved earlier.
    click("settings-restore-confirm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace()->snackMessage().startsWith("Backup restored."); }, timeoutMs))
        << workspace()->snackMessage().toStdString();
    EXPECT_TRUE(workspace()->snackMessage().startsWith("Backup restored. 1 photo in this backup is not on this "
                                                       "device. Your notebook as it was is kept in "))
        << workspace()->snackMessage().toStdString();
    EXPECT_EQ(app->snapshot(), original);
    EXPECT_EQ(storedNotes(), original.notes);

    // A restart reads the restored notebook from the database.
    auto restarted = rootStateOver(temporary.path());
    // A second root state over the same folder reads only what is in the database, so it shows the
    // restore was written and not only held in memory.
    restarted->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return restarted->loaded(); }, timeoutMs));
    EXPECT_EQ(restarted->snapshot(), original);
}

TEST_F(SettingsSceneTest, OnANarrowWindowTheConfirmationSaysWhereTheNotebookGoesFirst)
{
    show(AppData{}, QSize(600, 900));
    openSettings();
    QTemporaryDir chosen;
    const QString file = chosen.filePath("backup.json");
    // The backup file is written directly rather than saved from the page. The notebook shown is
    // empty and never synced, so the warning speaks only of this device.
    writeBackupFile(file, encodeBackup(notebookOfEveryKind()));
    workspace()->backup()->openBackup(QUrl::fromLocalFile(file));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("settings-restore-warning"); }, timeoutMs));
    const QString warning = item("settings-restore-warning")->property("text").toString();
    EXPECT_TRUE(warning.contains("restore_backups")) << warning.toStdString();
    EXPECT_TRUE(warning.startsWith("This replaces the notebook on this device with the backup."))
        << "never synced: no account is touched";
    EXPECT_TRUE(shown("settings-restore-confirm"));
    EXPECT_EQ(unnamedControls(), QStringList());
    // Cancel must close the confirmation and leave nothing pending.
    click("settings-restore-cancel");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !workspace()->backup()->confirming(); }, timeoutMs));
}

// The writing style chosen on Settings is the font of what is written in it,
// on the next page shown; the other roles keep their own families.
TEST(WritingStyleScene, TheChosenStyleIsTheWritingFontOfThePages)
{
    // Each window size gets its own folder and scene, so the style chosen in one round cannot
    // carry into the next.
    for (const QSize size : {wideWindow, narrowWindow}) {
        SCOPED_TRACE(testing::Message() << size.width() << 'x' << size.height());
        QTemporaryDir folder;
        AppData data;
        data.writingStyle = WritingStyle::clean;
        writeNotebook(folder.path(), data);
        ShownNotebook shown(folder.path(), size);
        const auto family = [&](const char* name) {
            QQuickItem* text = shown.item(QString::fromLatin1(name));
            return text ? text->property("font").value<QFont>().family() : QString();
        };

        shown.workspace()->selectTab(Page::Today);
        ASSERT_TRUE(shown.waitFor([&] { return shown.shown("today-date"); }));
        // With the clean style, written text uses DMSans while the title keeps its own family.
        EXPECT_EQ(family("today-date"), "DMSans");
        EXPECT_EQ(family("today-title"), "Fraunces");

        shown.workspace()->selectTab(Page::Settings);
        shown.click("settings-choice-writing-style-Handwritten");
        ASSERT_TRUE(shown.waitFor([&] { return shown.app->snapshot().writingStyle == WritingStyle::handwritten; }));
        shown.workspace()->selectTab(Page::Today);
        ASSERT_TRUE(shown.waitFor([&] { return shown.shown("today-date"); }));
        // After Handwritten is chosen, the next Today page writes in Kalam, and the title family
        // stays unchanged.
        EXPECT_EQ(family("today-date"), "Kalam");
        EXPECT_EQ(family("today-title"), "Fraunces");
    }
}

} // namespace
