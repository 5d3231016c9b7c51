/*
 * Forwards QML's calls to the navigation, viewport and key rules. Every page-indexed call is
 * clamped into range first. It also holds the sidebar entry sizes and the alpha levels of the
 * navigation icon colours.
 */
#include "ui/kit/design_kit.h"

#include "ui/kit/keyboard_nudge.h"
#include "ui/kit/nav_kind.h"
#include "ui/kit/viewport.h"

#include <algorithm>
#include <limits>

namespace varn {

namespace {

// An out-of-range index lands on the nearest page: -3 gives the first and pageCount+5 gives the
// last, so QML never reads past the navigation kinds.
VarnV3NavKind kindAt(int index) { return static_cast<VarnV3NavKind>(std::clamp(index, 0, pageCount - 1)); }

QColor accentWithAlpha(int index, int alpha)
{
    QColor color = QColor::fromRgba(navAccent(kindAt(index)));
    color.setAlpha(alpha);
    return color;
}

} // namespace

QVariantList DesignKit::destinations()
{
    QVariantList pages;
    for (int index = 0; index < pageCount; ++index)
        pages.append(index);
    return pages;
}

QString DesignKit::navLabel(int index) { return varn::navLabel(kindAt(index)); }

QColor DesignKit::navAccent(int index) { return QColor::fromRgba(varn::navAccent(kindAt(index))); }

int DesignKit::navKindForLabel(const QString& label) { return static_cast<int>(v3NavKindForLabel(label)); }

double DesignKit::effectiveViewportWidth(double logicalWidth, double pixelRatio, double physicalWidth)
{
    return v3EffectiveViewportWidth(logicalWidth, pixelRatio, physicalWidth);
}

double DesignKit::headerAvailableWidth(double effectiveWidth, double layoutWidth)
{
    // A negative layout width is passed on as infinity, meaning the layout sets no bound.
    return pageHeaderAvailableWidth(effectiveWidth,
                                    layoutWidth < 0 ? std::numeric_limits<double>::infinity() : layoutWidth);
}

bool DesignKit::isNarrowHeader(double availableWidth) { return isNarrowPageHeader(availableWidth); }

bool DesignKit::isMobile(double logicalWidth) { return isMobileWidth(logicalWidth); }

double DesignKit::contentWidth(double effectiveWidth) { return v3ContentWidth(effectiveWidth); }

QPointF DesignKit::revealOffset(QPointF offset, QSizeF view, QRectF target, QSizeF content, double margin)
{
    return varn::revealOffset(offset, view, target, content, margin);
}

bool DesignKit::isSubmitKey(int key, int modifiers) { return varn::isSubmitKey(key, modifiers); }

NavItemMetrics DesignKit::navItemMetrics(bool compact)
{
    // Compact entries shrink every measure, for example the icon from 24 to 20 and the label from
    // 13 to 11.
    if (compact)
        return {.gap = 3, .paddingH = 6, .paddingV = 5, .iconDiameter = 20, .labelSize = 11};
    return {.gap = 6, .paddingH = 10, .paddingV = 8, .iconDiameter = 24, .labelSize = 13};
}

QColor DesignKit::navIconFill(int index, bool dark, bool selected)
{
    // A selected icon is filled more opaquely than the others: 105 against 70 out of 255 in dark
    // mode, and 48 against 32 in light mode.
    if (selected)
        return accentWithAlpha(index, dark ? 105 : 48);
    return accentWithAlpha(index, dark ? 70 : 32);
}

QColor DesignKit::navIconBorder(int index, bool dark, bool selected)
{
    if (!selected)
        return Qt::transparent;
    return accentWithAlpha(index, dark ? 210 : 175);
}

// In dark mode glyphs are white on the tinted fill; in light mode they take the page's full opaque
// accent.
QColor DesignKit::navGlyphColor(int index, bool dark) { return dark ? QColor(Qt::white) : navAccent(index); }

} // namespace varn
