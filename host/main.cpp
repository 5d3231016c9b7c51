#include "host_window.h"
#include "scene.h"

#include <QGuiApplication>

#include <iostream>

#ifdef Q_OS_WIN
#include "windows_platform.h"
#endif

int main(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    varn::host::windows::attachConsole();
#endif
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Varn"));
    return varn::host::run(QCoreApplication::arguments(), varn::ui::mainSceneUrl(), std::cerr);
}
