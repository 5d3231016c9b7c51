#include "sync_engine.h"

#include "backend_errors.h"
#include "storage_errors.h"
#include "supabase_sync_backend.h"
#include "sync_document_codec.h"
#include "varn_database.h"
#include "varn_repository.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>

namespace varn {
namespace {

using Codec = SyncDocumentCodec;

constexpr const char* upsert = "upsert";
constexpr const char* deletion = "delete";
constexpr const char* pending = "pending";
constexpr const char* synced = "synced";
// A pulled step, photo or collection reference whose record is not here: the
// notebook cannot show it, so it waits, never taken for a local deletion,
// until its record comes back.
constexpr const char* orphaned = "orphaned";
// A queued change of nothing but the position: the order of a record's
// children was numbered afresh after a sibling came or went. It never
// outweighs a pulled change of the entity itself.
constexpr const char* moved = "moved";
constexpr const char* stateRow = "account";

struct MetadataRow {
    QString key;
    std::string fingerprint;
    bool deleted = false;
    bool orphaned = false;
    bool pending = false;
    bool moved = false;
};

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
};

// Metadata rows in the order read, and their index by key.
struct Metadata {
    std::vector<MetadataRow> rows;
    QHash<QString, std::size_t> byKey;

    const MetadataRow* find(const QString& key) const
    {
        const auto found = byKey.constFind(key);
        return found == byKey.cend() ? nullptr : &rows[*found];
    }
};

// `expected` sizes the index up front: growing it row by row costs as much as the read.
// `onlyPositioned`: only the entities that carry a position (children and
// collections), which is all that numbering the children afresh can touch.
Metadata readMetadata(SqlConnection& connection, std::size_t expected = 0, bool onlyPositioned = false)
{
    Metadata metadata;
    metadata.rows.reserve(expected);
    metadata.byKey.reserve(qsizetype(expected));
    const std::string sql =
        std::string("SELECT id, local_fingerprint, deleted_at, sync_status FROM sync_metadata")
        + (onlyPositioned ? " WHERE entity_type IN ('sticky_step', 'collection', 'collection_item')" : "");
    // The row id is the entity's key, so none is built per row.
    connection.query(sql, {}, [&](const SqlRow& row) {
        QString key = row.qtext("id");
        metadata.byKey.insert(key, metadata.rows.size());
        metadata.rows.push_back({.key = std::move(key),
                                 .fingerprint = row.text("local_fingerprint"),
                                 .deleted = row.optionalInteger("deleted_at").has_value(),
                                 .orphaned = row.text("sync_status") == orphaned,
                                 .pending = row.text("sync_status") == pending,
                                 .moved = row.text("sync_status") == moved});
    });
    return metadata;
}

// Every snapshot has an appearance, so a device that never chose one still
// holds the defaults. Until this account's bookkeeping knows the entity, the
// defaults are not a change: a new device must not reset the appearance the
// user chose on the others.
bool isUnchosenAppearance(const SyncEntity& entity, const MetadataRow* known)
{
    static const std::string defaults = Codec::fingerprint(Codec::encode(AppData{}).back());
    return !known && entity.entityType == QLatin1String(Codec::syncSetting) && Codec::fingerprint(entity) == defaults;
}

// Whether two fingerprints differ in the position at most (it comes last).
bool samePayloadAndParent(std::string_view a, std::string_view b)
{
    constexpr std::string_view position = ",\"position\":";
    const std::size_t endA = a.rfind(position);
    const std::size_t endB = b.rfind(position);
    return endA != std::string_view::npos && endA == endB && a.substr(0, endA) == b.substr(0, endB);
}

// Whether the local form differs from what the bookkeeping knows only by its
// position, counting a queued move as such.
bool onlyMoved(const MetadataRow* known, const std::string& localFingerprint)
{
    if (!known || known->deleted || known->orphaned || known->pending)
        return false;
    return (known->moved || localFingerprint != known->fingerprint)
           && samePayloadAndParent(localFingerprint, known->fingerprint);
}

void queue(SqlConnection& connection, const SyncEntity& entity, const char* operation, std::int64_t now,
           const MetadataRow* known)
{
    const QString key = Codec::key(entity);
    const bool isDeletion = std::string_view(operation) == deletion;
    const std::string fingerprint = Codec::fingerprint(entity);
    const char* status = !isDeletion && onlyMoved(known, fingerprint) ? moved : pending;
    connection.execute(
        "INSERT INTO sync_outbox (id, entity_type, entity_id, operation, payload, parent_id, position, queued_at, "
        "attempt_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0) ON CONFLICT(id) DO UPDATE SET "
        "operation=excluded.operation, payload=excluded.payload, parent_id=excluded.parent_id, "
        "position=excluded.position, queued_at=excluded.queued_at, attempt_count=0, last_error=NULL, "
        "next_retry_at=NULL",
        {key, entity.entityType, entity.entityId, operation, encodeJson(entity.payload), entity.parentId,
         entity.position ? SqlValue(*entity.position) : SqlValue(nullptr), now});
    connection.execute(
        "INSERT INTO sync_metadata (id, entity_type, entity_id, remote_revision, sync_status, local_fingerprint, "
        "deleted_at) VALUES (?, ?, ?, 0, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET sync_status=excluded.sync_status, "
        "local_fingerprint=excluded.local_fingerprint, deleted_at=excluded.deleted_at",
        {key, entity.entityType, entity.entityId, status, fingerprint, isDeletion ? SqlValue(now) : SqlValue(nullptr)});
}

// The snapshot's entities by key: a later entity with an equal key (two
// journal entries on one instant) replaces the earlier one in its place.
// `keys` receives each kept entity's key, in the same order.
std::vector<SyncEntity> keyedEntities(const AppData& data, QHash<QString, std::size_t>& index,
                                      std::vector<QString>* keys = nullptr)
{
    std::vector<SyncEntity> encoded = Codec::encode(data);
    std::vector<SyncEntity> entities;
    entities.reserve(encoded.size());
    index.reserve(qsizetype(encoded.size()));
    if (keys)
        keys->reserve(encoded.size());
    for (SyncEntity& entity : encoded) {
        QString key = Codec::key(entity);
        const auto found = index.constFind(key);
        if (found != index.cend()) {
            entities[*found] = std::move(entity);
            continue;
        }
        index.insert(key, entities.size());
        entities.push_back(std::move(entity));
        if (keys)
            keys->push_back(std::move(key));
    }
    return entities;
}

void capture(SqlConnection& connection, const AppData& data, std::int64_t now)
{
    QHash<QString, std::size_t> index;
    std::vector<QString> keys;
    const std::vector<SyncEntity> entities = keyedEntities(data, index, &keys);
    const Metadata metadata = readMetadata(connection, entities.size());

    // Metadata rows of entities still in the snapshot; the others are gone.
    std::vector<bool> present(metadata.rows.size(), false);
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const SyncEntity& entity = entities[i];
        const MetadataRow* known = metadata.find(keys[i]);
        if (known)
            present[std::size_t(known - metadata.rows.data())] = true;
        if (known && !known->deleted && known->fingerprint == Codec::fingerprint(entity))
            continue;
        if (isUnchosenAppearance(entity, known))
            continue;
        queue(connection, entity, upsert, now, known);
    }
    for (std::size_t i = 0; i < metadata.rows.size(); ++i) {
        const MetadataRow& row = metadata.rows[i];
        if (row.deleted || row.orphaned || present[i])
            continue;
        auto [type, id] = Codec::splitKey(row.key);
        queue(connection, SyncEntity{.entityType = type, .entityId = id}, deletion, now, &row);
    }
}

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
                        .movedFrom = row.optionalInteger("moved_from")});
    };
    // Moves wait for the pull, which lets a change pulled meanwhile win; they
    // are stored only on the row they were made on.
    const std::string select = std::string("SELECT o.*, nullif(m.remote_revision, 0) AS moved_from FROM sync_outbox o "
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
// sent: a change queued meanwhile stays queued and pending.
void recordPushed(SqlConnection& connection, const OutboxRow& sent, const SyncEntity& stored)
{
    // A move the backend did not store, its row having changed since: the
    // move is dropped and the bookkeeping left as it is, so the next pull
    // brings the newer row in and numbers the children again.
    if (sent.movedFrom
        && (stored.payload != parseJson(sent.payload) || stored.parentId != sent.parentId
            || stored.position != sent.position || stored.deletedAt)) {
        connection.execute("DELETE FROM sync_outbox WHERE id = ? AND operation = ? AND payload = ?",
                           {sent.id, sent.operation, sent.payload});
        return;
    }
    const int cleared = connection.execute(
        "DELETE FROM sync_outbox WHERE id = ? AND operation = ? AND payload = ? AND parent_id IS ? AND position IS ?",
        {sent.id, sent.operation, sent.payload, sent.parentId, optionalValue(sent.position)});
    const SqlValue deletedAt = stored.deletedAt ? SqlValue(toUnixSeconds(*stored.deletedAt)) : SqlValue(nullptr);
    if (cleared > 0)
        connection.execute("UPDATE sync_metadata SET remote_revision=?, sync_status=?, deleted_at=? WHERE id=?",
                           {stored.revision, synced, deletedAt, sent.id});
    else
        connection.execute("UPDATE sync_metadata SET remote_revision=? WHERE id=?", {stored.revision, sent.id});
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

// The pulled entities that may replace the local form: not one whose local
// change has yet to reach the backend (queued, or made since the last
// capture), which keeps its local form and stays queued.
//
// A local change kept this way is queued at once (if it is not yet), so it
// reaches the backend in this run even if the local form later goes back to
// what was last pulled: otherwise the remote change just passed over would be
// lost here for good, and the two devices would differ. A local change of
// nothing but a position gives way to the pulled form.
std::vector<SyncEntity> acceptedRemote(SqlConnection& connection, const std::vector<SyncEntity>& local,
                                       std::vector<SyncEntity> pulled, std::int64_t now)
{
    QSet<QString> queued;
    connection.query("SELECT id FROM sync_outbox", {}, [&](const SqlRow& row) { queued.insert(row.qtext("id")); });
    const Metadata metadata = readMetadata(connection);
    // Nothing here yet (a new device): everything pulled is taken.
    if (local.empty() && queued.isEmpty() && metadata.rows.empty())
        return pulled;
    QHash<QString, const SyncEntity*> localByKey;
    for (const SyncEntity& entity : local)
        localByKey.insert(Codec::key(entity), &entity);

    std::vector<SyncEntity> accepted;
    accepted.reserve(pulled.size());
    for (const SyncEntity& entity : pulled) {
        const QString key = Codec::key(entity);
        const MetadataRow* known = metadata.find(key);
        const SyncEntity* here = localByKey.value(key);
        const std::string localFingerprint = here ? Codec::fingerprint(*here) : std::string();
        if (here && onlyMoved(known, localFingerprint)) {
            // The pulled form wins; the merge numbers the children again.
            connection.execute("DELETE FROM sync_outbox WHERE id = ?", {key});
            accepted.push_back(entity);
            continue;
        }
        if (queued.contains(key))
            continue;
        const bool changedHere = here ? !isUnchosenAppearance(*here, known)
                                            && (!known || known->deleted || known->fingerprint != localFingerprint)
                                      : known && !known->deleted && !known->orphaned;
        if (!changedHere) {
            accepted.push_back(entity);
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
// the bookkeeping already knows in exactly this form changes nothing here.
std::vector<SyncEntity> withoutEchoes(SqlConnection& connection, std::vector<SyncEntity> pulled)
{
    const Metadata metadata = readMetadata(connection);
    if (metadata.rows.empty())
        return pulled;
    std::erase_if(pulled, [&](const SyncEntity& entity) {
        const MetadataRow* known = metadata.find(Codec::key(entity));
        return known && !known->pending && !known->moved && known->deleted == entity.deletedAt.has_value()
               && (known->deleted || known->fingerprint == Codec::fingerprint(entity));
    });
    return pulled;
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

void mergePulled(SqlConnection& connection, std::vector<SyncEntity> allPulled, std::int64_t now)
{
    std::int64_t cursor = 0;
    for (const SyncEntity& entity : allPulled)
        cursor = std::max(cursor, entity.changeSeq);
    const auto advance = [&] {
        connection.execute("INSERT INTO sync_state (id, pull_cursor) VALUES (?, ?) ON CONFLICT(id) DO UPDATE SET "
                           "pull_cursor=excluded.pull_cursor",
                           {stateRow, cursor});
    };
    std::vector<SyncEntity> pulled = withoutEchoes(connection, std::move(allPulled));
    if (pulled.empty()) {
        advance();
        return;
    }

    const AppData local = VarnRepository::readSnapshot(connection);
    QHash<QString, std::size_t> index;
    std::vector<SyncEntity> localEntities = keyedEntities(local, index);
    const std::vector<SyncEntity> accepted = acceptedRemote(connection, localEntities, std::move(pulled), now);
    const std::vector<SyncEntity> parked = parkedOrphans(connection);
    const bool childrenMayMove = mayOrphanOrRenumber(localEntities, accepted, !parked.empty());
    localEntities.insert(localEntities.end(), parked.begin(), parked.end());

    const AppData merged = Codec::merge(local, std::move(localEntities), accepted);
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
        const std::vector<SyncEntity> mergedEntities = keyedEntities(merged, present);
        parkOrphans(connection, present, index, accepted);
        queueRenumbered(connection, mergedEntities, now);
    }

    advance();
}

SyncEntity entityOf(const OutboxRow& row, const Instant& deletedAt)
{
    SyncEntity entity{.entityType = row.entityType,
                      .entityId = row.entityId,
                      .payload = parseJson(row.payload),
                      .parentId = row.parentId,
                      .position = row.position,
                      .onlyIfRevision = row.movedFrom};
    if (row.operation == deletion)
        entity.deletedAt = deletedAt;
    return entity;
}

} // namespace

SyncEngine::SyncEngine(VarnDatabase& database, SupabaseSyncBackend& backend, QString deviceId, Clock::Source clock)
    : database_(database), backend_(backend), deviceId_(std::move(deviceId)), clock_(std::move(clock))
{
}

std::int64_t SyncEngine::retryDelaySeconds(std::int64_t attempts)
{
    const auto step = static_cast<std::size_t>(std::clamp<std::int64_t>(attempts, 1, retryDelayMinutes.size()) - 1);
    return std::int64_t(retryDelayMinutes[step]) * 60;
}

std::int64_t SyncEngine::nowSeconds() const { return toUnixSeconds(clock_()); }

QCoro::Task<void> SyncEngine::captureLocal(AppData data, std::optional<std::uint64_t> outsideWritesAtWrite)
{
    const std::int64_t now = nowSeconds();
    auto capturing =
        database_.transaction([data = std::move(data), outsideWritesAtWrite, now](SqlConnection& connection) {
            if (outsideWritesAtWrite && *outsideWritesAtWrite != connection.outsideWrites())
                capture(connection, VarnRepository::readSnapshot(connection), now);
            else
                capture(connection, data, now);
        });
    co_await capturing;
}

QCoro::Task<void> SyncEngine::captureStored()
{
    const std::int64_t now = nowSeconds();
    auto capturing = database_.transaction(
        [now](SqlConnection& connection) { capture(connection, VarnRepository::readSnapshot(connection), now); });
    co_await capturing;
}

QCoro::Task<void> SyncEngine::startAfresh()
{
    const std::int64_t now = nowSeconds();
    auto resetting = database_.transaction([now](SqlConnection& connection) {
        connection.execute("DELETE FROM sync_outbox");
        connection.execute("DELETE FROM sync_metadata");
        connection.execute("DELETE FROM sync_state");
        capture(connection, VarnRepository::readSnapshot(connection), now);
    });
    co_await resetting;
}

QCoro::Task<void> SyncEngine::syncNow(bool force)
{
    const Lifetime::Watch alive = lifetime_.watch();
    co_await push(force, false);
    if (!alive)
        co_return;
    co_await pull();
    if (!alive)
        co_return;
    // Then the moves, and the local changes that won over pulled ones.
    co_await push(force, true);
    if (!alive)
        co_return;
    const std::int64_t now = nowSeconds();
    auto recording = database_.transaction([now, device = deviceId_](SqlConnection& connection) {
        connection.execute("INSERT INTO sync_state (id, pull_cursor, last_sync_at, last_error) VALUES ('account', 0, "
                           "?, NULL) ON CONFLICT(id) DO UPDATE SET last_sync_at=excluded.last_sync_at, "
                           "last_error=NULL",
                           {now});
        connection.execute("UPDATE device_installations SET last_sync_at=? WHERE id=?", {now, device});
    });
    co_await recording;
}

QCoro::Task<void> SyncEngine::push(bool force, bool withMoves)
{
    const Lifetime::Watch alive = lifetime_.watch();
    const std::optional<std::int64_t> dueBy = force ? std::nullopt : std::optional(nowSeconds());
    auto selecting = database_.run(
        [dueBy, withMoves](SqlConnection& connection) { return readOutbox(connection, dueBy, withMoves); });
    const std::vector<OutboxRow> rows = co_await selecting;

    for (std::size_t start = 0; start < rows.size() && alive; start += pushBatchSize) {
        const std::vector<OutboxRow> batch(rows.begin() + std::ptrdiff_t(start),
                                           rows.begin() + std::ptrdiff_t(std::min(rows.size(), start + pushBatchSize)));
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
        if (failure) {
            const std::int64_t now = nowSeconds();
            auto recording = database_.transaction([batch, kind = kindOf(failure), now](SqlConnection& connection) {
                recordFailure(connection, batch, kind, now);
            });
            co_await recording;
            std::rethrow_exception(failure);
        }
        auto recording = database_.transaction([batch, stored = std::move(stored)](SqlConnection& connection) {
            for (std::size_t i = 0; i < batch.size(); ++i)
                recordPushed(connection, batch[i], stored[i]);
        });
        co_await recording;
    }
}

QCoro::Task<void> SyncEngine::pull()
{
    const Lifetime::Watch alive = lifetime_.watch();
    auto reading = database_.run([](SqlConnection& connection) { return readCursor(connection); });
    std::int64_t cursor = co_await reading;

    // Pages follow one another until a short one; the cursor only moves in
    // the transaction that merges the rows it covers.
    std::vector<SyncEntity> pulled;
    bool more = true;
    while (more && alive) {
        std::vector<SyncEntity> page = co_await backend_.pull(cursor);
        if (!alive)
            co_return;
        more = page.size() >= std::size_t(SupabaseSyncBackend::pageSize);
        for (SyncEntity& entity : page) {
            cursor = std::max(cursor, entity.changeSeq);
            pulled.push_back(std::move(entity));
        }
        if (pulled.empty() || (more && pulled.size() < pullEntitiesPerTransaction))
            continue;
        const std::int64_t now = nowSeconds();
        auto merging = database_.transaction([pulled = std::move(pulled), now](SqlConnection& connection) mutable {
            mergePulled(connection, std::move(pulled), now);
        });
        pulled = {};
        co_await merging;
    }
}

} // namespace varn
