// One start of Varn, as its host starts it, that ends with the first frame
// showing the workspace; or, with --bare, one start of a bare Qt Quick window
// that ends with its first frame. Prints "first-frame <monotonic ns>" on
// standard output: the start benchmark subtracts the moment it spawned us.
#include "host_window.h"
#include "scene_item.h"
#include "ui/bundled_fonts.h"
#include "ui/kelp_app_state.h"
#include "ui/scene.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>

namespace {

std::int64_t monotonicNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Watches `window` and ends the process's event loop after the first swapped
// frame for which `ready` held when the frame was prepared. The frame's
// preparation and its swap may run on the render thread.
class FirstFrameWatch {
public:
    FirstFrameWatch(QQuickWindow& window, std::function<bool()> ready) : ready_(std::move(ready))
    {
        QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [this] { readyNow_ = ready_(); });
        QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [this] { frameReady_ = readyNow_.load(); },
            Qt::DirectConnection);
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &window,
            [this] {
                if (!frameReady_ || reported_.exchange(true))
                    return;
                std::printf("first-frame %lld\n", static_cast<long long>(monotonicNanos()));
                std::fflush(stdout);
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
    }

private:
    std::function<bool()> ready_;
    std::atomic<bool> readyNow_ = false;
    std::atomic<bool> frameReady_ = false;
    std::atomic<bool> reported_ = false;
};

// The reference: a Qt Quick window with a QML engine and a one-rectangle
// scene, at the size Varn opens with.
int bareWindow()
{
    QQuickView window;
    window.setGeometry(varn::host::kWindowX, varn::host::kWindowY, varn::host::kWindowWidth, varn::host::kWindowHeight);
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlComponent scene(window.engine());
    scene.setData("import QtQuick\nRectangle { color: \"white\" }\n", QUrl());
    window.setContent(QUrl(), &scene, scene.create());
    FirstFrameWatch watch(window, [] { return true; });
    window.show();
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--bare")))
        return bareWindow();

    QGuiApplication::setApplicationName(QStringLiteral("Varn"));
    varn::registerBundledFonts();
    std::optional<varn::host::OpenedWindow> opened =
        varn::host::openWindow(QCoreApplication::arguments(), varn::ui::mainSceneUrl(), std::cerr);
    if (!opened)
        return 1;
    varn::host::HostWindow& window = *opened->window;
    FirstFrameWatch watch(window, [&window] {
        const QQuickItem* workspace = varn::bench::itemNamed(window.contentItem(), QStringLiteral("workspace"));
        return workspace != nullptr && workspace->isVisible();
    });
    window.present();
    return QGuiApplication::exec();
}
