#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace varn {

// The usable logical width of the viewport: on a high-density display whose
// view reports a physical width that is not really scaled up (not more than
// 1.1 × the logical width), the logical width is divided by the pixel ratio.
double v3EffectiveViewportWidth(double logicalWidth, double pixelRatio, double physicalWidth);

// The width a page header measures itself against: the effective viewport
// less the sidebar and page padding on desktop widths, at least 1, and never
// more than the layout offers (pass infinity when it sets no bound).
double pageHeaderAvailableWidth(double effectiveViewportWidth, double layoutWidth);
// A header below 720 stacks its actions under the title.
bool isNarrowPageHeader(double availableWidth);

// The width left for a desktop page: the viewport itself below 700, else less
// the normal sidebar, the page padding and the divider; at least 1.
double v3ContentWidth(double effectiveViewportWidth);

// The logical screen width below which the workspace uses its mobile layout.
bool isMobileWidth(double logicalWidth);

// The scroll offset (contentX, contentY) that shows `target`, `margin` clear of
// the edges, moving as little as it can and staying within the content.
QPointF revealOffset(QPointF offset, QSizeF view, QRectF target, QSizeF content, double margin);

} // namespace varn
