/*
 * Synchronizes entities with the backend's table through the REST client. `pull` reads one page of
 * rows changed after a cursor, while `push` and `pushBatch` write through upsert procedures. Every
 * answer row becomes a SyncEntity through `fromRow`, which checks each column's type. Ids travel
 * in a stored form with "%" and NUL escaped, so `storedId` and `idFromStored` must stay inverse.
 * `pushBatch` remembers how many rows one answer held and sends no more than that in later calls.
 */
#include "sync/supabase_sync_backend.h"

#include "sync/backend_errors.h"
#include "sync/supabase_rest.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

namespace varn {

namespace {

constexpr const char* rowRecord = "varn_entities row";

// The value of `key`, or null when the row lacks it.
const Json* present(const Json& row, const char* key)
{
    const auto found = row.find(key);
    // A key whose value is JSON null counts as absent, so a null column and a missing one read the
    // same.
    return found == row.end() || found->is_null() ? nullptr : &*found;
}

QString requiredText(const Json& row, const char* key)
{
    const Json* value = present(row, key);
    if (!value || !value->is_string())
        throw FormatError(rowRecord, key, "a text is required");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<std::int64_t> optionalInteger(const Json& row, const char* key)
{
    const Json* value = present(row, key);
    if (!value)
        return std::nullopt;
    // A fractional or text value is refused rather than rounded or parsed.
    if (!value->is_number_integer())
        throw FormatError(rowRecord, key, "an integer or null is required");
    return value->get<std::int64_t>();
}

// The row the backend holds for `entity`, as a pull would read it.
QCoro::Task<SyncEntity> readRow(SupabaseRest& rest, SyncEntity entity)
{
    // The id is matched in its stored form, the one `storedId` wrote.
    const SupabaseRest::Query query{
        {QStringLiteral("select"), QStringLiteral("*")},
        {QStringLiteral("entity_type"), QStringLiteral("eq.") + entity.entityType},
        {QStringLiteral("entity_id"), QStringLiteral("eq.") + SupabaseSyncBackend::storedId(entity.entityId)},
    };
    const Json rows = co_await rest.select(QString::fromLatin1(SupabaseSyncBackend::table), query);
    // An empty answer is a FormatError, not an empty result: the callers read back rows the
    // backend has just stored.
    if (!rows.is_array() || rows.empty())
        throw FormatError(SupabaseSyncBackend::noRowMessage);
    co_return SupabaseSyncBackend::fromRow(rows.front());
}

} // namespace

QCoro::Task<std::vector<SyncEntity>> SupabaseSyncBackend::pull(std::int64_t cursor)
{
    // Rows with change_seq above `cursor`, oldest first, at most `pageSize` of them; a cursor of
    // 41 gives the filter change_seq=gt.41.
    const SupabaseRest::Query query{
        {QStringLiteral("select"), QStringLiteral("*")},
        {QStringLiteral("change_seq"), QStringLiteral("gt.%1").arg(cursor)},
        {QStringLiteral("order"), QStringLiteral("change_seq.asc.nullslast")},
        {QStringLiteral("limit"), QString::number(pageSize)},
    };
    Json rows = co_await rest_.select(QString::fromLatin1(table), query);
    if (!rows.is_array())
        throw FormatError(table, "", "the answer is not a list of rows");
    std::vector<SyncEntity> entities;
    entities.reserve(rows.size());
    for (Json& row : rows) {
        // The payloads are moved out rather than copied: a page holds a
        // thousand of them.
        Json payload;
        // The payload is swapped for an empty object before `fromRow` reads the row, so fromRow
        // copies only that empty object and the real payload is moved in afterwards; a missing or
        // non-object payload stays in the row for fromRow to check.
        if (row.is_object())
            if (const auto found = row.find("payload"); found != row.end() && found->is_object())
                payload = std::exchange(*found, Json::object());
        entities.push_back(fromRow(row));
        if (!payload.is_null())
            entities.back().payload = std::move(payload);
    }
    co_return entities;
}

QCoro::Task<SyncEntity> SupabaseSyncBackend::push(SyncEntity entity, QString sourceDeviceId)
{
    // The procedure's answer may be one row object or an array of rows; storedRow accepts either.
    const Json answer =
        co_await rest_.rpc(QString::fromLatin1(upsertProcedure), upsertParameters(entity, sourceDeviceId));
    co_return storedRow(answer);
}

QCoro::Task<std::vector<SyncEntity>> SupabaseSyncBackend::pushBatch(std::vector<SyncEntity> entities,
                                                                    QString sourceDeviceId)
{
    // One watch serves the whole loop; it is checked after every await because the backend object
    // may be destroyed while a call is suspended.
    const Lifetime::Watch alive = lifetime_.watch();
    std::vector<SyncEntity> stored;
    stored.reserve(entities.size());
    // Each pass sends the next slice, its size the remaining count or `answerRowCap_` if smaller:
    // 2,500 entities under a cap of 1,000 go out as 1,000, 1,000 and 500.
    while (stored.size() < entities.size()) {
        const auto first = entities.begin() + std::ptrdiff_t(stored.size());
        const std::size_t left = entities.size() - stored.size();
        const std::vector<SyncEntity> call(first, first + std::ptrdiff_t(std::min(left, answerRowCap_.value_or(left))));
        const Json answer =
            co_await rest_.rpc(QString::fromLatin1(batchUpsertProcedure), batchParameters(call, sourceDeviceId));
        if (!alive)
            throw clientClosedError("a push");
        std::vector<SyncEntity> rows = storedRows(answer, call);
        // The rest of the call was stored too, but the answer left its rows
        // out: they are read back. Sent again, they would be stored once
        // more over whatever another device wrote to them meanwhile.
        if (rows.size() < call.size())
            answerRowCap_ = rows.size();
        // Each row the answer left out is read back one request at a time, in order, so `stored`
        // keeps the order of `entities`.
        for (std::size_t i = rows.size(); i < call.size(); ++i) {
            SyncEntity row = co_await readRow(rest_, call[i]);
            if (!alive)
                throw clientClosedError("a push");
            rows.push_back(std::move(row));
        }
        std::move(rows.begin(), rows.end(), std::back_inserter(stored));
    }
    co_return stored;
}

SyncEntity SupabaseSyncBackend::storedRow(const Json& answer)
{
    // A single object is wrapped as a one-element array; of several rows only the first is used.
    const Json rows = answer.is_array() ? answer : Json::array({answer});
    if (rows.empty() || !rows.front().is_object())
        throw FormatError(noRowMessage);
    return fromRow(rows.front());
}

std::vector<SyncEntity> SupabaseSyncBackend::storedRows(const Json& answer, const std::vector<SyncEntity>& sent)
{
    const std::size_t received = answer.is_array() ? answer.size() : 0;
    // No rows, or more rows than entities sent, cannot be matched and fail; fewer rows are allowed
    // and the caller reads the rest back.
    if (received == 0 || received > sent.size()) {
        throw FormatError("Varn sync batch returned " + std::to_string(received) + " rows for "
                          + std::to_string(sent.size()) + " entities.");
    }
    std::vector<SyncEntity> entities;
    entities.reserve(received);
    for (const Json& row : answer) {
        SyncEntity entity = fromRow(row);
        // Rows are matched by position: row i must name entity i's type and id. fromRow has
        // decoded the id already, so it is compared with the id as sent.
        const SyncEntity& expected = sent[entities.size()];
        if (entity.entityType != expected.entityType || entity.entityId != expected.entityId) {
            throw FormatError("Varn sync batch answered " + entity.entityType.toStdString() + " "
                              + entity.entityId.toStdString() + " in the place of " + expected.entityType.toStdString()
                              + " " + expected.entityId.toStdString() + ".");
        }
        entities.push_back(std::move(entity));
    }
    return entities;
}

SyncEntity SupabaseSyncBackend::fromRow(const Json& row)
{
    if (!row.is_object())
        throw FormatError(rowRecord, "", "a JSON object is required");
    // Type and id are required; every other column may be null or missing.
    SyncEntity entity{.entityType = requiredText(row, "entity_type"),
                      .entityId = idFromStored(requiredText(row, "entity_id"))};

    if (const Json* payload = present(row, "payload")) {
        if (!payload->is_object())
            throw FormatError(rowRecord, "payload", "an object or null is required");
        entity.payload = *payload;
    }
    if (const Json* parent = present(row, "parent_id")) {
        if (!parent->is_string())
            throw FormatError(rowRecord, "parent_id", "a text or null is required");
        entity.parentId = idFromStored(QString::fromStdString(parent->get<std::string>()));
    }
    entity.position = optionalInteger(row, "position");
    // A missing revision or change_seq reads as 0, while a missing position stays empty.
    entity.revision = optionalInteger(row, "revision").value_or(0);
    entity.changeSeq = optionalInteger(row, "change_seq").value_or(0);
    if (const Json* deleted = present(row, "deleted_at")) {
        // A deletion time must be text that parses as ISO-8601; it is kept in UTC.
        const auto instant =
            deleted->is_string() ? Instant::parseIso8601(deleted->get_ref<const std::string&>()) : std::nullopt;
        if (!instant)
            throw FormatError(rowRecord, "deleted_at", "an ISO-8601 instant is required");
        entity.deletedAt = instant->toUtc();
    }
    return entity;
}

QString SupabaseSyncBackend::storedId(const QString& id)
{
    // Ids without "%" or NUL are stored unchanged, so ordinary ids look the same in the table.
    if (!id.contains(QLatin1Char('%')) && !id.contains(QChar(0)))
        return id;
    QString stored = id;
    // "%" is escaped first; escaping it after NUL would turn the "%" of "%00" into "%2500".
    stored.replace(QLatin1Char('%'), QLatin1String("%25"));
    stored.replace(QChar(0), QLatin1String("%00"));
    return stored;
}

QString SupabaseSyncBackend::idFromStored(const QString& stored)
{
    // Without "%" nothing was escaped. Otherwise a left-to-right scan decodes "%00" and "%25" and
    // keeps any other "%" as it stands: "a%2500" becomes "a%00", the id that storedId turned into
    // it.
    if (!stored.contains(QLatin1Char('%')))
        return stored;
    QString id;
    id.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QStringView rest = QStringView(stored).mid(i);
        if (rest.startsWith(QLatin1String("%00"))) {
            id += QChar(0);
            i += 2;
        } else if (rest.startsWith(QLatin1String("%25"))) {
            id += QLatin1Char('%');
            i += 2;
        } else {
            id += stored[i];
        }
    }
    return id;
}

Json SupabaseSyncBackend::upsertParameters(const SyncEntity& entity, const QString& sourceDeviceId)
{
    const bool deletion = entity.deletedAt.has_value();
    Json parameters = Json::object();
    parameters["p_entity_type"] = entity.entityType.toStdString();
    parameters["p_entity_id"] = storedId(entity.entityId).toStdString();
    // A deletion sends an empty payload, whatever the entity holds, and its time as ISO-8601 in
    // UTC.
    parameters["p_payload"] = deletion ? Json::object() : entity.payload;
    parameters["p_source_device_id"] = sourceDeviceId.toStdString();
    parameters["p_parent_id"] = entity.parentId ? Json(storedId(*entity.parentId).toStdString()) : Json();
    parameters["p_position"] = entity.position ? Json(*entity.position) : Json();
    parameters["p_deleted_at"] = deletion ? Json(entity.deletedAt->toUtc().toIso8601Utf8()) : Json();
    parameters["p_restore"] = false;
    return parameters;
}

Json SupabaseSyncBackend::batchParameters(const std::vector<SyncEntity>& entities, const QString& sourceDeviceId)
{
    Json elements = Json::array();
    for (const SyncEntity& entity : entities) {
        const bool deletion = entity.deletedAt.has_value();
        Json element = Json::object();
        element["entity_type"] = entity.entityType.toStdString();
        element["entity_id"] = storedId(entity.entityId).toStdString();
        element["payload"] = deletion ? Json::object() : entity.payload;
        element["parent_id"] = entity.parentId ? Json(storedId(*entity.parentId).toStdString()) : Json();
        element["position"] = entity.position ? Json(*entity.position) : Json();
        element["deleted_at"] = deletion ? Json(entity.deletedAt->toUtc().toIso8601Utf8()) : Json();
        // Only entities with `onlyIfRevision` carry an if_revision key; the others leave it out
        // instead of sending null.
        if (entity.onlyIfRevision)
            element["if_revision"] = *entity.onlyIfRevision;
        elements.push_back(std::move(element));
    }
    Json parameters = Json::object();
    // Unlike the single upsert, the batch sends no p_restore and gives the device id once for all
    // of its elements.
    parameters["p_entities"] = std::move(elements);
    parameters["p_source_device_id"] = sourceDeviceId.toStdString();
    return parameters;
}

} // namespace varn
