#pragma once

#include <optional>
#include <tuple>

namespace varn {

// Tells whether any of a few implicitly shared lists is another list than the
// one seen last. It holds the lists it was shown, so their storage cannot be
// freed and reused by other lists: the same storage always holds the same items.
template <typename... Lists> class SeenLists {
public:
    // True the first time and whenever a list is not the one seen last; the
    // lists given are the ones seen from now on.
    bool changed(const Lists&... lists)
    {
        const bool same = seen_ && sameAs(*seen_, lists...);
        seen_.emplace(lists...);
        return !same;
    }

    // Forgets what was seen: the next call says changed.
    void reset() { seen_.reset(); }

private:
    static bool sameAs(const std::tuple<Lists...>& seen, const Lists&... lists)
    {
        return std::apply(
            [&](const Lists&... held) {
                return ((held.constData() == lists.constData() && held.size() == lists.size()) && ...);
            },
            seen);
    }

    std::optional<std::tuple<Lists...>> seen_;
};

} // namespace varn
