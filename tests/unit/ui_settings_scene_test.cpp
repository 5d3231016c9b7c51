// The Settings page on the real root scene: the look of the notebook chosen
// with the mouse on a wide window and a narrow one, and the JSON export.
#include "backup.h"
#include "scene_test.h"
#include "workspace_controller.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace varn;
using namespace varn::test;

namespace {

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
    data.paperTone = PaperTone::berryTea;
    show(data, QSize(1280, 720));
    openSettings();
    EXPECT_TRUE(shown("notebook-personalization-settings"));
    EXPECT_TRUE(item("settings-choice-paper-tone-Cream")->property("selected").toBool());

    click("settings-choice-paper-tone-Peach");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().paperTone == PaperTone::peach; }, timeoutMs));
    click("settings-dark-mode");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().darkMode; }, timeoutMs));
    EXPECT_EQ(unnamedControls(), QStringList());

    click("settings-copy-export");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return workspace()->snackMessage() == "Backup JSON copied to clipboard."; }, timeoutMs));
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("\"kelp-app-backup\""));
    EXPECT_TRUE(copied.contains("\"peach\""));
}

TEST_F(SettingsSceneTest, OnANarrowWindowChipsChooseTheSameFields)
{
    show(AppData{}, QSize(600, 900));
    openSettings();
    EXPECT_TRUE(shown("settings-mobile-layout"));
    EXPECT_TRUE(shown("settings-mobile-choice-Sidebar"));
    click("settings-choice-sidebar-Compact");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().sidebarStyle == SidebarStyle::compact; }, timeoutMs));
    click("settings-choice-writing-style-Handwritten");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->snapshot().writingStyle == WritingStyle::handwritten; }, timeoutMs));
}

} // namespace
