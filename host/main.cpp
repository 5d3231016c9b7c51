#include "host_window.h"
#include "ui/bundled_fonts.h"
#include "ui/scene.h"

#include <QGuiApplication>

#include <iostream>

#ifdef Q_OS_WIN
#include "windows_platform.h"
#endif

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    varn::host::windows::attachConsole();
    // Before Qt starts, so the GUI thread is a single-threaded apartment from the first call.
    const varn::host::windows::ComApartment apartment;
#endif
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Varn"));
    // Before the scene loads, so its first frame is already drawn in the bundled fonts.
    varn::registerBundledFonts();
    return varn::host::run(QCoreApplication::arguments(), varn::ui::mainSceneUrl(), std::cerr);
}
