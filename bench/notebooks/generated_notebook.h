#pragma once

#include "model/app_models.h"

// Notebooks for the benchmarks: the same on every call, of every kind of record.
namespace varn::bench {

// `records` top-level records of mixed kinds: 35 % sticky notes (0-3 steps),
// 20 % journal entries (every other one with a photo), 5 % notebook pages with
// a 24-point doodle, 20 % brain nodes, 10 % edges, 5 % memories, 5 % collections
// (1-3 references). `boardPercent` of the sticky notes are on the board, spread
// evenly through the list; the rest are archived.
AppData generatedNotebook(int records, int boardPercent);

} // namespace varn::bench
