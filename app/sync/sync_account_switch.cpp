/*
 * Carries the sync bookkeeping from one signed-in account to the next in three calls the caller
 * makes in order. prepareForAnotherAccount runs when the new account signs in, and awaitsFirstPull
 * holds pushes back while any row is still unconfirmed. queueWhatTheAccountLacks runs after the
 * first full pull. The sync_metadata status column carries the state between them: synced and
 * lacking rows turn unconfirmed, and rows still unconfirmed after the pull are queued as lacking
 * copies or dropped.
 */
#include "sync/sync_account_switch.h"

#include "data/repositories/varn_repository.h"
#include "sync/sync_bookkeeping.h"

namespace varn::bookkeeping {

void prepareForAnotherAccount(SqlConnection& connection, std::int64_t now, const std::optional<QTimeZone>& zone)
{
    // Capture runs while the metadata still holds the old account's fingerprints, so an unrecorded
    // local change is queued as pending and survives the reset below.
    capture(connection, VarnRepository::readSnapshot(connection), now, zone);
    connection.execute("DELETE FROM sync_state");
    // Copies the previous account lacked and did not get yet are copies again,
    // not changes: the account now signed in has its own forms of them.
    connection.execute("DELETE FROM sync_outbox WHERE id IN (SELECT id FROM sync_metadata WHERE sync_status = ?)",
                       {lacking});
    // Retry state is cleared for every queued row, including pending changes carried over from the
    // previous account.
    connection.execute("UPDATE sync_outbox SET attempt_count=0, last_error=NULL, next_retry_at=NULL");
    // Pending, moved and orphaned rows keep their status; lacking rows, whose outbox rows were
    // removed just above, become unconfirmed with the synced ones.
    connection.execute("UPDATE sync_metadata SET remote_revision=0, sync_status=CASE WHEN sync_status IN (?, ?) THEN ? "
                       "ELSE sync_status END",
                       {synced, lacking, unconfirmed});
}

bool awaitsFirstPull(SqlConnection& connection)
{
    bool awaits = false;
    connection.query("SELECT 1 AS v FROM sync_metadata WHERE sync_status = ? LIMIT 1", {unconfirmed},
                     [&](const SqlRow&) { awaits = true; });
    return awaits;
}

void queueWhatTheAccountLacks(SqlConnection& connection, std::int64_t now, const std::optional<QTimeZone>& zone)
{
    QHash<QString, std::size_t> index;
    const std::vector<SyncEntity> entities =
        keyedEntities(VarnRepository::readSnapshot(connection), knownEntryIds(connection, zone), index);
    const Metadata metadata = readMetadata(connection, entities.size());
    for (const MetadataRow& row : metadata.rows) {
        if (!row.unconfirmed)
            continue;
        const auto found = index.constFind(row.key);
        // An entity the snapshot no longer holds is forgotten rather than queued as a deletion.
        if (found != index.cend()) {
            queue(connection, entities[*found], upsert, now, &row);
            connection.execute("UPDATE sync_metadata SET sync_status = ? WHERE id = ?", {lacking, row.key});
        } else {
            connection.execute("DELETE FROM sync_metadata WHERE id = ?", {row.key});
        }
    }
}

} // namespace varn::bookkeeping
