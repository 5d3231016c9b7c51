#include "host_window.h"
#include "kelp_app_state.h"
#include "scene.h"
#include "sqlite_kelp_store.h"
#include "await_task.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;

namespace {

constexpr int timeoutMs = 10000;

// The real root scene over a notebook in a temporary folder, driven by clicks
// on items found by their keys.
class WorkspaceSceneTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    std::unique_ptr<KelpAppState> app;
    host::HostWindow window;

    void show(const AppData& data, QSize size)
    {
        const QString directory = temporary.path();
        {
            auto opening = SqliteKelpStore::open(directory);
            auto store = varn::test::await(opening);
            auto writing = store->write(data);
            varn::test::await(writing);
        }
        app = std::make_unique<KelpAppState>([directory] { return SqliteKelpStore::open(directory); }, nullptr,
                                             directory);
        window.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}});
        ASSERT_TRUE(window.load(ui::mainSceneUrl()));
        window.resize(size);
        app->start();
        window.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("workspace") != nullptr; }, timeoutMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("workspace")->size() == QSizeF(size); }, timeoutMs));
    }

    // Searches the visual tree, which also holds list delegates and pop-ups.
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        if (from->objectName() == name)
            return from;
        for (QQuickItem* child : from->childItems()) {
            if (QQuickItem* found = find(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* item(const QString& name) const { return find(window.contentItem(), name); }
    QObject* controller() const { return item("workspace")->property("controller").value<QObject*>(); }
    int page() const { return controller()->property("selectedPageIndex").toInt(); }

    bool shown(const QString& name) const
    {
        QQuickItem* found = item(name);
        return found != nullptr && found->isVisible() && found->window() != nullptr;
    }

    void click(const QString& name)
    {
        // Lists and positioners lay out on the next frame; a synchronous frame makes the
        // delegates and puts every item where it is drawn.
        QQuickItem* target = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                window.grabWindow();
                target = item(name);
                return target != nullptr && target->isVisible() && target->width() > 0;
            },
            timeoutMs))
            << name.toStdString();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
};

} // namespace

TEST_F(WorkspaceSceneTest, SidebarReachesEveryPageAndShowsItsHeader)
{
    show(AppData{}, QSize(1280, 720));
    EXPECT_TRUE(shown("v3-sidebar"));
    EXPECT_FALSE(shown("mobile-navigation-bar"));
    EXPECT_EQ(page(), 1);

    const QString labels[] = {"Today", "Stickyboard", "Journal", "Brain Dump", "Insights",
                              "Archive", "Collections", "Notes", "Settings"};
    for (int index = 8; index >= 0; --index) {
        click("nav-" + labels[index]);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() == index; }, timeoutMs)) << index;
        EXPECT_TRUE(shown("page-" + QString::number(index)));
    }
    click("nav-Insights");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == 4; }, timeoutMs));
    EXPECT_EQ(item("page-header-title")->property("text").toString(), "Insights");
}

TEST_F(WorkspaceSceneTest, NarrowWindowUsesTheBottomBarAndTheMoreSheet)
{
    show(AppData{}, QSize(699, 900));
    EXPECT_FALSE(shown("v3-sidebar"));
    EXPECT_TRUE(shown("mobile-navigation-bar"));

    click("mobile-notes");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == 7; }, timeoutMs));
    EXPECT_EQ(item("mobile-navigation-bar")->property("currentIndex").toInt(), 3);

    click("mobile-more");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("mobile-more-4"); }, timeoutMs));
    click("mobile-more-4");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == 4; }, timeoutMs));
    // Insights has no place on the bar: "More" is highlighted.
    EXPECT_EQ(item("mobile-navigation-bar")->property("currentIndex").toInt(), 4);

    window.resize(700, 900);
    window.grabWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("v3-sidebar"); }, timeoutMs));
    EXPECT_FALSE(shown("mobile-navigation-bar"));
}

TEST_F(WorkspaceSceneTest, SixPinnedCollectionsGiveFourEdgeTabsThatOpenCollections)
{
    AppData data;
    for (int i = 1; i <= 6; ++i)
        data.collections.append(KelpCollection{.id = "c" + QString::number(i), .name = "Binder", .pinned = true});
    show(data, QSize(1280, 720));

    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(shown("collection-edge-c" + QString::number(i))) << i;
    EXPECT_EQ(item("collection-edge-c5"), nullptr);
    click("collection-edge-c2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == 6; }, timeoutMs));
}

TEST_F(WorkspaceSceneTest, ANewMessageReplacesTheOneOnScreen)
{
    show(AppData{}, QSize(1280, 720));
    QMetaObject::invokeMethod(controller(), "snack", Q_ARG(QString, QStringLiteral("First")));
    QMetaObject::invokeMethod(controller(), "snack", Q_ARG(QString, QStringLiteral("Second")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("snack-bar")->opacity() == 1.0; }, timeoutMs));
    EXPECT_EQ(item("snack-bar-text")->property("text").toString(), "Second");
    EXPECT_EQ(window.rootObject()->findChildren<QQuickItem*>("snack-bar").size(), 1);
    EXPECT_TRUE(item("snack-bar")->isVisible());
}

TEST_F(WorkspaceSceneTest, CompactSidebarStyleAndShortWindowsShrinkTheSidebar)
{
    show(AppData{}.copyWith({.sidebarStyle = SidebarStyle::compact}), QSize(1280, 600));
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
    for (int press = 0; press < 12 && !visited.contains("nav-Archive"); ++press) {
        QTest::keyClick(&window, Qt::Key_Tab);
        if (QQuickItem* focused = window.activeFocusItem())
            visited.append(focused->objectName());
    }
    ASSERT_TRUE(visited.contains("nav-Today")) << visited.join(", ").toStdString();
    ASSERT_EQ(window.activeFocusItem()->objectName(), "nav-Archive") << visited.join(", ").toStdString();
    QTest::keyClick(&window, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page() == 5; }, timeoutMs));
}
