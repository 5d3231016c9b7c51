#pragma once

// Readable failure messages for the types the tests compare.
#include "instant.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace varn {
inline void PrintTo(const Instant& instant, std::ostream* out) { *out << instant.toIso8601Utf8(); }
} // namespace varn
