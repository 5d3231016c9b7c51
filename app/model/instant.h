#pragma once

#include <QDate>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varn {

// The calendar fields of an instant, read in the instant's own zone.
struct CivilTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0; // 0..999999 within the second
};

// A point in time with microsecond precision, held either in local time or
// in UTC. Local instants are written as local wall-clock text without a zone,
// UTC ones with a trailing Z; equality compares both the moment and the zone.
class Instant {
public:
    Instant() = default;

    static Instant fromMicrosSinceEpoch(std::int64_t micros, bool utc = false);
    // The given wall-clock time in the local zone (or UTC); a time that falls
    // into a daylight-saving gap moves forward as the platform resolves it.
    static Instant local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int microsecond = 0);
    static Instant utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int microsecond = 0);
    // Local midnight of a calendar day.
    static Instant localDay(QDate day);

    std::int64_t microsSinceEpoch() const { return micros_; }
    bool isUtc() const { return utc_; }
    Instant toUtc() const { return fromMicrosSinceEpoch(micros_, true); }
    Instant toLocal() const { return fromMicrosSinceEpoch(micros_, false); }

    CivilTime civil() const;
    QDate date() const;
    // Monday = 1 … Sunday = 7.
    int weekday() const { return date().dayOfWeek(); }

    // ISO-8601: milliseconds always, microseconds when not zero, Z for UTC.
    QString toIso8601() const;
    std::string toIso8601Utf8() const;

    // A standard ISO-8601 date or date-time: "YYYY-MM-DD", optionally
    // followed by "T" or a space and "HH:MM[:SS[.fraction]]" (colons optional),
    // optionally followed by "Z" or an offset "±HH[:MM]", which give a UTC
    // instant. Out-of-range fields are rejected.
    static std::optional<Instant> parseIso8601(std::string_view text);

    friend bool operator==(const Instant&, const Instant&) = default;
    // Orders by the moment; instants of one moment in both zones order local first.
    friend std::strong_ordering operator<=>(const Instant& a, const Instant& b)
    {
        if (auto byMoment = a.micros_ <=> b.micros_; byMoment != 0)
            return byMoment;
        return a.utc_ <=> b.utc_;
    }

    bool isBefore(const Instant& other) const { return micros_ < other.micros_; }
    bool isAfter(const Instant& other) const { return micros_ > other.micros_; }

private:
    static std::optional<Instant> parseIso8601(std::string_view text, int yearDigits);
    Instant(std::int64_t micros, bool utc) : micros_(micros), utc_(utc) {}

    std::int64_t micros_ = 0;
    bool utc_ = false;
};

} // namespace varn
