#pragma once

#include "data/database/sql_connection.h"
#include "sync/sync_entity.h"

#include <QTimeZone>

#include <cstdint>
#include <optional>
#include <vector>

namespace varn::bookkeeping {

// Merges pulled entities into the stored notebook and records them, in the
// caller's transaction, and moves the cursor past them. A pulled entity never
// takes back a local change that has not reached the backend (that change is
// queued instead, and goes out in the same run), this device's own changes
// coming back change nothing, and children are parked while their record is
// missing. Two check-ins of one day (this device's, not yet on the backend,
// and the other's) are joined and the joined entry queued; returns how many
// such joins there were. New journal days are named in `zone`.
int mergePulled(SqlConnection& connection, std::vector<SyncEntity> pulled, std::int64_t now,
                const std::optional<QTimeZone>& zone = std::nullopt);

// The same merge of rows the backend answered outside a pull (rows it kept
// instead of a change it refused); the cursor stays, so the pull still brings
// every row it has not reached, and these come again as echoes.
int mergeRemote(SqlConnection& connection, std::vector<SyncEntity> remote, std::int64_t now,
                const std::optional<QTimeZone>& zone = std::nullopt);

} // namespace varn::bookkeeping
