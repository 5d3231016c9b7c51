#pragma once

#include "await_task.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "host_window.h"
#include "scene_item.h"
#include "ui/kelp_app_state.h"
#include "ui/scene.h"

#include <benchmark/benchmark.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace varn::bench {

// The real root scene over `data`, written as the whole notebook into a
// temporary folder and shown at `size`. `exposed` tells whether it came up.
struct ShownScene {
    QTemporaryDir folder;
    std::unique_ptr<KelpAppState> app;
    host::HostWindow window;
    bool exposed = false;

    explicit ShownScene(const AppData& data, QSize size = QSize(1280, 720))
    {
        const QString directory = folder.path();
        {
            auto opening = SqliteKelpStore::open(directory);
            auto store = varn::test::await(opening);
            auto writing = store->write(data);
            varn::test::await(writing);
        }
        app = std::make_unique<KelpAppState>([directory] { return SqliteKelpStore::open(directory); }, nullptr,
                                             directory);
        window.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}});
        if (!window.load(ui::mainSceneUrl()))
            return;
        window.resize(size);
        app->start();
        window.present();
        exposed = QTest::qWaitForWindowExposed(&window);
    }

    // The item of `name` once a drawn frame holds it laid out, null when it never comes.
    // `beforeEachFrame` runs before each try (for example to open a page once the workspace is there).
    QQuickItem* laidOut(const QString& name, const std::function<void()>& beforeEachFrame = {})
    {
        QQuickItem* found = nullptr;
        const bool shown = exposed && QTest::qWaitFor([&] {
                               if (beforeEachFrame)
                                   beforeEachFrame();
                               window.grabWindow();
                               found = itemNamed(window.contentItem(), name);
                               return found != nullptr && found->width() > 0;
                           });
        return shown ? found : nullptr;
    }
};

// Presses at `from`; each iteration moves the pointer a little further and
// draws the frame that causes. Released at the end.
inline void measureDragFramesFrom(benchmark::State& state, QQuickWindow& window, QPoint from)
{
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    int step = 0;
    for (auto _ : state) {
        ++step;
        QTest::mouseMove(&window, from + QPoint(20 + step % 200, 10 + step % 100));
        window.grabWindow();
    }
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from);
}

// The same drag from the middle of `card`.
inline void measureDragFrames(benchmark::State& state, QQuickWindow& window, QQuickItem* card)
{
    measureDragFramesFrom(state, window, card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint());
}

} // namespace varn::bench
