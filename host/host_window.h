#pragma once

#include <QByteArray>
#include <QList>
#include <QQuickView>
#include <QStringList>
#include <QUrl>

#include <chrono>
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
inline constexpr char kAlreadyRunningMessage[] =
    "Varn is already running with this notebook; its window was brought to the front.";
inline constexpr char kRunningCopySilentMessage[] =
    "Varn is already running with this notebook, but it did not answer; this start ends.";
// How long a later start waits for the running copy to answer.
inline constexpr std::chrono::milliseconds kRunningCopyAnswerTimeout{5000};

// The application window: hosts the root QML scene and shows it once it has something to show.
class HostWindow : public QQuickView {
    Q_OBJECT

public:
    explicit HostWindow(QWindow* parent = nullptr);

    // Creates the root item from `scene`; false when the scene has errors or no root item.
    bool load(const QUrl& scene);

    // Shows the window; it becomes opaque with its first rendered frame.
    void present();

    // Brings the shown window back from the task bar and in front of the others, as when a later
    // start of Varn asks to see it.
    void bringToFront();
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

// What main does once the QGuiApplication exists: claims the notebook's folder, hands the
// arguments to the application, opens the window on `scene` and runs the event loop. Returns the
// process exit code: 1, with the failure message on `errors`, when the scene cannot be created;
// else the loop's result. When a running copy of Varn holds the folder, opens nothing: asks that
// copy to show its window and returns 0 once it did (1 when it did not answer), saying so on
// `errors`.
int run(const QStringList& arguments, const QUrl& scene, std::ostream& errors);

} // namespace varn::host
