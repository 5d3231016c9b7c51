#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <ctime>

int main(int argc, char* argv[])
{
    // A fixed zone before anything reads the clock; tests that need another zone set it themselves.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Whatever a test opens in the application-support directory lands in a
    // throwaway folder, never in the user's own notebook.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
