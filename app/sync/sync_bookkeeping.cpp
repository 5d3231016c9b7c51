#include "sync_bookkeeping.h"

#include "json_form.h"
#include "sync_document_codec.h"

namespace varn::bookkeeping {

using Codec = SyncDocumentCodec;

Metadata readMetadata(SqlConnection& connection, std::size_t expected, bool onlyPositioned)
{
    Metadata metadata;
    metadata.rows.reserve(expected);
    metadata.byKey.reserve(qsizetype(expected));
    const std::string sql =
        std::string("SELECT id, local_fingerprint, remote_revision, deleted_at, sync_status FROM sync_metadata")
        + (onlyPositioned ? " WHERE entity_type IN ('sticky_step', 'collection', 'collection_item')" : "");
    // The row id is the entity's key, so none is built per row.
    connection.query(sql, {}, [&](const SqlRow& row) {
        QString key = row.qtext("id");
        metadata.byKey.insert(key, metadata.rows.size());
        metadata.rows.push_back({.key = std::move(key),
                                 .fingerprint = row.text("local_fingerprint"),
                                 .revision = row.integer("remote_revision"),
                                 .deleted = row.optionalInteger("deleted_at").has_value(),
                                 .orphaned = row.text("sync_status") == orphaned,
                                 .pending = row.text("sync_status") == pending,
                                 .moved = row.text("sync_status") == moved});
    });
    return metadata;
}

bool isUnchosenAppearance(const SyncEntity& entity, const MetadataRow* known)
{
    static const std::string defaults = Codec::fingerprint(Codec::encode(AppData{}).back());
    return !known && entity.entityType == QLatin1String(Codec::syncSetting) && Codec::fingerprint(entity) == defaults;
}

bool samePayloadAndParent(std::string_view a, std::string_view b)
{
    constexpr std::string_view position = ",\"position\":";
    const std::size_t endA = a.rfind(position);
    const std::size_t endB = b.rfind(position);
    return endA != std::string_view::npos && endA == endB && a.substr(0, endA) == b.substr(0, endB);
}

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

std::vector<SyncEntity> keyedEntities(const AppData& data, QHash<QString, std::size_t>& index,
                                      std::vector<QString>* keys)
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

} // namespace varn::bookkeeping
