#pragma once

#include "model/json_form.h"
#include "sync/lifetime.h"
#include "sync/sync_entity.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace varn {

class SupabaseRest;

// The sync engine's window on the backend's data: pages of the account's
// changed entities from the table `varn_entities`, one entity at a time
// stored through the procedure `varn_upsert_entity`, or many in one call
// through `varn_upsert_entities`. Failures of the calls reach the caller
// unchanged; rows that are not entities fail with FormatError.
class SupabaseSyncBackend {
public:
    static constexpr const char* table = "varn_entities";
    static constexpr const char* upsertProcedure = "varn_upsert_entity";
    static constexpr const char* batchUpsertProcedure = "varn_upsert_entities";
    static constexpr int pageSize = 1000;
    static constexpr const char* noRowMessage = "Varn sync mutation returned no row.";

    explicit SupabaseSyncBackend(SupabaseRest& rest) : rest_(rest) {}

    // The first page (ascending change sequence) of the rows changed after
    // `cursor`; tombstones included. The backend answers with the signed-in
    // account's rows only.
    QCoro::Task<std::vector<SyncEntity>> pull(std::int64_t cursor);
    // Stores `entity` (a tombstone when it has `deletedAt`) and answers the
    // row as the backend stored it.
    QCoro::Task<SyncEntity> push(SyncEntity entity, QString sourceDeviceId);
    // Stores `entities` in their order, each as `push` would; answers the
    // stored rows in the same order. Each call stores all it was given or
    // none. The server may cut an answer to fewer rows than the call stored
    // (its row cap): the rows that did not come back are read from the
    // table (another device may have written them since), and from then on
    // no call holds more entities than an answer can hold. No call is made
    // for an empty list.
    QCoro::Task<std::vector<SyncEntity>> pushBatch(std::vector<SyncEntity> entities, QString sourceDeviceId);
    // The most rows the server was seen to answer a call with, once it cut
    // an answer short; none before.
    std::optional<std::size_t> answerRowCap() const { return answerRowCap_; }

    // Reads one row of the table.
    static SyncEntity fromRow(const Json& row);

    // Ids as the backend stores them. PostgreSQL text cannot hold U+0000,
    // which joins the parts of an edge's or a collection item's id, so it
    // travels as "%00" (and "%" as "%25", so every id comes back as it was).
    static QString storedId(const QString& id);
    static QString idFromStored(const QString& stored);
    // The stored row in the procedure's answer: the answer itself when it is
    // one object, else the first element of the list, which must be an object.
    static SyncEntity storedRow(const Json& answer);
    // The named parameters of the procedure for `entity`.
    static Json upsertParameters(const SyncEntity& entity, const QString& sourceDeviceId);
    // The named parameters of the batch procedure for `entities`.
    static Json batchParameters(const std::vector<SyncEntity>& entities, const QString& sourceDeviceId);
    // The stored rows in the batch procedure's answer: a list of objects,
    // one for each of the first entities `sent`, in order (at least one,
    // fewer than sent when the server cut the answer short), else
    // FormatError.
    static std::vector<SyncEntity> storedRows(const Json& answer, const std::vector<SyncEntity>& sent);

private:
    SupabaseRest& rest_;
    std::optional<std::size_t> answerRowCap_;
    Lifetime lifetime_;
};

} // namespace varn
