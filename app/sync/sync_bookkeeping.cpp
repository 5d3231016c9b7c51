/*
 * Keeps the local sync tables in step with the notebook. capture encodes a snapshot and compares
 * each entity with its sync_metadata row. It queues an upsert for new or changed entities and a
 * deletion for known ones that vanished. Each queued change goes through queue, which writes one
 * sync_outbox row and one sync_metadata row under the same key. onlyMoved and samePayloadAndParent
 * tell from fingerprints alone whether a change touches only the position. knownEntryIds feeds
 * keyedEntities so a journal day keeps the id it already has in the metadata.
 */
#include "sync/sync_bookkeeping.h"

#include "model/json_form.h"
#include "sync/sync_document_codec.h"

namespace varn::bookkeeping {

using Codec = SyncDocumentCodec;

Metadata readMetadata(SqlConnection& connection, std::size_t expected, bool onlyPositioned)
{
    Metadata metadata;
    metadata.rows.reserve(expected);
    metadata.byKey.reserve(qsizetype(expected));
    const std::string sql =
        std::string("SELECT id, local_fingerprint, deleted_at, sync_status, remote_revision FROM sync_metadata")
        + (onlyPositioned ? " WHERE entity_type IN ('sticky_step', 'collection', 'collection_item')" : "");
    // The row id is the entity's key, so none is built per row.
    connection.query(sql, {}, [&](const SqlRow& row) {
        QString key = row.qtext("id");
        const std::string status = row.text("sync_status");
        metadata.byKey.insert(key, metadata.rows.size());
        // Both pending and lacking rows set `pending`, so a lacking copy is never downgraded to a
        // move by onlyMoved.
        metadata.rows.push_back({.key = std::move(key),
                                 .fingerprint = row.text("local_fingerprint"),
                                 .deleted = row.optionalInteger("deleted_at").has_value(),
                                 .orphaned = status == orphaned,
                                 .pending = status == pending || status == lacking,
                                 .moved = status == moved,
                                 .unconfirmed = status == unconfirmed,
                                 .remoteRevision = row.optionalInteger("remote_revision").value_or(0)});
    });
    return metadata;
}

bool isUnchosenAppearance(const SyncEntity& entity, const MetadataRow* known)
{
    // Computed once: encode always ends with the appearance entity, so `back()` of an empty
    // AppData's encoding is the default appearance.
    static const std::string defaults = Codec::fingerprint(Codec::encode(AppData{}).back());
    // Once the metadata knows the appearance, a return to the defaults is a change like any other
    // and gets queued.
    return !known && entity.entityType == QLatin1String(Codec::syncSetting) && Codec::fingerprint(entity) == defaults;
}

bool samePayloadAndParent(std::string_view a, std::string_view b)
{
    // Relies on fingerprint writing the position last; rfind takes the outer marker even if a
    // payload has a "position" key of its own. For example, `...,"parentId":"t1","position":2}`
    // and the same text ending in 5 match.
    constexpr std::string_view position = ",\"position\":";
    const std::size_t endA = a.rfind(position);
    const std::size_t endB = b.rfind(position);
    // Equal cut points let the prefixes be compared directly; a fingerprint without the marker
    // never matches.
    return endA != std::string_view::npos && endA == endB && a.substr(0, endA) == b.substr(0, endB);
}

bool onlyMoved(const MetadataRow* known, const std::string& localFingerprint)
{
    // A deleted, orphaned or pending row is never turned into a move, so a queued content change
    // keeps its weight.
    if (!known || known->deleted || known->orphaned || known->pending)
        return false;
    // An already-moved row whose fingerprint has not changed stays a move rather than becoming
    // pending.
    return (known->moved || localFingerprint != known->fingerprint)
           && samePayloadAndParent(localFingerprint, known->fingerprint);
}

void queue(SqlConnection& connection, const SyncEntity& entity, const char* operation, std::int64_t now,
           const MetadataRow* known)
{
    const QString key = Codec::key(entity);
    const bool isDeletion = std::string_view(operation) == deletion;
    const std::string fingerprint = Codec::fingerprint(entity);
    // Deletions are always recorded as pending.
    const char* status = !isDeletion && onlyMoved(known, fingerprint) ? moved : pending;
    // On conflict the new operation and payload replace whatever was queued for this key, and the
    // retry state restarts at zero, so only the latest form is sent.
    connection.execute(
        "INSERT INTO sync_outbox (id, entity_type, entity_id, operation, payload, parent_id, position, queued_at, "
        "attempt_count) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0) ON CONFLICT(id) DO UPDATE SET "
        "operation=excluded.operation, payload=excluded.payload, parent_id=excluded.parent_id, "
        "position=excluded.position, queued_at=excluded.queued_at, attempt_count=0, last_error=NULL, "
        "next_retry_at=NULL",
        {key, entity.entityType, entity.entityId, operation, encodeJson(entity.payload), entity.parentId,
         entity.position ? SqlValue(*entity.position) : SqlValue(nullptr), now});
    // remote_revision is 0 only for a new key; an existing row keeps its revision. deleted_at
    // holds the queue time for a deletion and is cleared by an upsert.
    connection.execute(
        "INSERT INTO sync_metadata (id, entity_type, entity_id, remote_revision, sync_status, local_fingerprint, "
        "deleted_at) VALUES (?, ?, ?, 0, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET sync_status=excluded.sync_status, "
        "local_fingerprint=excluded.local_fingerprint, deleted_at=excluded.deleted_at",
        {key, entity.entityType, entity.entityId, status, fingerprint, isDeletion ? SqlValue(now) : SqlValue(nullptr)});
}

namespace {

// The day of a journal entry's fingerprint; the date leads the payload of
// every entry this notebook writes, so it is read without parsing the rest.
std::optional<QDate> dayOfEntryFingerprint(const std::string& fingerprint)
{
    constexpr std::string_view lead = "{\"payload\":{\"date\":\"";
    const std::string_view text(fingerprint);
    // Fast path: takes the quoted text right after the lead.
    if (text.starts_with(lead)) {
        const std::size_t end = text.find('"', lead.size());
        if (end != std::string_view::npos)
            if (const auto date = Instant::parseIso8601(text.substr(lead.size(), end - lead.size())))
                return date->date();
    }
    // Reached when the lead does not match or its date fails to parse: the whole fingerprint is
    // parsed instead.
    const Json form = parseJson(fingerprint);
    const auto payload = form.find("payload");
    return payload != form.end() && payload->is_object() ? Codec::journalEntryDay(*payload) : std::nullopt;
}

} // namespace

JournalEntryIds knownEntryIds(SqlConnection& connection, const std::optional<QTimeZone>& zone)
{
    JournalEntryIds ids{.zone = zone};
    // Deleted and orphaned entries are left out, so their ids are never offered again for a day.
    connection.query("SELECT entity_id, local_fingerprint FROM sync_metadata WHERE entity_type = ? AND deleted_at "
                     "IS NULL AND sync_status <> ?",
                     {Codec::journalEntry, orphaned}, [&](const SqlRow& row) {
                         const std::optional<QDate> day = dayOfEntryFingerprint(row.text("local_fingerprint"));
                         if (!day)
                             return;
                         QString id = row.qtext("entity_id");
                         // When one day has two ids, the smaller one wins regardless of row order.
                         const auto known = ids.known.find(*day);
                         if (known == ids.known.end())
                             ids.known.insert(*day, std::move(id));
                         else if (id < *known)
                             *known = std::move(id);
                     });
    return ids;
}

std::vector<SyncEntity> keyedEntities(const AppData& data, const JournalEntryIds& entryIds,
                                      QHash<QString, std::size_t>& index, std::vector<QString>* keys)
{
    std::vector<SyncEntity> encoded = Codec::encode(data, entryIds);
    std::vector<SyncEntity> entities;
    entities.reserve(encoded.size());
    index.reserve(qsizetype(encoded.size()));
    if (keys)
        keys->reserve(encoded.size());
    for (SyncEntity& entity : encoded) {
        QString key = Codec::key(entity);
        const auto found = index.constFind(key);
        // A duplicate key overwrites the earlier slot in place; `keys` already holds that key, so
        // nothing is appended.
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

void capture(SqlConnection& connection, const AppData& data, std::int64_t now, const std::optional<QTimeZone>& zone)
{
    QHash<QString, std::size_t> index;
    std::vector<QString> keys;
    const std::vector<SyncEntity> entities = keyedEntities(data, knownEntryIds(connection, zone), index, &keys);
    const Metadata metadata = readMetadata(connection, entities.size());

    // Metadata rows of entities still in the snapshot; the others are gone.
    std::vector<bool> present(metadata.rows.size(), false);
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const SyncEntity& entity = entities[i];
        const MetadataRow* known = metadata.find(keys[i]);
        if (known)
            present[std::size_t(known - metadata.rows.data())] = true;
        // A row marked deleted is queued again even when its fingerprint matches, because the
        // entity is back in the snapshot.
        if (known && !known->deleted && known->fingerprint == Codec::fingerprint(entity))
            continue;
        if (isUnchosenAppearance(entity, known))
            continue;
        queue(connection, entity, upsert, now, known);
    }
    for (std::size_t i = 0; i < metadata.rows.size(); ++i) {
        const MetadataRow& row = metadata.rows[i];
        // Orphaned rows are skipped: their records are missing on purpose, not deleted here.
        if (row.deleted || row.orphaned || present[i])
            continue;
        auto [type, id] = Codec::splitKey(row.key);
        // The deletion carries only the type and id that splitKey recovers from the key, with no
        // payload, parent or position.
        queue(connection, SyncEntity{.entityType = type, .entityId = id}, deletion, now, &row);
    }
}

} // namespace varn::bookkeeping
