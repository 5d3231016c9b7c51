#include "sync/sync_merge.h"

#include "data/repositories/varn_repository.h"
#include "model/json_form.h"
#include "sync/check_in_join.h"
#include "sync/sync_bookkeeping.h"
#include "sync/sync_document_codec.h"

#include <QSet>

#include <algorithm>

namespace varn::bookkeeping {
namespace {

using Codec = SyncDocumentCodec;

// The pulled check-in with this device's own of the same day joined into it.
SyncEntity joinedCheckIn(const SyncEntity& pulled, const SyncEntity& own)
{
    const auto entry = [](const SyncEntity& entity) {
        Json payload = entity.payload;
        payload["attachments"] = Json::array();
        return JournalEntry::fromJson(payload);
    };
    SyncEntity joined = pulled;
    joined.payload = checkins::join(entry(pulled), entry(own)).toJson();
    joined.payload.erase("attachments");
    return joined;
}

// The pulled entities that may replace the local form: not one whose local
// change has yet to reach the backend (queued, or made since the last
// capture), which keeps its local form and stays queued.
//
// A local change kept this way is queued at once (if it is not yet), so it
// reaches the backend in this run even if the local form later goes back to
// what was last pulled: otherwise the remote change just passed over would be
// lost here for good, and the two devices would differ. A local change of
// nothing but a position gives way to the pulled form.
//
// A check-in written here for a day whose entry this device had not yet seen
// on the backend, that comes back written by another device, is neither
// kept nor overwritten: the two are joined into `joined` (to lay over the
// pulled one), and queued once the merge is done.
std::vector<SyncEntity> acceptedRemote(SqlConnection& connection, const Metadata& metadata,
                                       const std::vector<SyncEntity>& local, std::vector<SyncEntity> pulled,
                                       std::int64_t now, std::vector<SyncEntity>& joined)
{
    QSet<QString> queued;
    connection.query("SELECT id FROM sync_outbox", {}, [&](const SqlRow& row) { queued.insert(row.qtext("id")); });
    // Nothing here yet (a new device): everything pulled is taken.
    if (local.empty() && queued.isEmpty() && metadata.rows.empty())
        return pulled;
    QHash<QString, const SyncEntity*> localByKey;
    for (const SyncEntity& entity : local)
        localByKey.insert(Codec::key(entity), &entity);

    std::vector<SyncEntity> accepted;
    accepted.reserve(pulled.size());
    // Accepted entities are moved over: a first pull holds the whole notebook.
    for (SyncEntity& entity : pulled) {
        const QString key = Codec::key(entity);
        const MetadataRow* known = metadata.find(key);
        const SyncEntity* here = localByKey.value(key);
        const std::string localFingerprint = here ? Codec::fingerprint(*here) : std::string();
        if (here && onlyMoved(known, localFingerprint)) {
            // The pulled form wins; the merge numbers the children again.
            connection.execute("DELETE FROM sync_outbox WHERE id = ?", {key});
            accepted.push_back(std::move(entity));
            continue;
        }
        const bool checkIn = entity.entityType == QLatin1String(Codec::journalEntry);
        // A copy synced with another account and not changed since is no
        // check-in of this device's: the account's form replaces it.
        const bool staleCopy = known && known->unconfirmed && !queued.contains(key);
        const bool newHere = here && !staleCopy && (!known || known->remoteRevision == 0)
                             && localFingerprint != Codec::fingerprint(entity);
        if (checkIn && newHere && !entity.deletedAt) {
            joined.push_back(joinedCheckIn(entity, *here));
            accepted.push_back(std::move(entity));
            continue;
        }
        if (checkIn && newHere) {
            // The day's entry was deleted elsewhere before this one reached
            // the backend: this one stays, now sent over the deletion.
            queue(connection, *here, upsert, now, known);
            connection.execute("UPDATE sync_metadata SET remote_revision = ? WHERE id = ?", {entity.revision, key});
            queued.insert(key);
            continue;
        }
        if (queued.contains(key))
            continue;
        const bool changedHere = here ? !isUnchosenAppearance(*here, known)
                                            && (!known || known->deleted || known->fingerprint != localFingerprint)
                                      : known && !known->deleted && !known->orphaned;
        if (!changedHere) {
            accepted.push_back(std::move(entity));
            continue;
        }
        if (here)
            queue(connection, *here, upsert, now, known);
        else
            queue(connection, SyncEntity{.entityType = entity.entityType, .entityId = entity.entityId}, deletion, now,
                  known);
        queued.insert(key);
    }
    return accepted;
}

// The parked children, as entities, so that a merge that brings their
// record back puts them in it.
std::vector<SyncEntity> parkedOrphans(SqlConnection& connection)
{
    std::vector<SyncEntity> parked;
    connection.query("SELECT entity_type, entity_id, local_fingerprint FROM sync_metadata WHERE sync_status = ?",
                     {orphaned}, [&](const SqlRow& row) {
                         const Json form = parseJson(row.text("local_fingerprint"));
                         SyncEntity entity{.entityType = row.qtext("entity_type"), .entityId = row.qtext("entity_id")};
                         entity.payload = form.value("payload", Json::object());
                         if (form.contains("parentId") && form["parentId"].is_string())
                             entity.parentId = QString::fromStdString(form["parentId"].get<std::string>());
                         if (form.contains("position") && form["position"].is_number_integer())
                             entity.position = form["position"].get<std::int64_t>();
                         parked.push_back(std::move(entity));
                     });
    return parked;
}

// Children that this merge left without their record are parked: they were
// here before it, or arrived with it. Parked ones whose record came back are
// known again like any other. A child that was already missing before the
// merge was deleted by the user, with or without its record, and is left for
// capture to send.
void parkOrphans(SqlConnection& connection, const QHash<QString, std::size_t>& present,
                 const QHash<QString, std::size_t>& before, const std::vector<SyncEntity>& arrived)
{
    QSet<QString> arrivedLive;
    for (const SyncEntity& entity : arrived)
        if (!entity.deletedAt)
            arrivedLive.insert(Codec::key(entity));
    std::vector<std::pair<QString, const char*>> changes;
    connection.query(
        "SELECT id, entity_type, local_fingerprint, sync_status FROM sync_metadata WHERE deleted_at IS NULL "
        "AND entity_type IN (?, ?, ?)",
        {Codec::stickyStep, Codec::journalAttachment, Codec::collectionItem}, [&](const SqlRow& row) {
            const QString key = row.qtext("id");
            const bool wasParked = row.text("sync_status") == orphaned;
            if (present.contains(key)) {
                if (wasParked)
                    changes.emplace_back(key, synced);
                return;
            }
            if (wasParked || (!before.contains(key) && !arrivedLive.contains(key)))
                return;
            const Json form = parseJson(row.text("local_fingerprint"));
            const auto parent = form.find("parentId");
            if (parent == form.end() || !parent->is_string())
                return;
            const QString parentKey = Codec::key(Codec::parentType(row.qtext("entity_type")),
                                                 QString::fromStdString(parent->get<std::string>()));
            if (!present.contains(parentKey))
                changes.emplace_back(key, orphaned);
        });
    for (const auto& [key, status] : changes)
        connection.execute("UPDATE sync_metadata SET sync_status = ? WHERE id = ?", {status, key});
}

// Children take their order from their positions; where two devices placed
// children of one record at the same position, the merged record numbers
// them afresh. Those new positions are queued at once, so every device ends
// with the same order instead of each keeping its own.
void queueRenumbered(SqlConnection& connection, const std::vector<SyncEntity>& merged, std::int64_t now)
{
    const Metadata metadata = readMetadata(connection, 0, true);
    for (const SyncEntity& entity : merged) {
        if (!entity.position)
            continue;
        const MetadataRow* known = metadata.find(Codec::key(entity));
        if (!known || known->deleted || known->fingerprint == Codec::fingerprint(entity))
            continue;
        queue(connection, entity, upsert, now, known);
    }
}

// The pulled rows that are not this device's own changes coming back: a row
// the bookkeeping already knows in exactly this form changes nothing here but
// its revision, which a later move of it is made on (another device may have
// written the same form again). A copy known from the previous account is no
// echo: the row confirms that this account holds it.
std::vector<SyncEntity> withoutEchoes(SqlConnection& connection, const Metadata& metadata,
                                      std::vector<SyncEntity> pulled)
{
    if (metadata.rows.empty())
        return pulled;
    std::erase_if(pulled, [&](const SyncEntity& entity) {
        const QString key = Codec::key(entity);
        const MetadataRow* known = metadata.find(key);
        const bool echo = known && !known->pending && !known->moved && !known->unconfirmed
                          && known->deleted == entity.deletedAt.has_value()
                          && (known->deleted || known->fingerprint == Codec::fingerprint(entity));
        if (echo && known->remoteRevision != entity.revision)
            connection.execute("UPDATE sync_metadata SET remote_revision = ? WHERE id = ?", {entity.revision, key});
        return echo;
    });
    return pulled;
}

// The accepted entities with the joined check-ins in place of the pulled ones;
// none without joined check-ins, when the accepted ones are laid as they are.
std::vector<SyncEntity> withJoined(const std::vector<SyncEntity>& accepted, const std::vector<SyncEntity>& joined)
{
    if (joined.empty())
        return {};
    QHash<QString, const SyncEntity*> byKey;
    for (const SyncEntity& entity : joined)
        byKey.insert(Codec::key(entity), &entity);
    std::vector<SyncEntity> result = accepted;
    for (SyncEntity& entity : result)
        if (const SyncEntity* replacement = byKey.value(Codec::key(entity)))
            entity = *replacement;
    return result;
}

// Whether this merge can leave children without their record, bring parked
// ones back, or number children afresh. Most merges (a new device's first
// pull among them) cannot, and then the merged notebook is not encoded again
// to look.
bool mayOrphanOrRenumber(const std::vector<SyncEntity>& local, const std::vector<SyncEntity>& accepted, bool anyParked)
{
    if (anyParked)
        return true;
    // Records by type and id, as the merge will see them; ids and types are
    // shared strings, so nothing here builds a key.
    using Ids = QHash<QString, QSet<QString>>;
    Ids acceptedAll;
    Ids live;
    for (const SyncEntity& entity : accepted) {
        if (!local.empty())
            acceptedAll[entity.entityType].insert(entity.entityId);
        if (!entity.deletedAt)
            live[entity.entityType].insert(entity.entityId);
        else if (entity.entityType == QLatin1String(Codec::stickyTask)
                 || entity.entityType == QLatin1String(Codec::journalEntry)
                 || entity.entityType == QLatin1String(Codec::collection))
            return true;
    }
    for (const SyncEntity& entity : local)
        live[entity.entityType].insert(entity.entityId);

    // The positions of each record's children (and of the collections).
    QHash<QString, QHash<QString, std::vector<std::int64_t>>> positions;
    for (const SyncEntity& entity : accepted) {
        if (entity.deletedAt)
            continue;
        const QString parentType = Codec::parentType(entity.entityType);
        if (!parentType.isEmpty() && !live.value(parentType).contains(entity.parentId.value_or(QString())))
            return true;
        if (entity.position)
            positions[entity.entityType][entity.parentId.value_or(QString())].push_back(*entity.position);
    }
    for (const SyncEntity& entity : local)
        if (entity.position && !acceptedAll.value(entity.entityType).contains(entity.entityId))
            positions[entity.entityType][entity.parentId.value_or(QString())].push_back(*entity.position);
    for (auto& groups : positions)
        for (std::vector<std::int64_t>& numbers : groups) {
            std::sort(numbers.begin(), numbers.end());
            for (std::size_t i = 0; i < numbers.size(); ++i)
                if (numbers[i] != std::int64_t(i))
                    return true;
        }
    return false;
}

} // namespace

int mergePulled(SqlConnection& connection, std::vector<SyncEntity> pulled, std::int64_t now,
                const std::optional<QTimeZone>& zone)
{
    std::int64_t cursor = 0;
    for (const SyncEntity& entity : pulled)
        cursor = std::max(cursor, entity.changeSeq);
    const int joins = mergeRemote(connection, std::move(pulled), now, zone);
    connection.execute("INSERT INTO sync_state (id, pull_cursor) VALUES (?, ?) ON CONFLICT(id) DO UPDATE SET "
                       "pull_cursor=excluded.pull_cursor",
                       {stateRow, cursor});
    return joins;
}

int mergeRemote(SqlConnection& connection, std::vector<SyncEntity> remote, std::int64_t now,
                const std::optional<QTimeZone>& zone)
{
    // Read once for both: nothing changes the bookkeeping before the
    // acceptance decides.
    const Metadata metadata = readMetadata(connection);
    std::vector<SyncEntity> pulled = withoutEchoes(connection, metadata, std::move(remote));
    if (pulled.empty())
        return 0;

    const AppData local = VarnRepository::readSnapshot(connection);
    QHash<QString, std::size_t> index;
    std::vector<SyncEntity> localEntities = keyedEntities(local, knownEntryIds(connection, zone), index);
    std::vector<SyncEntity> joinedCheckIns;
    const std::vector<SyncEntity> accepted =
        acceptedRemote(connection, metadata, localEntities, std::move(pulled), now, joinedCheckIns);
    const std::vector<SyncEntity> parked = parkedOrphans(connection);
    const bool childrenMayMove = mayOrphanOrRenumber(localEntities, accepted, !parked.empty());
    localEntities.insert(localEntities.end(), parked.begin(), parked.end());

    int joinedDays = 0;
    const std::vector<SyncEntity> joinedForms = withJoined(accepted, joinedCheckIns);
    const AppData merged =
        Codec::merge(local, std::move(localEntities), joinedCheckIns.empty() ? accepted : joinedForms, &joinedDays);
    if (!(merged == local)) {
        VarnRepository::writeSnapshot(connection, merged, now);
        connection.countOutsideWrite();
    }

    for (const SyncEntity& entity : accepted)
        connection.execute(
            "INSERT INTO sync_metadata (id, entity_type, entity_id, remote_revision, sync_status, local_fingerprint, "
            "deleted_at) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
            "remote_revision=excluded.remote_revision, sync_status=excluded.sync_status, "
            "local_fingerprint=excluded.local_fingerprint, deleted_at=excluded.deleted_at",
            {Codec::key(entity), entity.entityType, entity.entityId, entity.revision, synced,
             Codec::fingerprint(entity),
             entity.deletedAt ? SqlValue(toUnixSeconds(*entity.deletedAt)) : SqlValue(nullptr)});

    if (childrenMayMove) {
        QHash<QString, std::size_t> present;
        const std::vector<SyncEntity> mergedEntities = keyedEntities(merged, knownEntryIds(connection, zone), present);
        parkOrphans(connection, present, index, accepted);
        queueRenumbered(connection, mergedEntities, now);
    }
    // A joined day goes out as one entry under one id, the other id deleted
    // and its photos moved over.
    const int joins = int(joinedCheckIns.size()) + joinedDays;
    if (joins > 0)
        capture(connection, merged, now, zone);
    return joins;
}

} // namespace varn::bookkeeping
