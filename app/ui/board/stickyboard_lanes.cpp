/*
 * Maps note statuses to lane indices and back through the stickyboardLanes table, so lane order is
 * the table's order. Both lookups are total: an unknown status or an out-of-range lane still
 * yields an entry.
 */
#include "ui/board/stickyboard_lanes.h"

#include <algorithm>

namespace varn {

int stickyboardLaneOf(NoteStatus status)
{
    const auto found = std::find_if(stickyboardLanes.begin(), stickyboardLanes.end(),
                                    [status](const StickyboardLaneLook& lane) { return lane.status == status; });
    // A status missing from the table falls back to lane 0, which keeps the table lookup in
    // stickyboardLaneLook in range.
    return found == stickyboardLanes.end() ? 0 : static_cast<int>(found - stickyboardLanes.begin());
}

NoteStatus stickyboardStatusOfLane(int lane)
{
    // Out-of-range lanes are clamped: -1 gives To do and 5 gives Done.
    return stickyboardLanes.at(static_cast<std::size_t>(std::clamp(lane, 0, stickyboardLaneCount - 1))).status;
}

const StickyboardLaneLook& stickyboardLaneLook(NoteStatus status)
{
    return stickyboardLanes.at(static_cast<std::size_t>(stickyboardLaneOf(status)));
}

} // namespace varn
