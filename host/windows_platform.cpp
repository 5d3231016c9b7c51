#include "windows_platform.h"

#ifdef Q_OS_WIN

#include <QCoreApplication>
#include <QWindow>

#include <dwmapi.h>
#include <objbase.h>
#include <windows.h>

#include <cstdio>

namespace varn::host::windows {
namespace {

constexpr int kApplicationIconId = 101;     // the icon in varn.rc
constexpr DWORD kUseImmersiveDarkMode = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE, missing from older SDKs

// The CRT gives an unconnected stream a negative descriptor (-2 in a GUI program).
bool unconnected(FILE* stream) { return _fileno(stream) < 0; }

} // namespace

void attachConsole()
{
    // Streams the parent already redirected (to a file or a pipe) stay where they are.
    const bool reopenOut = unconnected(stdout);
    const bool reopenErr = unconnected(stderr);
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!::IsDebuggerPresent() || !::AllocConsole())
            return;
    }
    FILE* unused = nullptr;
    if (reopenOut)
        freopen_s(&unused, "CONOUT$", "w", stdout);
    if (reopenErr)
        freopen_s(&unused, "CONOUT$", "w", stderr);
}

ComApartment::ComApartment()
{
    // S_FALSE means the thread already was in this apartment; it still needs its matching uninitialise.
    const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    initialized_ = SUCCEEDED(result);
}

ComApartment::~ComApartment()
{
    if (initialized_)
        ::CoUninitialize();
}

void allowForegroundHandOver() { ::AllowSetForegroundWindow(ASFW_ANY); }

void applyApplicationIcon(QWindow& window)
{
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const auto load = [instance](int metricX, int metricY) {
        return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(kApplicationIconId), IMAGE_ICON,
                                               ::GetSystemMetrics(metricX), ::GetSystemMetrics(metricY), LR_SHARED));
    };
    if (const HICON bigIcon = load(SM_CXICON, SM_CYICON))
        ::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    if (const HICON smallIcon = load(SM_CXSMICON, SM_CYSMICON))
        ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

FollowSystemTheme::FollowSystemTheme(QWindow& window) : window_(window)
{
    apply();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FollowSystemTheme::~FollowSystemTheme() { QCoreApplication::instance()->removeNativeEventFilter(this); }

bool FollowSystemTheme::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const auto* msg = static_cast<const MSG*>(message);
    if (msg->hwnd == reinterpret_cast<HWND>(window_.winId())
        && (msg->message == WM_SETTINGCHANGE || msg->message == WM_DWMCOLORIZATIONCOLORCHANGED))
        apply();
    return false; // Qt still handles the message as usual
}

void FollowSystemTheme::apply()
{
    DWORD light = 1;
    DWORD size = sizeof(light);
    const LSTATUS status =
        ::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                       L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (status != ERROR_SUCCESS)
        return; // no theme setting (older Windows): leave the title bar as the system draws it
    const BOOL dark = light == 0 ? TRUE : FALSE;
    ::DwmSetWindowAttribute(reinterpret_cast<HWND>(window_.winId()), kUseImmersiveDarkMode, &dark, sizeof(dark));
}

} // namespace varn::host::windows

#endif // Q_OS_WIN
