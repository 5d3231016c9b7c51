#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>

#include <ctime>

int main(int argc, char* argv[])
{
    // A fixed zone before anything reads the clock; tests that need another zone set it themselves.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
