#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace varn {

// The nine destinations of the workspace; the order is the page index.
enum class VarnV3NavKind { today, stickyboard, journal, brainDump, insights, archive, collections, notes, settings };

inline constexpr int navKindCount = 9;

QString navLabel(VarnV3NavKind kind);
std::uint32_t navAccent(VarnV3NavKind kind);
// The kind whose label is exactly `label`; anything else (also "Settings") is settings.
VarnV3NavKind v3NavKindForLabel(const QString& label);

} // namespace varn
