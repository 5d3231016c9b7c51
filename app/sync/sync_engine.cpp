#include "sync/sync_engine.h"

#include "data/database/storage_errors.h"
#include "data/database/varn_database.h"
#include "data/repositories/varn_repository.h"
#include "sync/backend_errors.h"
#include "sync/supabase_sync_backend.h"
#include "sync/sync_account_switch.h"
#include "sync/sync_bookkeeping.h"
#include "sync/sync_document_codec.h"
#include "sync/sync_merge.h"

#include <algorithm>
#include <exception>

namespace varn {
namespace {

using Codec = SyncDocumentCodec;
using namespace bookkeeping;

struct OutboxRow {
    QString id;
    QString entityType;
    QString entityId;
    std::string operation;
    std::string payload;
    std::optional<QString> parentId;
    std::optional<std::int64_t> position;
    std::int64_t attemptCount = 0;
    // For a move: the revision of the backend's row it was made on.
    std::optional<std::int64_t> movedFrom;
    // A check-in of a day whose entry this device has not seen on the
    // backend: stored only while the account holds none under its id.
    bool onlyIfNew = false;
};

std::vector<OutboxRow> readOutbox(SqlConnection& connection, std::optional<std::int64_t> dueBy, bool withMoves)
{
    std::vector<OutboxRow> rows;
    auto read = [&](const SqlRow& row) {
        rows.push_back({.id = row.qtext("id"),
                        .entityType = row.qtext("entity_type"),
                        .entityId = row.qtext("entity_id"),
                        .operation = row.text("operation"),
                        .payload = row.text("payload"),
                        .parentId = row.optionalQtext("parent_id"),
                        .position = row.optionalInteger("position"),
                        .attemptCount = row.integer("attempt_count"),
                        .movedFrom = row.optionalInteger("moved_from"),
                        .onlyIfNew = row.integer("only_if_new") != 0});
    };
    // Moves wait for the pull, which lets a change pulled meanwhile win; they
    // are stored only on the row they were made on.
    const std::string select =
        std::string("SELECT o.*, nullif(m.remote_revision, 0) AS moved_from, "
                    "(o.entity_type = 'journal_entry' AND o.operation = 'upsert' AND NOT EXISTS "
                    "(SELECT 1 FROM sync_metadata k WHERE k.id = o.id AND k.remote_revision > 0)) "
                    "AS only_if_new FROM sync_outbox o "
                    "LEFT JOIN sync_metadata m ON m.id = o.id AND m.sync_status = '")
        + moved + "' WHERE " + (withMoves ? "1" : "m.id IS NULL");
    if (dueBy)
        connection.query(select + " AND (o.next_retry_at IS NULL OR o.next_retry_at <= ?) ORDER BY o.queued_at",
                         {*dueBy}, read);
    else
        connection.query(select + " ORDER BY o.queued_at", {}, read);
    return rows;
}

SqlValue optionalValue(const std::optional<std::int64_t>& value)
{
    return value ? SqlValue(*value) : SqlValue(nullptr);
}

// A sent row is cleared only while the outbox still holds exactly what was
// sent: a change queued meanwhile stays queued and pending. Answers false for
// a move the backend did not store, its row having changed since the move was
// made: nothing of it counts as sent, and the row the backend kept is merged
// like a pulled one (a pulled change wins over a move).
bool recordPushed(SqlConnection& connection, const OutboxRow& sent, const SyncEntity& stored)
{
    // A new check-in the backend did not store, another device having
    // written that day under the same id: it stays queued, and the row the
    // backend holds is merged at once, which joins the two (a pull may have
    // passed that row already).
    if (sent.onlyIfNew && (stored.deletedAt || stored.payload != parseJson(sent.payload)))
        return false;
    if (sent.movedFrom
        && (stored.payload != parseJson(sent.payload) || stored.parentId != sent.parentId
            || stored.position != sent.position || stored.deletedAt))
        return false;
    const int cleared = connection.execute(
        "DELETE FROM sync_outbox WHERE id = ? AND operation = ? AND payload = ? AND parent_id IS ? AND position IS ?",
        {sent.id, sent.operation, sent.payload, sent.parentId, optionalValue(sent.position)});
    const SqlValue deletedAt = stored.deletedAt ? SqlValue(toUnixSeconds(*stored.deletedAt)) : SqlValue(nullptr);
    if (cleared > 0)
        connection.execute("UPDATE sync_metadata SET remote_revision=?, sync_status=?, deleted_at=? WHERE id=?",
                           {stored.revision, synced, deletedAt, sent.id});
    else
        connection.execute("UPDATE sync_metadata SET remote_revision=? WHERE id=?", {stored.revision, sent.id});
    return true;
}

void recordFailure(SqlConnection& connection, const std::vector<OutboxRow>& rows, const std::string& kind,
                   std::int64_t now)
{
    for (const OutboxRow& row : rows) {
        const std::int64_t attempts = row.attemptCount + 1;
        connection.execute("UPDATE sync_outbox SET attempt_count=?, last_error=?, next_retry_at=? WHERE id=?",
                           {attempts, kind, now + SyncEngine::retryDelaySeconds(attempts), row.id});
    }
}

std::string kindOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& e) {
        return e.kind();
    } catch (const FormatError&) {
        return "FormatError";
    } catch (const DatabaseError&) {
        return "DatabaseError";
    } catch (...) {
        return "Error";
    }
}

std::int64_t readCursor(SqlConnection& connection)
{
    std::int64_t cursor = 0;
    connection.query("SELECT pull_cursor FROM sync_state WHERE id = 'account'", {},
                     [&](const SqlRow& row) { cursor = row.integer("pull_cursor"); });
    return cursor;
}

SyncEntity entityOf(const OutboxRow& row, const Instant& deletedAt)
{
    SyncEntity entity{.entityType = row.entityType,
                      .entityId = row.entityId,
                      .payload = parseJson(row.payload),
                      .parentId = row.parentId,
                      .position = row.position,
                      .onlyIfRevision = row.onlyIfNew ? std::optional<std::int64_t>(0) : row.movedFrom};
    if (row.operation == deletion)
        entity.deletedAt = deletedAt;
    return entity;
}

} // namespace

SyncEngine::SyncEngine(VarnDatabase& database, SupabaseSyncBackend& backend, QString deviceId, Clock::Source clock,
                       ZoneSource zone)
    : database_(database), backend_(backend), deviceId_(std::move(deviceId)), clock_(std::move(clock)),
      zone_(std::move(zone))
{
}

std::optional<QTimeZone> SyncEngine::zone() const { return zone_ ? std::optional(zone_()) : std::nullopt; }

std::int64_t SyncEngine::retryDelaySeconds(std::int64_t attempts)
{
    const auto step = static_cast<std::size_t>(std::clamp<std::int64_t>(attempts, 1, retryDelayMinutes.size()) - 1);
    return std::int64_t(retryDelayMinutes[step]) * 60;
}

std::int64_t SyncEngine::nowSeconds() const { return toUnixSeconds(clock_()); }

QCoro::Task<void> SyncEngine::captureLocal(AppData data, std::optional<std::uint64_t> outsideWritesAtWrite)
{
    const std::int64_t now = nowSeconds();
    auto capturing = database_.transaction(
        [data = std::move(data), outsideWritesAtWrite, now, zone = zone()](SqlConnection& connection) {
            if (outsideWritesAtWrite && *outsideWritesAtWrite != connection.outsideWrites())
                capture(connection, VarnRepository::readSnapshot(connection), now, zone);
            else
                capture(connection, data, now, zone);
        });
    co_await capturing;
}

QCoro::Task<void> SyncEngine::captureStored()
{
    const std::int64_t now = nowSeconds();
    auto capturing = database_.transaction([now, zone = zone()](SqlConnection& connection) {
        capture(connection, VarnRepository::readSnapshot(connection), now, zone);
    });
    co_await capturing;
}

QCoro::Task<void> SyncEngine::switchAccount()
{
    const std::int64_t now = nowSeconds();
    auto preparing = database_.transaction(
        [now, zone = zone()](SqlConnection& connection) { prepareForAnotherAccount(connection, now, zone); });
    co_await preparing;
}

QCoro::Task<std::size_t> SyncEngine::syncNow(bool force)
{
    const Lifetime::Watch alive = lifetime_.watch();
    auto checking = database_.run([](SqlConnection& connection) { return awaitsFirstPull(connection); });
    const bool firstPull = co_await checking;
    if (!alive)
        co_return std::size_t(0);
    QSet<QString> refused;
    // An account new to this notebook is pulled before anything is sent, so
    // its forms replace the copies this device synced elsewhere.
    if (!firstPull) {
        co_await push(force, false, refused);
        if (!alive)
            co_return std::size_t(0);
    }
    co_await pull();
    if (!alive)
        co_return std::size_t(0);
    if (firstPull) {
        const std::int64_t now = nowSeconds();
        auto queueing = database_.transaction(
            [now, zone = zone()](SqlConnection& connection) { queueWhatTheAccountLacks(connection, now, zone); });
        co_await queueing;
        if (!alive)
            co_return std::size_t(0);
    }
    // Then the moves, and the local changes that won over pulled ones.
    co_await push(force, true, refused);
    if (!alive)
        co_return std::size_t(0);
    const std::int64_t now = nowSeconds();
    auto recording = database_.transaction([now, device = deviceId_](SqlConnection& connection) {
        connection.execute("INSERT INTO sync_state (id, pull_cursor, last_sync_at, last_error) VALUES ('account', 0, "
                           "?, NULL) ON CONFLICT(id) DO UPDATE SET last_sync_at=excluded.last_sync_at, "
                           "last_error=NULL",
                           {now});
        connection.execute("UPDATE device_installations SET last_sync_at=? WHERE id=?", {now, device});
    });
    co_await recording;
    if (!alive)
        co_return std::size_t(0);
    auto counting = database_.run([](SqlConnection& connection) {
        std::size_t waiting = 0;
        connection.query("SELECT count(*) AS refused FROM sync_outbox WHERE last_error = ?", {refusedKind},
                         [&](const SqlRow& row) { waiting = std::size_t(row.integer("refused")); });
        return waiting;
    });
    co_return co_await counting;
}

bool SyncEngine::refusedForItsData(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PostgrestError& e) {
        // Bad input, a conflict, a body too large: what was sent, not the
        // session (401, 403), a missing procedure (404) or a busy server.
        return e.status() == 400 || e.status() == 409 || e.status() == 413 || e.status() == 422;
    } catch (...) {
        return false;
    }
}

QCoro::Task<void> SyncEngine::push(bool force, bool withMoves, QSet<QString>& refused)
{
    const Lifetime::Watch alive = lifetime_.watch();
    const std::optional<std::int64_t> dueBy = force ? std::nullopt : std::optional(nowSeconds());
    auto selecting = database_.run(
        [dueBy, withMoves](SqlConnection& connection) { return readOutbox(connection, dueBy, withMoves); });
    std::vector<OutboxRow> rows = co_await selecting;
    if (!alive)
        co_return;
    // A change refused earlier in this run waits for its retry.
    std::erase_if(rows, [&](const OutboxRow& row) { return refused.contains(row.id); });

    // The batches still to send, the next one last. A batch the backend
    // refuses for its data is split in two until the row it refuses stands
    // alone: that row fails on its own, and the rows beside it are stored.
    std::vector<std::pair<std::size_t, std::size_t>> waiting;
    for (std::size_t start = 0; start < rows.size(); start += pushBatchSize)
        waiting.emplace_back(start, std::min(rows.size(), start + pushBatchSize));
    std::reverse(waiting.begin(), waiting.end());

    while (!waiting.empty()) {
        // Not a structured binding: GCC 12 misplaces those in coroutine frames.
        const std::size_t begin = waiting.back().first;
        const std::size_t end = waiting.back().second;
        waiting.pop_back();
        std::vector<OutboxRow> batch(rows.begin() + std::ptrdiff_t(begin), rows.begin() + std::ptrdiff_t(end));
        const Instant deletedAt = clock_().toUtc();
        std::vector<SyncEntity> entities;
        entities.reserve(batch.size());
        for (const OutboxRow& row : batch)
            entities.push_back(entityOf(row, deletedAt));

        std::exception_ptr failure;
        std::vector<SyncEntity> stored;
        try {
            stored = co_await backend_.pushBatch(std::move(entities), deviceId_);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            co_return;
        const std::int64_t now = nowSeconds();
        if (failure) {
            const bool refusal = refusedForItsData(failure);
            if (refusal && batch.size() > 1) {
                const std::size_t middle = begin + batch.size() / 2;
                waiting.emplace_back(middle, end);
                waiting.emplace_back(begin, middle);
                continue;
            }
            const std::string kind = refusal ? std::string(refusedKind) : kindOf(failure);
            auto recording = database_.transaction(
                [batch, kind, now](SqlConnection& connection) { recordFailure(connection, batch, kind, now); });
            co_await recording;
            if (!alive)
                co_return;
            if (!refusal)
                std::rethrow_exception(failure);
            refused.insert(batch.front().id);
            continue;
        }
        auto recording = database_.transaction(
            [batch = std::move(batch), stored = std::move(stored), now, zone = zone()](SqlConnection& connection) {
                std::vector<SyncEntity> kept;
                for (std::size_t i = 0; i < batch.size(); ++i)
                    if (!recordPushed(connection, batch[i], stored[i]))
                        kept.push_back(stored[i]);
                return kept.empty() ? 0 : mergeRemote(connection, std::move(kept), now, zone);
            });
        const int joined = co_await recording;
        if (!alive)
            co_return;
        joinedCheckIns_ += joined;
    }
}

QCoro::Task<void> SyncEngine::pull()
{
    const Lifetime::Watch alive = lifetime_.watch();
    auto reading = database_.run([](SqlConnection& connection) { return readCursor(connection); });
    std::int64_t cursor = co_await reading;

    // Pages follow one another until an empty one (a short page is no end:
    // the server may cut every answer to fewer rows than asked for); the
    // cursor only moves in the transaction that merges the rows it covers.
    std::vector<SyncEntity> pulled;
    bool more = true;
    while (more && alive) {
        std::vector<SyncEntity> page = co_await backend_.pull(cursor);
        if (!alive)
            co_return;
        more = !page.empty();
        for (SyncEntity& entity : page) {
            cursor = std::max(cursor, entity.changeSeq);
            pulled.push_back(std::move(entity));
        }
        if (pulled.empty() || (more && pulled.size() < pullEntitiesPerTransaction))
            continue;
        const std::int64_t now = nowSeconds();
        auto merging =
            database_.transaction([pulled = std::move(pulled), now, zone = zone()](SqlConnection& connection) mutable {
                return mergePulled(connection, std::move(pulled), now, zone);
            });
        pulled = {};
        const int joined = co_await merging;
        if (!alive)
            co_return;
        joinedCheckIns_ += joined;
    }
}

} // namespace varn
