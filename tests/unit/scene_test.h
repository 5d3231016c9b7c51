#pragma once

#include "host_window.h"
#include "notebook_on_disk.h"
#include "scene_driver.h"
#include "ui/kit/page.h"
#include "ui/scene.h"

#include "test_printers.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQuickItem>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>

namespace varn::test {

inline constexpr int sceneTimeoutMs = 10000;

inline StickyNote stickyNote(const QString& id, NoteStatus status, double x, double y, QList<TaskStep> steps = {})
{
    StickyNote note;
    note.id = id;
    note.text = "Note " + id;
    note.status = status;
    note.x = x;
    note.y = y;
    note.steps = std::move(steps);
    return note;
}

inline AppData notebookWith(QList<StickyNote> notes)
{
    AppData data;
    data.notes = std::move(notes);
    return data;
}

// The real root scene over a notebook in a temporary folder, driven by clicks
// on items found by their keys.
class SceneTest : public ::testing::Test {
protected:
    static constexpr int timeoutMs = sceneTimeoutMs;
    QTemporaryDir temporary;
    std::unique_ptr<KelpAppState> app;
    host::HostWindow window;

    void show(const AppData& data, QSize size)
    {
        writeNotebook(temporary.path(), data);
        app = rootStateOver(temporary.path());
        window.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}});
        ASSERT_TRUE(window.load(ui::mainSceneUrl()));
        window.resize(size);
        app->start();
        window.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("workspace") != nullptr; }, timeoutMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("workspace")->size() == QSizeF(size); }, timeoutMs));
    }

    QQuickItem* item(const QString& name) const { return scene::find(window.contentItem(), name); }
    QObject* controller() const { return item("workspace")->property("controller").value<QObject*>(); }
    Page page() const { return static_cast<Page>(controller()->property("selectedPageIndex").toInt()); }

    // What assistive technology calls the item of `name`.
    QString accessibleName(const QString& name) const { return scene::accessibleName(item(name)); }

    // The shown controls, fields and cards that assistive technology cannot name.
    QStringList unnamedControls() { return scene::unnamedControls(window); }

    bool shown(const QString& name) const
    {
        QQuickItem* found = item(name);
        return found != nullptr && found->isVisible() && found->window() != nullptr;
    }

    // The note of `id` in the snapshot on screen, null when it is gone.
    const StickyNote* noteNamed(const QString& id) const
    {
        for (const StickyNote& n : app->snapshot().notes) {
            if (n.id == id)
                return &n;
        }
        return nullptr;
    }

    // The stored notes once they are the ones on screen (a failure after the timeout).
    QList<StickyNote> storedNotes()
    {
        const QList<StickyNote> stored = storedNotesOnceEqual(temporary.path(), app->snapshot().notes, timeoutMs);
        EXPECT_EQ(stored, app->snapshot().notes);
        return stored;
    }

    QQuickItem* laidOut(const QString& name) { return scene::laidOut(window, name, timeoutMs); }
    QPoint centreOf(const QString& name) { return scene::centreOf(window, name, timeoutMs); }
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton)
    {
        scene::click(window, name, timeoutMs, button);
    }
};

} // namespace varn::test
