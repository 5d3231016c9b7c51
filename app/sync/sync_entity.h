#pragma once

#include "model/instant.h"
#include "model/json_form.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace varn {

// One synchronised piece of the notebook (a record or a child record),
// addressed by its type and id. `revision` and `changeSeq` are the backend's
// numbers for the stored row (0 for entities made locally); `deletedAt` is set
// only on a tombstone.
struct SyncEntity {
    QString entityType;
    QString entityId;
    Json payload = Json::object(); // key order is part of the data
    std::optional<QString> parentId;
    std::optional<std::int64_t> position;
    std::int64_t revision = 0;
    std::int64_t changeSeq = 0;
    std::optional<Instant> deletedAt; // UTC
    // Sent only: store the entity only while the backend's row still has
    // this revision.
    std::optional<std::int64_t> onlyIfRevision;

    friend bool operator==(const SyncEntity&, const SyncEntity&) = default;
};

} // namespace varn
