#pragma once

#include "model/app_models.h"

#include <string>

namespace varn {

// The ids of the rows that hold a journal entry, a brain edge and a
// collection's reference (the other records are keyed by their own id).
std::string journalEntryRowId(const JournalEntry& entry);
std::string brainEdgeRowId(const BrainEdge& edge);
std::string collectionItemRowId(const QString& collectionId, const CollectionReference& reference);

// The snapshot as the tables keep it, where records share a row:
// - notes, journal entries, brain nodes, pages and memories sharing a row id
//   are one record, the last of them, at the place of the first (an upsert
//   replaces the payload and the row keeps its place);
// - a step or photo id listed more than once stays only where it was listed
//   last (its row follows the last write);
// - the same edge listed twice is one edge, at its first place;
// - collections sharing an id are the last of them, at its place (their rows
//   are ordered by the position written last);
// - a collection listing the same reference twice keeps the first.
// Older stores and other programs wrote such repeats, so they are accepted
// rather than failing every save. A snapshot without repeats is returned as it is.
AppData storedForm(AppData data);

} // namespace varn
