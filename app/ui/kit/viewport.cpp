/*
 * Width arithmetic for the responsive layout, plus a scroll helper that brings a rectangle into
 * view; nothing here keeps state. The effective viewport width feeds both the page-header width
 * and the content width. Both subtract the same sidebar-and-padding total, but only at or above
 * the mobile breakpoint.
 */
#include "ui/kit/viewport.h"

#include <algorithm>
#include <cmath>

namespace varn {

namespace {
constexpr double mobileBreakpoint = 700;
constexpr double sidebarAndPadding = 224 + 64;
} // namespace

double v3EffectiveViewportWidth(double logicalWidth, double pixelRatio, double physicalWidth)
{
    // Example: logical 1600, ratio 2, physical 1600; 1600 is within 1.1 × 1600 = 1760, so the
    // result is 800.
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

bool isNarrowPageHeader(double availableWidth) { return availableWidth < 720; }

double v3ContentWidth(double effectiveViewportWidth)
{
    if (effectiveViewportWidth < mobileBreakpoint)
        return effectiveViewportWidth;
    // At 1000 this gives 1000 − 288 − 1 = 711; at 710 it gives 421.
    return std::max(effectiveViewportWidth - sidebarAndPadding - 1, 1.0);
}

bool isMobileWidth(double logicalWidth) { return logicalWidth < mobileBreakpoint; }

namespace {

// One axis: the start of the view over [start, end) of the target.
double revealAxis(double offset, double view, double start, double end, double content, double margin)
{
    // The start is checked first, so a target larger than the view is aligned at its start.
    // Example: offset 0, view 100, target 150 to 180, margin 10, content 500 gives 190 − 100 = 90.
    if (start - margin < offset)
        offset = start - margin;
    else if (end + margin > offset + view)
        offset = end + margin - view;
    return std::clamp(offset, 0.0, std::max(content - view, 0.0));
}

} // namespace

QPointF revealOffset(QPointF offset, QSizeF view, QRectF target, QSizeF content, double margin)
{
    return {revealAxis(offset.x(), view.width(), target.left(), target.right(), content.width(), margin),
            revealAxis(offset.y(), view.height(), target.top(), target.bottom(), content.height(), margin)};
}

} // namespace varn
