/*
 * Turns dates into the journal's text forms: the YYYY-MM-DD day key, its strict inverse, and
 * English month, short-date and weekday labels. dateFromDayKey checks the shape, parses the three
 * fields, then rebuilds the key with dayKey and compares, so it accepts only text that dayKey
 * itself would produce. The Instant overloads take the instant's date and pass it to the QDate
 * forms.
 */
#include "ui/journal/journal_days.h"

#include <array>

namespace varn {
namespace {

// Writes `value` in at least `width` digits; the key is built for every entry
// of a snapshot, so no formatting machinery.
void appendPadded(QString& out, int value, int width)
{
    // Zeros go in front only up to `width`; a longer number is kept whole, so width 4 turns 7 into
    // "0007" and leaves 12345 as "12345".
    const QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i)
        out.append(QLatin1Char('0'));
    out.append(digits);
}

} // namespace

QString dayKey(QDate date)
{
    QString key;
    // Ten characters is a key with a four-digit year; a longer year just grows the string.
    key.reserve(10);
    appendPadded(key, date.year(), 4);
    key.append(QLatin1Char('-'));
    appendPadded(key, date.month(), 2);
    key.append(QLatin1Char('-'));
    appendPadded(key, date.day(), 2);
    return key;
}

QString dayKey(const Instant& instant) { return dayKey(instant.date()); }

std::optional<QDate> dateFromDayKey(const QString& key)
{
    // Only the exact shape passes on to parsing: ten characters with dashes at positions 4 and 7.
    if (key.size() != 10 || key.at(4) != QLatin1Char('-') || key.at(7) != QLatin1Char('-'))
        return std::nullopt;
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    const int year = key.first(4).toInt(&yearOk);
    const int month = key.sliced(5, 2).toInt(&monthOk);
    const int day = key.sliced(8, 2).toInt(&dayOk);
    // isValid rejects numbers that parse but name no day, such as month 13 or "2023-02-29".
    if (!yearOk || !monthOk || !dayOk || !QDate::isValid(year, month, day))
        return std::nullopt;
    // "+202-03-05" has the right shape and parses to year 202, but it rebuilds as "0202-03-05", so
    // the comparison below rejects it.
    const QDate date(year, month, day);
    // Signs and spaces that toInt accepts are not part of a key.
    if (dayKey(date) != key)
        return std::nullopt;
    return date;
}

QString monthName(int month)
{
    static const std::array<const char*, 12> names = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
    // Months outside 1..12 give an empty string instead of indexing past the table; 12 maps to
    // index 11.
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(names.at(static_cast<std::size_t>(month - 1)));
}

QString shortDate(QDate date)
{
    // The day is not padded, so the 5th prints as "5".
    return QString::number(date.day()) + QLatin1Char(' ') + monthName(date.month()) + QLatin1Char(' ')
           + QString::number(date.year());
}

QString shortDate(const Instant& instant) { return shortDate(instant.date()); }

QString monthLabel(const Instant& month)
{
    const QDate date = month.date();
    return monthName(date.month()) + QLatin1Char(' ') + QString::number(date.year());
}

QStringList weekdayLabels()
{
    return {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
            QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
}

} // namespace varn
