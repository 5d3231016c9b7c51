/*
 * Looks up each page's label and accent color in one table indexed by the page enum's value. It
 * also maps a label back to its page, with Settings as the fallback.
 */
#include "ui/kit/nav_kind.h"

namespace varn {

namespace {

struct NavEntry {
    const char* label;
    std::uint32_t accent;
};

constexpr std::uint32_t terracotta = 0xFFC65A33;
constexpr std::uint32_t honey = 0xFFE8B07A;
constexpr std::uint32_t sage = 0xFF6B7F6A;
constexpr std::uint32_t brick = 0xFFA44724;
constexpr std::uint32_t cocoa = 0xFF736154;

// The cast in navLabel and navAccent uses the enum value as the index, so this order must follow
// the enum's order.
constexpr std::array<NavEntry, pageCount> entries{{
    {"Today", terracotta},
    {"Stickyboard", terracotta},
    {"Journal", honey},
    {"Brain Dump", sage},
    {"Insights", brick},
    {"Archive", cocoa},
    {"Collections", honey},
    {"Notes", sage},
    {"Settings", cocoa},
}};

} // namespace

// std::array::at throws std::out_of_range for a value outside the table.
QString navLabel(VarnV3NavKind kind) { return QString::fromLatin1(entries.at(static_cast<std::size_t>(kind)).label); }

std::uint32_t navAccent(VarnV3NavKind kind) { return entries.at(static_cast<std::size_t>(kind)).accent; }

VarnV3NavKind v3NavKindForLabel(const QString& label)
{
    // Settings is the fallback, so only the eight others are compared.
    for (int index = 0; index < pageCount - 1; ++index) {
        if (label == QLatin1String(entries.at(static_cast<std::size_t>(index)).label))
            return static_cast<VarnV3NavKind>(index);
    }
    return VarnV3NavKind::Settings;
}

} // namespace varn
