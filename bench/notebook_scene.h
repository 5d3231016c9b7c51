#pragma once

#include "await_task.h"
#include "host_window.h"
#include "kelp_app_state.h"
#include "scene.h"
#include "scene_item.h"
#include "sqlite_kelp_store.h"

#include <benchmark/benchmark.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace varn::bench {

// The real scene over `data`, written as the notebook of a temporary folder
// and shown at `size` (offscreen, or on a display when one is chosen).
struct NotebookScene {
    QTemporaryDir folder;
    std::unique_ptr<KelpAppState> app;
    host::HostWindow window;
    bool loaded = false;

    NotebookScene(const AppData& data, QSize size)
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
        loaded = QTest::qWaitForWindowExposed(&window);
    }

    // The item of `name` once a drawn frame holds it laid out, null when it never comes.
    // `beforeEachFrame` runs before each try (for example to open a page once the workspace is there).
    QQuickItem* laidOut(const QString& name, const std::function<void()>& beforeEachFrame = {})
    {
        QQuickItem* found = nullptr;
        const bool shown = loaded && QTest::qWaitFor([&] {
                               if (beforeEachFrame)
                                   beforeEachFrame();
                               window.grabWindow();
                               found = itemNamed(window.contentItem(), name);
                               return found != nullptr && found->width() > 0;
                           });
        return shown ? found : nullptr;
    }

    // Drags from `from` for as long as the benchmark runs: one pointer move and the frame it causes per step.
    void dragFrames(benchmark::State& state, QPoint from)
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
};

} // namespace varn::bench
