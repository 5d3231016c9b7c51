#include "model/instant.h"

#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cctype>

namespace varn {
namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t secondsPerDay = 86'400;
constexpr qint64 julianDayOfUnixEpoch = 2'440'588;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

std::int64_t utcSeconds(QDate day, int hour, int minute, int second)
{
    return (day.toJulianDay() - julianDayOfUnixEpoch) * secondsPerDay + hour * 3600 + minute * 60 + second;
}

// The local zone as a QTimeZone, kept per thread and renewed when TZ changes:
// converting through it reads the zone's rules once, where Qt's local time
// asks the C library, which looks at /etc/localtime again on every call.
// None when the platform's zone has no QTimeZone form.
const std::optional<QTimeZone>& localZone()
{
    thread_local std::optional<QTimeZone> zone;
    thread_local QByteArray zoneVariable;
    thread_local bool known = false;
    const QByteArray variable = qgetenv("TZ");
    if (!known || variable != zoneVariable) {
        const QTimeZone system = QTimeZone::systemTimeZone();
        zone = system.isValid() ? std::optional<QTimeZone>(system) : std::nullopt;
        zoneVariable = variable;
        known = true;
    }
    return zone;
}

QDateTime localDateTime(std::int64_t seconds)
{
    const auto& zone = localZone();
    return zone ? QDateTime::fromSecsSinceEpoch(seconds, *zone) : QDateTime::fromSecsSinceEpoch(seconds);
}

int offsetAt(std::int64_t seconds) { return localDateTime(seconds).offsetFromUtc(); }

// Where zone files stop listing changes (the end of 32-bit time, 2038-01-19)
// and rules take over. In the year after it Qt 6.4 turns some wall-clock
// times into moments that it reads back as other wall-clock times (in
// Santiago, midnight of 4 April 2038 as 23:00 the day before).
constexpr std::int64_t listedChangesEnd = 2'147'483'647;

std::int64_t localSeconds(QDate day, int hour, int minute, int second)
{
    const std::int64_t asUtc = utcSeconds(day, hour, minute, second);
    // Whether the moment reads back as the wall-clock time asked for.
    const auto readsBack = [asUtc](std::int64_t seconds) { return seconds + offsetAt(seconds) == asUtc; };
    const auto& zone = localZone();
    const QDateTime local =
        zone ? QDateTime(day, QTime(hour, minute, second), *zone) : QDateTime(day, QTime(hour, minute, second));
    // Before the end of the listed changes Qt's answer is read back the same,
    // and checking it would cost a second conversion on every instant read.
    if (local.isValid() && (asUtc < listedChangesEnd - secondsPerDay || readsBack(local.toSecsSinceEpoch())))
        return local.toSecsSinceEpoch();
    // Qt found no such time, or one that reads back as another: try the
    // offsets in force a day before and after, the earlier moment first.
    const int offsetBefore = offsetAt(asUtc - secondsPerDay);
    const int offsetAfter = offsetAt(asUtc + secondsPerDay);
    const std::int64_t earlier = asUtc - std::max(offsetBefore, offsetAfter);
    const std::int64_t later = asUtc - std::min(offsetBefore, offsetAfter);
    if (readsBack(earlier))
        return earlier;
    if (readsBack(later))
        return later;
    // A wall-clock time skipped by a daylight-saving change: read it with the
    // offset in force before the change, which lands just after the gap.
    return asUtc - offsetBefore;
}

void appendDigits(std::string& out, long long value, int width)
{
    char buffer[24];
    int length = 0;
    do {
        buffer[length++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = length; i < width; ++i)
        out.push_back('0');
    while (length > 0)
        out.push_back(buffer[--length]);
}

// A small cursor over the text for the hand-written ISO-8601 grammar.
struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[pos]; }
    bool accept(char c)
    {
        if (peek() != c)
            return false;
        ++pos;
        return true;
    }
    bool isDigit() const { return !atEnd() && std::isdigit(static_cast<unsigned char>(text[pos])); }
    // Exactly `count` digits.
    std::optional<int> digits(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!isDigit())
                return std::nullopt;
            value = value * 10 + (text[pos++] - '0');
        }
        return value;
    }
};

std::optional<int> readYear(Reader& in, int maxDigits)
{
    bool negative = false;
    if (in.accept('-'))
        negative = true;
    else
        in.accept('+');
    int value = 0;
    int count = 0;
    while (in.isDigit() && count < maxDigits) {
        value = value * 10 + (in.text[in.pos++] - '0');
        ++count;
    }
    if (count < 4)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

Instant Instant::fromMicrosSinceEpoch(std::int64_t micros, bool utc) { return Instant(micros, utc); }

Instant Instant::local(int year, int month, int day, int hour, int minute, int second, int microsecond)
{
    return Instant(localSeconds(QDate(year, month, day), hour, minute, second) * microsPerSecond + microsecond, false);
}

Instant Instant::utc(int year, int month, int day, int hour, int minute, int second, int microsecond)
{
    return Instant(utcSeconds(QDate(year, month, day), hour, minute, second) * microsPerSecond + microsecond, true);
}

Instant Instant::localDay(QDate day) { return Instant(localSeconds(day, 0, 0, 0) * microsPerSecond, false); }

CivilTime Instant::civil() const
{
    const std::int64_t seconds = floorDiv(micros_, microsPerSecond);
    CivilTime out;
    out.microsecond = int(floorMod(micros_, microsPerSecond));
    QDate day;
    std::int64_t secondOfDay = 0;
    if (utc_) {
        day = QDate::fromJulianDay(julianDayOfUnixEpoch + floorDiv(seconds, secondsPerDay));
        secondOfDay = floorMod(seconds, secondsPerDay);
    } else {
        const QDateTime local = localDateTime(seconds);
        day = local.date();
        const QTime time = local.time();
        secondOfDay = time.hour() * 3600 + time.minute() * 60 + time.second();
    }
    out.year = day.year();
    out.month = day.month();
    out.day = day.day();
    out.hour = int(secondOfDay / 3600);
    out.minute = int(secondOfDay / 60 % 60);
    out.second = int(secondOfDay % 60);
    return out;
}

QDate Instant::date() const
{
    const CivilTime c = civil();
    return QDate(c.year, c.month, c.day);
}

std::string Instant::toIso8601Utf8() const
{
    const CivilTime c = civil();
    std::string out;
    out.reserve(32);
    if (c.year >= 0 && c.year <= 9999) {
        appendDigits(out, c.year, 4);
    } else {
        out.push_back(c.year < 0 ? '-' : '+');
        appendDigits(out, c.year < 0 ? -static_cast<long long>(c.year) : c.year, 6);
    }
    out.push_back('-');
    appendDigits(out, c.month, 2);
    out.push_back('-');
    appendDigits(out, c.day, 2);
    out.push_back('T');
    appendDigits(out, c.hour, 2);
    out.push_back(':');
    appendDigits(out, c.minute, 2);
    out.push_back(':');
    appendDigits(out, c.second, 2);
    out.push_back('.');
    appendDigits(out, c.microsecond / 1000, 3);
    if (c.microsecond % 1000 != 0)
        appendDigits(out, c.microsecond % 1000, 3);
    if (utc_)
        out.push_back('Z');
    return out;
}

QString Instant::toIso8601() const { return QString::fromLatin1(toIso8601Utf8()); }

std::optional<Instant> Instant::parseIso8601(std::string_view text)
{
    // The year takes four to six digits; in the compact form (20260301) only
    // a shorter year leaves digits for the month and day, so try longest first.
    for (int yearDigits = 6; yearDigits >= 4; --yearDigits)
        if (auto parsed = parseIso8601(text, yearDigits))
            return parsed;
    return std::nullopt;
}

std::optional<Instant> Instant::parseIso8601(std::string_view text, int yearDigits)
{
    Reader in{text};
    const auto year = readYear(in, yearDigits);
    if (!year)
        return std::nullopt;
    in.accept('-');
    const auto month = in.digits(2);
    if (!month)
        return std::nullopt;
    in.accept('-');
    const auto day = in.digits(2);
    if (!day || *month < 1 || *month > 12 || !QDate::isValid(*year, *month, *day))
        return std::nullopt;

    int hour = 0, minute = 0, second = 0, microsecond = 0;
    bool utc = false;
    int offsetMinutes = 0;
    if (in.accept('T') || in.accept(' ')) {
        const auto h = in.digits(2);
        if (!h)
            return std::nullopt;
        hour = *h;
        const std::size_t beforeMinute = in.pos;
        in.accept(':');
        if (auto m = in.digits(2)) {
            minute = *m;
            const std::size_t beforeSecond = in.pos;
            in.accept(':');
            if (auto s = in.digits(2)) {
                second = *s;
                if (in.accept('.') || in.accept(',')) {
                    if (!in.isDigit())
                        return std::nullopt;
                    int scale = 100'000;
                    while (in.isDigit()) {
                        microsecond += (in.text[in.pos++] - '0') * scale;
                        scale /= 10; // digits past the microsecond are dropped
                    }
                }
            } else {
                in.pos = beforeSecond;
            }
        } else {
            in.pos = beforeMinute;
        }
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;

        in.accept(' ');
        if (in.accept('Z') || in.accept('z')) {
            utc = true;
        } else if (in.peek() == '+' || in.peek() == '-') {
            const int sign = in.peek() == '-' ? -1 : 1;
            ++in.pos;
            const auto offsetHours = in.digits(2);
            if (!offsetHours)
                return std::nullopt;
            int offsetMins = 0;
            const bool colon = in.accept(':');
            if (auto m = in.digits(2))
                offsetMins = *m;
            else if (colon)
                return std::nullopt;
            if (*offsetHours > 23 || offsetMins > 59)
                return std::nullopt;
            utc = true;
            offsetMinutes = sign * (*offsetHours * 60 + offsetMins);
        }
    }
    if (!in.atEnd())
        return std::nullopt;

    const QDate date(*year, *month, *day);
    if (utc) {
        const std::int64_t seconds = utcSeconds(date, hour, minute, second) - offsetMinutes * 60;
        return Instant(seconds * microsPerSecond + microsecond, true);
    }
    return Instant(localSeconds(date, hour, minute, second) * microsPerSecond + microsecond, false);
}

} // namespace varn
