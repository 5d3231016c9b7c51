#pragma once

#include "ui/kit/page.h"

#include <QString>

#include <array>
#include <cstdint>

namespace varn {

// The navigation's destinations are the workspace's pages.
using VarnV3NavKind = Page;

QString navLabel(VarnV3NavKind kind);
std::uint32_t navAccent(VarnV3NavKind kind);
// The kind whose label is exactly `label`; anything else (also "Settings") is settings.
VarnV3NavKind v3NavKindForLabel(const QString& label);

} // namespace varn
