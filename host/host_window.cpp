#include "host_window.h"

#include "data/database/storage_errors.h"
#include "data/files/runtime_paths.h"
#include "single_instance.h"
#include "sync/varn_cloud.h"
#include "ui/kelp_app.h"
#include "ui/launch_arguments.h"
#include "ui/scene.h"
#include "ui/settings/account_controller.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#ifdef Q_OS_WIN
#include "windows_platform.h"
#endif

// The QML module is linked statically; this registers its plugin with the engine.
Q_IMPORT_QML_PLUGIN(VarnUiPlugin)

namespace varn::host {
namespace {

// The one-running-copy guard of the notebook's folder; none when the folder is unknown (the start
// screen then says why).
std::unique_ptr<SingleInstance> notebookFolderInstance()
{
    try {
        return std::make_unique<SingleInstance>(VarnRuntimePaths::appSupportDirectory());
    } catch (const FileSystemError&) {
        return nullptr;
    }
}

} // namespace

HostWindow::HostWindow(QWindow* parent) : QQuickView(parent)
{
    setTitle(QString::fromLatin1(kWindowTitle));
    setResizeMode(QQuickView::SizeRootObjectToView);
    // Before the scene loads, so the root item starts at the window's size.
    setGeometry(kWindowX, kWindowY, kWindowWidth, kWindowHeight);
    varn::ui::prepareEngine(*engine());
}

bool HostWindow::load(const QUrl& scene)
{
    setSource(scene);
    return status() == QQuickView::Ready && rootObject() != nullptr;
}

void HostWindow::present()
{
    // Shown fully transparent and made opaque with the first swapped frame, so where the platform
    // honours window opacity the user never sees an empty window before the scene is drawn.
    setOpacity(0.0);
    connect(
        this, &QQuickWindow::frameSwapped, this, [this] { setOpacity(1.0); },
        static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::SingleShotConnection));
    show();
}

void HostWindow::bringToFront()
{
    setWindowStates(windowStates() & ~Qt::WindowMinimized);
    raise();
    requestActivate();
}

QList<QByteArray> utf8Arguments(const QStringList& arguments)
{
    QList<QByteArray> result;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        result.append(arguments.at(i).toUtf8());
    return result;
}

OpenedWindow::OpenedWindow(std::unique_ptr<VarnCloud> cloud, std::unique_ptr<AccountController> account,
                           std::unique_ptr<KelpAppState> app, std::unique_ptr<HostWindow> window)
    : cloud(std::move(cloud)), account(std::move(account)), app(std::move(app)), window(std::move(window))
{
}

OpenedWindow::OpenedWindow(OpenedWindow&&) noexcept = default;

// Here, where VarnCloud is complete.
OpenedWindow::~OpenedWindow() = default;

std::optional<OpenedWindow> openWindow(const QStringList& arguments, const QUrl& scene, std::ostream& errors)
{
    varn::ui::setLaunchArguments(utf8Arguments(arguments));

    auto cloud = std::make_unique<VarnCloud>();
    // A kept session is restored while the notebook opens; whichever ends
    // first, sync starts once both have.
    cloud->initialize();
    auto account = std::make_unique<AccountController>(*cloud);
    auto app = varn::createKelpApp(&cloud->sync());
    OpenedWindow opened(std::move(cloud), std::move(account), std::move(app), std::make_unique<HostWindow>());
    opened.window->setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(opened.app.get())},
                                         {QStringLiteral("account"), QVariant::fromValue(opened.account.get())}});
    if (!opened.window->load(scene)) {
        errors << kSceneFailureMessage << '\n' << std::flush;
        return std::nullopt;
    }
    opened.app->start();
    return opened;
}

int run(const QStringList& arguments, const QUrl& scene, std::ostream& errors)
{
    const std::unique_ptr<SingleInstance> instance = notebookFolderInstance();
    if (instance && instance->claim() == SingleInstance::Claim::heldByRunningCopy) {
#ifdef Q_OS_WIN
        windows::allowForegroundHandOver();
#endif
        const bool shown = instance->askRunningCopyToShow(kRunningCopyAnswerTimeout);
        errors << (shown ? kAlreadyRunningMessage : kRunningCopySilentMessage) << '\n' << std::flush;
        return shown ? 0 : 1;
    }

    std::optional<OpenedWindow> opened = openWindow(arguments, scene, errors);
    if (!opened)
        return 1;
    HostWindow& window = *opened->window;
    if (instance)
        QObject::connect(instance.get(), &SingleInstance::showRequested, &window, &HostWindow::bringToFront);
#ifdef Q_OS_WIN
    windows::FollowSystemTheme followTheme(window);
    windows::applyApplicationIcon(window);
#endif
    window.present();
    return QGuiApplication::exec();
}

} // namespace varn::host
