#include "viewport.h"

#include <algorithm>
#include <cmath>

namespace varn {

namespace {
constexpr double mobileBreakpoint = 700;
constexpr double sidebarAndPadding = 224 + 64;
} // namespace

double v3EffectiveViewportWidth(double logicalWidth, double pixelRatio, double physicalWidth)
{
    if (pixelRatio > 1.25 && physicalWidth > 0 && physicalWidth <= 1.1 * logicalWidth)
        return logicalWidth / pixelRatio;
    return logicalWidth;
}

double pageHeaderAvailableWidth(double effectiveViewportWidth, double layoutWidth)
{
    double available = effectiveViewportWidth;
    if (available >= mobileBreakpoint)
        available -= sidebarAndPadding;
    available = std::max(available, 1.0);
    if (std::isfinite(layoutWidth))
        available = std::min(available, layoutWidth);
    return available;
}

bool isNarrowPageHeader(double availableWidth)
{
    return availableWidth < 720;
}

double v3ContentWidth(double effectiveViewportWidth)
{
    if (effectiveViewportWidth < mobileBreakpoint)
        return effectiveViewportWidth;
    return std::max(effectiveViewportWidth - sidebarAndPadding - 1, 1.0);
}

bool isMobileWidth(double logicalWidth)
{
    return logicalWidth < mobileBreakpoint;
}

} // namespace varn
