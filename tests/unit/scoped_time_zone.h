#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace varn::test {

// Runs the enclosed code in another local time zone, restoring the previous one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : previous_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        qputenv("TZ", previous_);
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    QByteArray previous_;
};

} // namespace varn::test
