#include <gtest/gtest.h>

#include <QCoreApplication>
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
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

    testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
