#pragma once

#include "await_task.h"
#include "host_window.h"
#include "kelp_app_state.h"
#include "scene.h"
#include "sqlite_kelp_store.h"

#include <benchmark/benchmark.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace varn::bench {

// The real root scene over `data`, written as the whole notebook into a
// temporary folder and shown at 1280 x 720. `exposed` tells whether it came up.
struct ShownScene {
    QTemporaryDir folder;
    std::unique_ptr<KelpAppState> app;
    host::HostWindow window;
    bool exposed = false;

    explicit ShownScene(const AppData& data)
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
        window.resize(1280, 720);
        app->start();
        window.present();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
};

// Presses the middle of `card`; each iteration moves the pointer a little
// further and draws the frame that causes. Released at the end.
inline void measureDragFrames(benchmark::State& state, QQuickWindow& window, QQuickItem* card)
{
    const QPoint from = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from);
    int step = 0;
    for (auto _ : state) {
        ++step;
        QTest::mouseMove(&window, from + QPoint(20 + step % 200, 10 + step % 100));
        window.grabWindow();
    }
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, from);
}

} // namespace varn::bench
