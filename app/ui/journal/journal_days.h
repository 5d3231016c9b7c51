#pragma once

#include "model/instant.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// How the journal names its days. The day key is what identifies an entry's
// day everywhere: drafts, the folder of the day's photos and the element keys
// of the calendar's days; the calendar, the history and the page share it.
namespace varn {

// YYYY-MM-DD of the calendar date (the year padded to four digits).
QString dayKey(QDate date);
// The key of the instant's calendar day, read in its own zone as dateOnly does.
QString dayKey(const Instant& instant);
// The date a day key names; none when the text is not one.
std::optional<QDate> dateFromDayKey(const QString& key);

// "January" … "December" for 1 … 12.
QString monthName(int month);
// Day of month without a leading zero, the month name and the year: "5 March 2026".
QString shortDate(QDate date);
QString shortDate(const Instant& instant);
// The month name and the year: "March 2026".
QString monthLabel(const Instant& month);
// "Sun" … "Sat": the calendar's columns, in the month grid's order.
QStringList weekdayLabels();

} // namespace varn
