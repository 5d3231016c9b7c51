#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QAbstractNativeEventFilter>

class QWindow;

namespace varn::host::windows {

// A GUI-subsystem program starts without a console: attach to the one it was started from (or
// open one under a debugger) so that standard output and errors are visible.
void attachConsole();

// Keeps this thread in a single-threaded COM apartment for as long as the object lives, as the
// file dialogs and the shell need.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialized_ = false;
};

// Lets any process, namely the running copy that this start asks to show its window, take the
// foreground: Windows gives it only to the process the user last started.
void allowForegroundHandOver();

// Gives the window the icon of the executable's resources.
void applyApplicationIcon(QWindow& window);

// Keeps the window's title bar dark or light as the system's app theme is, for as long as the
// object lives.
class FollowSystemTheme : public QAbstractNativeEventFilter {
public:
    explicit FollowSystemTheme(QWindow& window);
    ~FollowSystemTheme() override;
    FollowSystemTheme(const FollowSystemTheme&) = delete;
    FollowSystemTheme& operator=(const FollowSystemTheme&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void apply();

    QWindow& window_;
};

} // namespace varn::host::windows

#endif // Q_OS_WIN
