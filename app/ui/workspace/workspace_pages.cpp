/*
 * Holds the fixed navigation tables, the page headers by index, the five bottom-bar slots and the
 * five More-sheet entries, and answers lookups into them. Header lookups go through pageIndex and
 * a bounds-checked at, bottom-bar positions are indexes into its table, and any page without a
 * slot maps to the More slot.
 */
#include "ui/workspace/workspace_pages.h"

#include <algorithm>
#include <array>

namespace varn {

namespace {

struct PageHeaderText {
    const char* title;
    const char* subtitle;
    // An empty mobile pair, as for the board, gives empty strings on mobile while the desktop pair
    // still applies.
    const char* mobileTitle;
    const char* mobileSubtitle;
};

// By page index. Today draws its own hero and the touch board its own header: no entry.
constexpr std::array<PageHeaderText, pageCount> pageHeaders{{
    {"", "", "", ""},
    {"Stickyboard", "A soft, open canvas for the notes you are carrying.", "", ""},
    {"Journal", "A writing-first place for small check-ins, past and future.", "Journal",
     "A small place to notice how today feels."},
    {"Brain Dump", "A light, connected space for ideas before they become tasks.", "Brain Dump",
     "A lightweight list for ideas before they become tasks."},
    {"Insights", "Gentle patterns from your notes to help you understand your mind.", "Insights",
     "Small, readable patterns from your workspace."},
    {"Archive", "Completed notes, kept close and easy to restore.", "Archive",
     "Completed notes, kept close and easy to restore."},
    {"Collections", "Binder tabs for the things you want to gather.", "Collections",
     "Binder tabs for the things you want to gather."},
    {"Notes", "Long-form pages for ideas, drafts, and thoughts that need more room.", "Notes",
     "Small previews for pages that open when you need more room."},
    {"Settings", "Small controls for a calm local workspace.", "Settings",
     "Small controls for a calm local workspace."},
}};

// A slot's index is its position in the bar, 0 Today through 4 More; only More has no page.
constexpr std::array<MobileDestination, 5> bottomBar{{
    {"mobile-today", "Today", "today", Page::Today},
    {"mobile-stickyboard", "Board", "view_kanban", Page::Stickyboard},
    {"mobile-journal", "Journal", "calendar_month", Page::Journal},
    {"mobile-notes", "Notes", "description", Page::Notes},
    {"mobile-more", "More", "more_horiz", std::nullopt},
}};

// The Brain Dump, Insights, Archive, Collections and Settings pages, none of which has a bar slot,
// in sheet order.
constexpr std::array<MoreSheetEntry, 5> moreSheet{{
    {Page::BrainDump, "hub"},
    {Page::Insights, "insights"},
    {Page::Archive, "inventory_2"},
    {Page::Collections, "collections_bookmark"},
    {Page::Settings, "settings"},
}};

// at throws std::out_of_range for an index past the table; the workspace checks isPage before
// calling.
const PageHeaderText& headerOf(Page page) { return pageHeaders.at(static_cast<std::size_t>(pageIndex(page))); }

} // namespace

QString pageTitle(Page page, bool mobile)
{
    const PageHeaderText& header = headerOf(page);
    return QString::fromUtf8(mobile ? header.mobileTitle : header.title);
}

QString pageSubtitle(Page page, bool mobile)
{
    const PageHeaderText& header = headerOf(page);
    return QString::fromUtf8(mobile ? header.mobileSubtitle : header.subtitle);
}

std::span<const MobileDestination> mobileDestinations() { return bottomBar; }

// Example: 1 gives Stickyboard, while 4 (More), -1 and 5 all give nullopt.
std::optional<Page> pageAtMobilePosition(int position)
{
    if (position < 0 || position >= static_cast<int>(bottomBar.size()))
        return std::nullopt;
    return bottomBar.at(static_cast<std::size_t>(position)).page;
}

// Example: Insights has no slot, so the first search reaches end() and the second finds More at 4;
// the table holds a More slot, so that search always finds one.
int mobilePositionOf(Page page)
{
    const auto found = std::find_if(bottomBar.begin(), bottomBar.end(),
                                    [page](const MobileDestination& destination) { return destination.page == page; });
    if (found != bottomBar.end())
        return static_cast<int>(found - bottomBar.begin());
    const auto more = std::find_if(bottomBar.begin(), bottomBar.end(),
                                   [](const MobileDestination& destination) { return !destination.page; });
    return static_cast<int>(more - bottomBar.begin());
}

std::span<const MoreSheetEntry> moreSheetEntries() { return moreSheet; }

} // namespace varn
