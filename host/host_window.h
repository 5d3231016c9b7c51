#pragma once

#include <QByteArray>
#include <QList>
#include <QQuickView>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <ostream>

namespace varn {
class AccountController;
class KelpAppState;
class VarnCloud;
} // namespace varn

namespace varn::host {

inline constexpr char kWindowTitle[] = "Varn";
inline constexpr int kWindowX = 10;
inline constexpr int kWindowY = 10;
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;
inline constexpr char kSceneFailureMessage[] = "Failed to create view controller.";

// The application window: hosts the root QML scene and shows it once it has something to show.
class HostWindow : public QQuickView {
    Q_OBJECT

public:
    explicit HostWindow(QWindow* parent = nullptr);

    // Creates the root item from `scene`; false when the scene has errors or no root item.
    bool load(const QUrl& scene);

    // Shows the window; it becomes opaque with its first rendered frame.
    void present();
};

// The arguments after the program name, each as UTF-8 bytes.
QList<QByteArray> utf8Arguments(const QStringList& arguments);

// The root state and the window that shows it, loaded and started but not yet shown.
struct OpenedWindow {
    OpenedWindow(std::unique_ptr<VarnCloud> cloud, std::unique_ptr<AccountController> account,
                 std::unique_ptr<KelpAppState> app, std::unique_ptr<HostWindow> window);
    OpenedWindow(OpenedWindow&&) noexcept;
    ~OpenedWindow();

    // Destroyed in reverse: the window first, the backend client and sync last.
    std::unique_ptr<VarnCloud> cloud;
    std::unique_ptr<AccountController> account;
    std::unique_ptr<KelpAppState> app;
    std::unique_ptr<HostWindow> window;
};

// Everything run does before the window is shown; none, with the failure message on `errors`,
// when the scene cannot be created. The start benchmark watches the window it returns.
std::optional<OpenedWindow> openWindow(const QStringList& arguments, const QUrl& scene, std::ostream& errors);

// What main does once the QGuiApplication exists: hands the arguments to the application,
// opens the window on `scene` and runs the event loop. Returns the process exit code: 1, with
// the failure message on `errors`, when the scene cannot be created; else the loop's result.
int run(const QStringList& arguments, const QUrl& scene, std::ostream& errors);

} // namespace varn::host
