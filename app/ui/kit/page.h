#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

namespace pages {
Q_NAMESPACE
QML_NAMED_ELEMENT(Page)

// The nine pages of the workspace, which are also the navigation's
// destinations; the order is the page index. QML reads them as Page.Journal.
enum class Page { Today, Stickyboard, Journal, BrainDump, Insights, Archive, Collections, Notes, Settings };
Q_ENUM_NS(Page)

} // namespace pages

// Properties and methods that QML sees spell it varn::pages::Page, the name
// QML's tools know the enumeration by.
using pages::Page;

inline constexpr int pageCount = 9;

// The page of an index, none outside 0…8.
constexpr std::optional<Page> pageAt(int index)
{
    if (index < 0 || index >= pageCount)
        return std::nullopt;
    return static_cast<Page>(index);
}

constexpr int pageIndex(Page page) { return static_cast<int>(page); }

// False for a value from outside that names no page.
constexpr bool isPage(Page page) { return pageAt(pageIndex(page)).has_value(); }

} // namespace varn
