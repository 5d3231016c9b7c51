/*
 * Tests the workspace scene through its rendered QML. Each test shows AppData in a window of a
 * chosen size through the SceneTest fixture. It then clicks, presses keys or resizes, and waits
 * until the page or the items found by object name change. Width picks the navigation: 1280 and
 * 700 show the sidebar, while 699 and 600 show the bottom bar with its More sheet. Pinned
 * collections become edge tabs, messages are sent through the controller's snack method, and
 * accessible names are checked across the controls.
 */
#include "scene_test.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;

namespace {

// Every wait below shares the fixture's scene timeout, so a slow offscreen render fails the same
// way in each test.
constexpr int timeoutMs = varn::test::sceneTimeoutMs;

class WorkspaceSceneTest : public varn::test::SceneTest {};

} // namespace

TEST_F(WorkspaceSceneTest, SidebarReachesEveryPageAndShowsItsHeader)
{
    show(AppData{}, QSize(1280, 720));
    EXPECT_TRUE(shown("v3-sidebar"));
    EXPECT_FALSE(shown("mobile-navigation-bar"));
    EXPECT_TRUE(page() == Page::Stickyboard);

    // The list starts away from Stickyboard, the page shown first, and comes back to it near the
    // end, so both leaving and returning to the start page are exercised.
    const struct {
        Page page;
        const char* label;
    } entries[] = {{Page::Settings, "Settings"},
                   {Page::Notes, "Notes"},
                   {Page::Collections, "Collections"},
                   {Page::Archive, "Archive"},
                   {Page::Insights, "Insights"},
                   {Page::BrainDump, "Brain Dump"},
                   {Page::Journal, "Journal"},
                   {Page::Stickyboard, "Stickyboard"},
                   {Page::Today, "Today"}};
    for (const auto& entry : entries) {
        click(QStringLiteral("nav-") + entry.label);
        // ASSERT stops the loop at the first page that never arrives, and the label streamed after
        // it names that page.
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() == entry.page; }, timeoutMs)) << entry.label;
        // Page containers are named after the page's index, for example "page-" followed by
        // pageIndex(Page::Notes).
        EXPECT_TRUE(shown("page-" + QString::number(pageIndex(entry.page))));
    }
    click("nav-Insights");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == Page::Insights; }, timeoutMs));
    EXPECT_EQ(item("page-header-title")->property("text").toString(), "Insights");
}

TEST_F(WorkspaceSceneTest, NarrowWindowUsesTheBottomBarAndTheMoreSheet)
{
    // At 699 wide the bottom bar replaces the sidebar, and the resize to 700 below brings the
    // sidebar back.
    show(AppData{}, QSize(699, 900));
    EXPECT_FALSE(shown("v3-sidebar"));
    EXPECT_TRUE(shown("mobile-navigation-bar"));

    click("mobile-notes");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == Page::Notes; }, timeoutMs));
    // Notes sits at index 3 of the bottom bar.
    EXPECT_EQ(item("mobile-navigation-bar")->property("currentIndex").toInt(), 3);

    click("mobile-more");
    // The More sheet's entries exist only once it opens, so the test waits for entry 4 before
    // clicking it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("mobile-more-4"); }, timeoutMs));
    click("mobile-more-4");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == Page::Insights; }, timeoutMs));
    // Insights has no place on the bar: "More" is highlighted.
    EXPECT_EQ(item("mobile-navigation-bar")->property("currentIndex").toInt(), 4);

    window.resize(700, 900);
    // grabWindow renders the scene, so the new size is laid out before the wait starts.
    window.grabWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("v3-sidebar"); }, timeoutMs));
    EXPECT_FALSE(shown("mobile-navigation-bar"));
}

TEST_F(WorkspaceSceneTest, SixPinnedCollectionsGiveFourEdgeTabsThatOpenCollections)
{
    AppData data;
    // Six pinned collections get ids c1 to c6. Only c1 to c4 get edge tabs, and no item exists for
    // c5.
    for (int i = 1; i <= 6; ++i)
        data.collections.append(KelpCollection{.id = "c" + QString::number(i), .name = "Binder", .pinned = true});
    show(data, QSize(1280, 720));

    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(shown("collection-edge-c" + QString::number(i))) << i;
    EXPECT_EQ(item("collection-edge-c5"), nullptr);
    click("collection-edge-c2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == Page::Collections; }, timeoutMs));
}

TEST_F(WorkspaceSceneTest, EveryNavigationControlHasAnAccessibleName)
{
    AppData data;
    data.collections.append(KelpCollection{.id = "c1", .name = "Garden", .pinned = true});
    show(data, QSize(1280, 720));
    click("nav-Insights");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == Page::Insights; }, timeoutMs));
    EXPECT_EQ(accessibleName("nav-Insights"), "Insights");
    EXPECT_EQ(accessibleName("collection-edge-c1"), "Garden");
    EXPECT_EQ(unnamedControls(), QStringList());

    // At 600 wide the bottom bar is used, so the check repeats on the More sheet, where entry 5 is
    // Archive.
    window.resize(600, 900);
    click("mobile-more");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("mobile-more-5"); }, timeoutMs));
    EXPECT_EQ(accessibleName("mobile-more-5"), "Archive");
    EXPECT_EQ(unnamedControls(), QStringList());
}

TEST_F(WorkspaceSceneTest, ANewMessageReplacesTheOneOnScreen)
{
    show(AppData{}, QSize(1280, 720));
    // Two snack calls in a row, made by name through invokeMethod, check that the second message
    // replaces the first.
    QMetaObject::invokeMethod(controller(), "snack", Q_ARG(QString, QStringLiteral("First")));
    QMetaObject::invokeMethod(controller(), "snack", Q_ARG(QString, QStringLiteral("Second")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("snack-bar")->opacity() == 1.0; }, timeoutMs));
    EXPECT_EQ(item("snack-bar-text")->property("text").toString(), "Second");
    // A single snack-bar item means the second message reused it rather than stacking a new one.
    EXPECT_EQ(window.rootObject()->findChildren<QQuickItem*>("snack-bar").size(), 1);
    EXPECT_TRUE(item("snack-bar")->isVisible());
}

TEST_F(WorkspaceSceneTest, CompactSidebarStyleAndShortWindowsShrinkTheSidebar)
{
    show(AppData{}.copyWith({.sidebarStyle = SidebarStyle::compact}), QSize(1280, 600));
    // The compact style makes the sidebar 146 pixels wide.
    EXPECT_EQ(item("v3-sidebar")->width(), 146);
    // The list area of a 600-high window is below 680: compact entries.
    EXPECT_TRUE(item("nav-Today")->property("compact").toBool());
    window.resize(1280, 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item("nav-Today")->property("compact").toBool(); }, timeoutMs));
}

TEST_F(WorkspaceSceneTest, KeyboardReachesTheDestinationsAndChoosesOne)
{
    show(AppData{}, QSize(1280, 720));
    window.requestActivate();
    QStringList visited;
    // The loop presses Tab at most 12 times and stops once nav-Archive has focus, recording each
    // focused item's name for the failure message.
    for (int press = 0; press < 12 && !visited.contains("nav-Archive"); ++press) {
        QTest::keyClick(&window, Qt::Key_Tab);
        if (QQuickItem* focused = window.activeFocusItem())
            visited.append(focused->objectName());
    }
    ASSERT_TRUE(visited.contains("nav-Today")) << visited.join(", ").toStdString();
    ASSERT_EQ(window.activeFocusItem()->objectName(), "nav-Archive") << visited.join(", ").toStdString();
    // Space activates the focused entry, just as a click would.
    QTest::keyClick(&window, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == Page::Archive; }, timeoutMs));
}
