#include "ui/bundled_fonts.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <ctime>

int main(int argc, char* argv[])
{
    // A fixed zone before anything reads the clock.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // Nothing of a developer's own set-up may steer the client under test.
    for (const char* variable : {"VARN_SUPABASE_URL", "VARN_SUPABASE_ANON_KEY", "VARN_PASSWORD_RESET_REDIRECT"})
        qunsetenv(variable);
    // The account scenes draw the real window, headless unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    varn::registerBundledFonts();
    return RUN_ALL_TESTS();
}
