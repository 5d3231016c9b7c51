#pragma once

#include "host_window.h"
#include "notebook_on_disk.h"
#include "scene_driver.h"
#include "ui/journal/journal_controller.h"
#include "ui/kelp_app_state.h"
#include "ui/kit/page.h"
#include "ui/scene.h"
#include "ui/workspace/workspace_controller.h"

#include <QQuickItem>
#include <QTest>

#include <functional>
#include <memory>

namespace varn::test {

// The windows the scene tests draw on: the host's own size, and a phone-like one.
inline const QSize wideWindow(1280, 720);
inline const QSize narrowWindow(600, 900);

// A local time of a day, on the hour.
inline Instant at(int year, int month, int dayOfMonth, int hour = 0)
{
    return Instant::local(year, month, dayOfMonth, hour);
}

// One run of the program over the notebook in `folder`, shown in its window
// and driven by clicks and keys on items found by their keys.
struct ShownNotebook {
    static constexpr int timeoutMs = 10000;

    std::unique_ptr<KelpAppState> app;
    std::unique_ptr<host::HostWindow> window;

    ShownNotebook(const QString& folder, QSize size)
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
    // A dialog is gone once its field is: a closing dialog still takes clicks.
    bool hidden(const QString& name) const { return !shown(name); }
    QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    void click(const QString& name) { scene::click(*window, name, timeoutMs); }
    WorkspaceController* workspace() const
    {
        return item("workspace")->property("controller").value<WorkspaceController*>();
    }
    Page page() const { return workspace()->selectedPageIndex(); }
    JournalController* journal() const { return workspace()->journal(); }
    QString snack() const { return workspace()->snackMessage(); }

    void openJournal()
    {
        workspace()->selectTab(Page::Journal);
        EXPECT_TRUE(waitFor([&] { return shown("journal-editor-field"); }));
    }
    void type(const QString& name, const QString& typed)
    {
        click(name);
        keys(typed);
    }
    // Types into whatever has the keyboard focus.
    void keys(const QString& typed)
    {
        for (const QChar character : typed)
            QTest::keyClick(window.get(), character.toLatin1());
    }
};

} // namespace varn::test
