#pragma once

#include "ui/kit/page.h"

#include <QString>

#include <optional>
#include <span>

namespace varn {

// The header a page shows on wide and on narrow windows; empty for pages
// that draw their own (Today, and the touch board on narrow windows).
QString pageTitle(Page page, bool mobile);
QString pageSubtitle(Page page, bool mobile);

// A destination of the bottom bar; without a page it opens the "More" sheet.
struct MobileDestination {
    const char* key;
    const char* label;
    const char* icon;
    std::optional<Page> page;
};

std::span<const MobileDestination> mobileDestinations();
// The page the bar's position opens; none for More and for positions off the bar.
std::optional<Page> pageAtMobilePosition(int position);
// The highlighted position for a page: its own, or More's when it has none.
int mobilePositionOf(Page page);

// An entry of the "More" sheet: a page that has no place on the bottom bar.
struct MoreSheetEntry {
    Page page;
    const char* icon;
};

std::span<const MoreSheetEntry> moreSheetEntries();

} // namespace varn
