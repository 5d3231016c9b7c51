/*
 * Starts the program over a notebook folder and shows its main scene in a host window, then finds
 * items by key to read, check and click them. The constructor hands the root state to the window
 * as its "app" property, loads and sizes the scene, starts the state, presents the window and
 * waits until the workspace item exists; failures there are recorded, not fatal.
 */
#pragma once

#include "host_window.h"
#include "kelp_app_state.h"
#include "notebook_on_disk.h"
#include "scene.h"
#include "scene_driver.h"
#include "workspace_controller.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <functional>
#include <memory>

namespace varn::test {

// One run of the program over the notebook in `folder`, shown in its window
// once the workspace is there. A test makes a second one over the same folder
// to see what survives a restart.
struct ShownRootScene {
    // Bounds every waitFor and each click's wait for its item to be laid out.
    static constexpr int timeoutMs = 10000;

    std::unique_ptr<KelpAppState> app;
    std::unique_ptr<host::HostWindow> window;

    ShownRootScene(const QString& folder, QSize size)
    {
        app = rootStateOver(folder);
        window = std::make_unique<host::HostWindow>();
        window->setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}});
        EXPECT_TRUE(window->load(ui::mainSceneUrl()));
        window->resize(size);
        app->start();
        window->present();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(waitFor([&] { return item("workspace") != nullptr; }));
    }
    ~ShownRootScene()
    {
        // The window goes first: its scene holds a raw pointer to app.
        window.reset();
        app.reset();
    }
    ShownRootScene(const ShownRootScene&) = delete;
    ShownRootScene& operator=(const ShownRootScene&) = delete;

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, timeoutMs); }
    QQuickItem* item(const QString& name) const { return scene::find(window->contentItem(), name); }
    bool shown(const QString& name) const { return item(name) != nullptr && item(name)->isVisible(); }
    QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    void click(const QString& name) { scene::click(*window, name, timeoutMs); }
    WorkspaceController* workspace() const
    {
        // Dereferences the workspace item unchecked, so it needs the constructor's wait to have
        // succeeded.
        return item("workspace")->property("controller").value<WorkspaceController*>();
    }
    QString snack() const { return workspace()->snackMessage(); }
};

} // namespace varn::test
