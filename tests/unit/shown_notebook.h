#pragma once

#include "host_window.h"
#include "kelp_app_state.h"
#include "scene.h"
#include "scene_driver.h"
#include "sqlite_kelp_store.h"
#include "workspace_controller.h"

#include <QQuickItem>
#include <QTest>

#include <functional>
#include <memory>

namespace varn::test {

// One run of the program over the notebook in `folder`, shown in its window:
// a test ends it and starts another over the same folder to see what a restart keeps.
struct ShownNotebook {
    static constexpr int timeoutMs = 10000;

    std::unique_ptr<KelpAppState> app;
    std::unique_ptr<host::HostWindow> window;

    ShownNotebook(const QString& folder, QSize size)
    {
        app = std::make_unique<KelpAppState>([folder] { return SqliteKelpStore::open(folder); }, nullptr, folder);
        window = std::make_unique<host::HostWindow>();
        window->setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}});
        EXPECT_TRUE(window->load(ui::mainSceneUrl()));
        window->resize(size);
        app->start();
        window->present();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(waitFor([&] { return item("workspace") != nullptr; }));
    }
    ~ShownNotebook()
    {
        window.reset();
        app.reset();
    }
    ShownNotebook(const ShownNotebook&) = delete;
    ShownNotebook& operator=(const ShownNotebook&) = delete;

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, timeoutMs); }
    QQuickItem* item(const QString& name) const { return scene::find(window->contentItem(), name); }
    bool shown(const QString& name) const { return item(name) != nullptr && item(name)->isVisible(); }
    QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    void click(const QString& name) { scene::click(*window, name, timeoutMs); }
    WorkspaceController* workspace() const
    {
        return item("workspace")->property("controller").value<WorkspaceController*>();
    }
    QString snack() const { return workspace()->snackMessage(); }
    void type(const QString& name, const QString& typed)
    {
        click(name);
        for (const QChar character : typed)
            QTest::keyClick(window.get(), character.toLatin1());
    }
};

} // namespace varn::test
