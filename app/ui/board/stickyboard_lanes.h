#pragma once

#include "model/app_models.h"

#include <array>

namespace varn {

inline constexpr int stickyboardLaneCount = 3;

// How both boards show a status: the desktop board as a lane, the touch
// board as a section. The touch board has a lighter palette of its own.
struct StickyboardLaneLook {
    NoteStatus status;
    const char* name;
    Argb laneColor;
    Argb sectionColor;
    const char* helperWithNotes;
    const char* helperEmpty;
};

// In lane order, which is also the touch board's order of sections.
inline constexpr std::array<StickyboardLaneLook, stickyboardLaneCount> stickyboardLanes{{
    {NoteStatus::todo, "To do", 0xFFE8B07A, 0xFFF2C978, "Drop a next step here", "A quiet place for the next step"},
    {NoteStatus::doing, "Doing", 0xFFC65A33, 0xFF9CC8C2, "Drop active work here", "Nothing active right now"},
    {NoteStatus::done, "Done", 0xFF6B7F6A, 0xFFD5A4BD, "Completed notes collect here", "Completed notes collect here"},
}};

// The lane of a status (0 To do, 1 Doing, 2 Done) and back.
int stickyboardLaneOf(NoteStatus status);
NoteStatus stickyboardStatusOfLane(int lane);

const StickyboardLaneLook& stickyboardLaneLook(NoteStatus status);

} // namespace varn
