#pragma once

#include "model/app_models.h"

namespace varn {

// The journal keeps one entry a day. When two devices each wrote the same
// day before either had synced, the two check-ins become that one entry, and
// nothing written in either is dropped.
namespace checkins {

// Between the texts of two joined check-ins.
inline constexpr const char* separator = "\n\n";
// What the user is told once a run has joined check-ins.
inline constexpr const char* joinedMessage = "Two check-ins of the same day were joined into one entry.";

// The day's one entry made of `other` (the other device's) and `own` (this
// device's change, not yet sent, so the later edit): the texts joined, the
// other device's first (a text the other already holds whole is not
// repeated), every photo once, and the mood of `own`. The date is `other`'s.
JournalEntry join(const JournalEntry& other, const JournalEntry& own);

} // namespace checkins
} // namespace varn
