/*
 * Tests the host window that shows the main scene and varn::host::run, which takes the arguments,
 * a scene URL and an error stream and returns an exit code. The window tests load the scene from
 * mainSceneUrl and then check the window's place and size, its fade-in on the first frame, how it
 * comes back from minimised, and that the loading indicator stays centred. The run tests pass it
 * scenes that cannot be created, and close its shown window from a timer so that its event loop
 * ends. The PrintTo overloads make gtest print the Qt geometry types in failure messages.
 */
#include "host_window.h"
#include "test_printers.h"
#include "ui/launch_arguments.h"
#include "ui/scene.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <sstream>

// Readable failure messages for the geometry the tests compare.
static void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.width() << 'x' << rect.height() << '+' << rect.x() << '+' << rect.y();
}
// Prints width by height, so QSizeF(1280, 720) shows as 1280x720.
static void PrintTo(const QSizeF& size, std::ostream* out) { *out << size.width() << 'x' << size.height(); }
static void PrintTo(const QPointF& point, std::ostream* out) { *out << '(' << point.x() << ", " << point.y() << ')'; }

namespace {

using varn::host::HostWindow;

// Upper bound for each wait on rendering or on the event loop in these tests.
constexpr int kTimeoutMs = 10000;

// findChild searches the whole tree under the root for objectName "loading-indicator". The result
// is null when the scene has no root object or has no such item.
QQuickItem* loadingIndicator(const HostWindow& window)
{
    return window.rootObject() ? window.rootObject()->findChild<QQuickItem*>(QStringLiteral("loading-indicator"))
                               : nullptr;
}

// Maps the item's own centre into scene coordinates, so the result does not depend on how deeply
// the item is nested: centred in a 1280x720 scene it gives (640, 360).
QPointF centreInScene(const QQuickItem& item) { return item.mapToScene(QPointF(item.width() / 2, item.height() / 2)); }

TEST(HostWindow, OpensTitledAtItsPlaceWithTheSceneFillingIt)
{
    HostWindow window;
    ASSERT_TRUE(window.load(varn::ui::mainSceneUrl()));

    EXPECT_EQ(window.title(), QStringLiteral("Varn"));
    EXPECT_EQ(window.geometry(), QRect(10, 10, 1280, 720));
    EXPECT_EQ(window.resizeMode(), QQuickView::SizeRootObjectToView);
    ASSERT_NE(window.rootObject(), nullptr);
    // With SizeRootObjectToView the root item takes the view's size, so it matches the 1280x720
    // geometry checked above.
    EXPECT_EQ(window.rootObject()->size(), QSizeF(1280, 720));
}

TEST(HostWindow, BecomesOpaqueWithItsFirstFrame)
{
    HostWindow window;
    ASSERT_TRUE(window.load(varn::ui::mainSceneUrl()));
    std::atomic<int> framesSwapped = 0;
    // A direct connection runs the lambda on whichever thread emits frameSwapped, which can be the
    // render thread; that is why the counter is atomic.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&] { ++framesSwapped; }, Qt::DirectConnection);

    window.present();
    EXPECT_TRUE(window.isVisible());
    // Right after present the window is visible but fully transparent. Opacity 1 only comes once a
    // frame is out, which the framesSwapped check below confirms.
    EXPECT_EQ(window.opacity(), 0.0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return window.opacity() == 1.0; }, kTimeoutMs));
    EXPECT_GE(framesSwapped.load(), 1);
    EXPECT_EQ(window.geometry(), QRect(10, 10, 1280, 720));
}

TEST(HostWindow, BroughtToFrontAMinimisedWindowComesBackAsItWas)
{
    HostWindow window;
    ASSERT_TRUE(window.load(varn::ui::mainSceneUrl()));
    window.present();
    // Both flags are set, so bringToFront has to clear only the minimised one and leave the window
    // maximised.
    window.setWindowStates(Qt::WindowMaximized | Qt::WindowMinimized);

    window.bringToFront();
    EXPECT_EQ(window.windowStates(), Qt::WindowStates(Qt::WindowMaximized));
    EXPECT_TRUE(window.isVisible());
}

TEST(HostWindow, ShowsTheLoadingIndicatorCentredAsTheWindowResizes)
{
    HostWindow window;
    ASSERT_TRUE(window.load(varn::ui::mainSceneUrl()));
    window.present();
    // Waits for exposure so that the scene is laid out before the indicator is measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kTimeoutMs));

    QQuickItem* indicator = loadingIndicator(window);
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_TRUE(indicator->property("running").toBool());
    EXPECT_GT(indicator->width(), 0);
    EXPECT_EQ(centreInScene(*indicator), QPointF(640, 360));

    window.resize(900, 500);
    // The root item follows a resize asynchronously, so the test waits for it before it checks the
    // new centre, (450, 250) for 900x500.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.rootObject()->size() == QSizeF(900, 500); }, kTimeoutMs));
    EXPECT_EQ(centreInScene(*indicator), QPointF(450, 250));
}

TEST(HostWindow, ArgumentsAfterTheProgramNameBecomeUtf8)
{
    // The first argument is the program name and is dropped. The umlaut encodes to two UTF-8 bytes
    // and the emoji, outside the basic plane, to four.
    const QStringList arguments{QStringLiteral("Varn"), QString::fromUtf16(u"K\u00fcche \U0001F4D3"),
                                QStringLiteral("--plain")};

    const QList<QByteArray> expected{QByteArray("K\xc3\xbc"
                                                "che \xf0\x9f\x93\x93"),
                                     QByteArray("--plain")};
    EXPECT_EQ(varn::host::utf8Arguments(arguments), expected);
}

// Three ways a scene can fail: a file that does not exist, QML with an unclosed brace, and a root
// that is a QtObject rather than an item. Each must give exit code 1, exactly this message, and no
// visible top-level window.
TEST(HostRun, SceneThatCannotBeCreatedFailsWithTheMessageAndNoWindow)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // The QFile goes out of scope when the lambda returns, which closes and flushes the file
    // before run reads it.
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(directory.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QUrl::fromLocalFile(file.fileName());
    };
    const QList<QUrl> scenes{
        QUrl::fromLocalFile(directory.filePath(QStringLiteral("Missing.qml"))),
        write(QStringLiteral("Broken.qml"), "import QtQuick\nRectangle {\n"),
        write(QStringLiteral("NotAnItem.qml"), "import QtQml\nQtObject {}\n"),
    };

    for (const QUrl& scene : scenes) {
        SCOPED_TRACE(scene.toString().toStdString());
        std::ostringstream errors;
        EXPECT_EQ(varn::host::run({QStringLiteral("Varn")}, scene, errors), 1);
        EXPECT_EQ(errors.str(), "Failed to create view controller.\n");
        // Looks at every top-level window, so a window left over from an earlier scene in the loop
        // would also fail the check.
        for (const QWindow* window : QGuiApplication::topLevelWindows())
            EXPECT_FALSE(window->isVisible());
    }
}

TEST(HostRun, ClosingTheWindowEndsTheLoopWithZeroAfterHandingOverTheArguments)
{
    bool closedShownWindow = false;
    QTimer closer;
    // Polls every 10 ms and closes only a host window that is visible and fully opaque. This shows
    // that run presented the window and rendered a frame before its loop ended.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* host = qobject_cast<HostWindow*>(window);
            if (host && host->isVisible() && host->opacity() == 1.0) {
                closedShownWindow = true;
                host->close();
            }
        }
    });
    closer.start(10);
    // Ends a loop that never quits, so a failure does not hang the run.
    QTimer guard;
    guard.setSingleShot(true);
    // Exit code 2 differs from the expected 0, so a loop ended by this guard still fails the test
    // instead of hanging it.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    guard.start(kTimeoutMs);

    std::ostringstream errors;
    const int exitCode = varn::host::run({QStringLiteral("Varn"), QString::fromUtf16(u"Gr\u00fc\u00dfe")},
                                         varn::ui::mainSceneUrl(), errors);

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(closedShownWindow);
    EXPECT_EQ(errors.str(), "");
    // What run handed over: only the arguments after the program name, as UTF-8, where the umlaut
    // and the sharp s take two bytes each.
    EXPECT_EQ(varn::ui::launchArguments(), QList<QByteArray>{QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                                        "e")});
}

} // namespace
