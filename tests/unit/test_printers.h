/*
 * Gives GoogleTest PrintTo overloads for Qt strings and dates and for the program's instant, note,
 * step and app-data types, so a failed comparison prints readable text. The varn overloads sit in
 * that namespace so argument-dependent lookup finds them.
 */
#pragma once

// Readable failure messages for the types the tests compare.
#include "model/app_models.h"
#include "model/instant.h"

#include <QDate>
#include <QString>

#include <ostream>

// Quotes the text so leading and trailing spaces show in a failure.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QDate& date, std::ostream* out) { *out << date.toString(Qt::ISODate).toStdString(); }

namespace varn {
inline void PrintTo(const Instant& instant, std::ostream* out) { *out << instant.toIso8601Utf8(); }
inline void PrintTo(const StickyNote& note, std::ostream* out) { *out << note.toJsonText(); }
inline void PrintTo(const TaskStep& step, std::ostream* out) { *out << step.toJsonText(); }
inline void PrintTo(const AppData& data, std::ostream* out) { *out << data.toJsonText(); }
} // namespace varn
