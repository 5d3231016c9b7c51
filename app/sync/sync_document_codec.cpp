/*
 * Converts a notebook between AppData and a flat list of SyncEntity records. encode turns each
 * record into one entity and splits children into entities of their own: steps, attachments and
 * collection items carry a parent id, and steps, collections and items carry an index position.
 * merge puts the local entities, then the remote ones, into an EntityMap, where a remote entity
 * replaces the local one with the same key and a remote tombstone removes it. It then rebuilds
 * each AppData list from the map. Keys join type and id with U+0000, and fingerprint turns an
 * entity into comparable text.
 */
#include "sync/sync_document_codec.h"

#include "data/files/journal_media_repository.h"
#include "sync/check_in_join.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace varn {
namespace {

// Also joins the parts of brain edge and collection item ids; splitKey cuts at the first one only,
// so a composite id stays whole.
constexpr QChar separator = QChar(u'\0');

std::string text(const QString& value) { return value.toStdString(); }

QString textOf(const Json& payload, const char* name)
{
    const auto found = payload.find(name);
    // A missing or non-string field gives an empty QString.
    if (found == payload.end() || !found->is_string())
        return {};
    return QString::fromStdString(found->get_ref<const std::string&>());
}

// The payload of a record's JSON form with one key left out.
Json without(Json form, const char* key)
{
    form.erase(key);
    return form;
}

SyncEntity entity(const char* type, const QString& id, Json payload, std::optional<QString> parentId = std::nullopt,
                  std::optional<std::int64_t> position = std::nullopt)
{
    return {.entityType = QString::fromLatin1(type),
            .entityId = id,
            .payload = std::move(payload),
            .parentId = std::move(parentId),
            .position = position};
}

Json attachmentPayload(const JournalAttachment& attachment)
{
    Json payload = without(attachment.toJson(), "relativePath");
    // The local relativePath is dropped and a path built from id and file name is sent instead: id
    // `a1` with `p.jpg` gives `attachments/a1/p.jpg`. rebuildEntries computes relativePath again.
    payload["remoteObjectPath"] = text(QStringLiteral("attachments/") + attachment.id + u'/' + attachment.fileName);
    return payload;
}

// The combined set of entities: insertion-ordered, keyed; a removed entity
// leaves an empty slot so the order of the others stays.
class EntityMap {
public:
    // `remote`: the entity came from the backend (the other devices).
    void put(SyncEntity entity, bool remote = false)
    {
        const QString key = SyncDocumentCodec::key(entity);
        const auto found = index_.constFind(key);
        // A key whose slot is still filled is replaced in place, keeping its order, and its origin
        // flag is updated.
        if (found != index_.cend() && slots_[*found]) {
            slots_[*found] = std::move(entity);
            remote_[*found] = remote;
            return;
        }
        // A new key, or one removed earlier (its index entry is gone), is appended at the end.
        index_.insert(key, slots_.size());
        slots_.emplace_back(std::move(entity));
        remote_.push_back(remote);
    }

    void remove(const QString& key)
    {
        const auto found = index_.constFind(key);
        if (found == index_.cend())
            return;
        // The slot is emptied instead of erased so the stored indices of later slots stay valid.
        slots_[*found].reset();
        index_.erase(found);
    }

    bool contains(const QString& key) const { return index_.contains(key); }
    const SyncEntity* find(const QString& key) const
    {
        const auto found = index_.constFind(key);
        // Only indexed keys reach the dereference, and remove erases the index entry together with
        // the slot, so the slot is always filled here.
        return found == index_.cend() ? nullptr : &*slots_[*found];
    }

    template <typename Fn> void forEach(const char* type, Fn&& fn) const
    {
        forEachWithOrigin(type, [&](const SyncEntity& entity, bool) { fn(entity); });
    }
    // `fn(entity, remote)`.
    template <typename Fn> void forEachWithOrigin(const char* type, Fn&& fn) const
    {
        const QLatin1String wanted(type);
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i] && slots_[i]->entityType == wanted)
                fn(*slots_[i], bool(remote_[i]));
    }

private:
    std::vector<std::optional<SyncEntity>> slots_;
    // One flag per slot, parallel to slots_.
    std::vector<char> remote_;
    QHash<QString, std::size_t> index_;
};

// Children grouped by their parent's entity id (a missing parent counts as
// the empty text), in map order.
std::map<QString, std::vector<const SyncEntity*>> byParent(const EntityMap& map, const char* type)
{
    std::map<QString, std::vector<const SyncEntity*>> groups;
    // Children without a parent are grouped under the empty string.
    map.forEach(type, [&](const SyncEntity& child) { groups[child.parentId.value_or(QString())].push_back(&child); });
    return groups;
}

void sortByPosition(std::vector<const SyncEntity*>& entities)
{
    std::stable_sort(entities.begin(), entities.end(), [](const SyncEntity* a, const SyncEntity* b) {
        // The sort is stable, so entities with equal positions keep map order; a missing position
        // sorts as 0.
        return a->position.value_or(0) < b->position.value_or(0);
    });
}

Json payloadsOf(const std::vector<const SyncEntity*>& entities)
{
    Json list = Json::array();
    for (const SyncEntity* entity : entities)
        list.push_back(entity->payload);
    return list;
}

const std::vector<const SyncEntity*>& groupOf(const std::map<QString, std::vector<const SyncEntity*>>& groups,
                                              const QString& parent)
{
    // A static empty group lets a parent with no children be returned by reference.
    static const std::vector<const SyncEntity*> none;
    const auto found = groups.find(parent);
    return found == groups.end() ? none : found->second;
}

template <typename Record> QList<Record> readAll(const EntityMap& map, const char* type)
{
    QList<Record> records;
    map.forEach(type, [&](const SyncEntity& entity) { records.append(Record::fromJson(entity.payload)); });
    return records;
}

QList<StickyNote> rebuildNotes(const EntityMap& map)
{
    auto steps = byParent(map, SyncDocumentCodec::stickyStep);
    QList<StickyNote> notes;
    map.forEach(SyncDocumentCodec::stickyTask, [&](const SyncEntity& task) {
        // A copy, because sorting must not reorder the shared group.
        std::vector<const SyncEntity*> group = groupOf(steps, task.entityId);
        sortByPosition(group);
        Json payload = task.payload;
        // Steps are rebuilt into the task's payload in position order; steps whose task is gone
        // are never visited and drop out.
        payload["steps"] = payloadsOf(group);
        notes.append(StickyNote::fromJson(payload));
    });
    return notes;
}

// One entry a day: entries of one day under different ids (written on two
// devices before either had synced) are joined into one.
//
// A device's own photos live under its local day, while a photo new to this
// device goes where the entry's UTC key puts it: the path already on this
// device wins, so merging never makes a known photo look missing.
QList<JournalEntry> rebuildEntries(const EntityMap& map, const AppData& local, int& joinedDays)
{
    QHash<QString, QString> localPaths;
    for (const JournalEntry& entry : local.entries)
        for (const JournalAttachment& attachment : entry.attachments)
            if (!attachment.relativePath.isEmpty())
                localPaths.insert(attachment.id, attachment.relativePath);

    std::map<QString, Json> attachments;
    map.forEach(SyncDocumentCodec::journalAttachment, [&](const SyncEntity& entity) {
        const QString entryKey = entity.parentId.value_or(QString());
        Json payload = entity.payload;
        const auto id = payload.find("id");
        // The attachment id comes from the payload's `id` string, else from the entity id.
        const QString attachmentId = id != payload.end() && id->is_string()
                                         ? QString::fromStdString(id->get_ref<const std::string&>())
                                         : entity.entityId;
        // A missing file name falls back to "image"; a non-string one becomes empty through
        // textOf.
        const QString fileName = payload.contains("fileName") ? textOf(payload, "fileName") : QStringLiteral("image");
        const auto known = localPaths.constFind(attachmentId);
        const QString path = known != localPaths.cend()
                                 ? *known
                                 : JournalMediaRepository::attachmentRelativePath(attachmentId, entryKey, fileName);
        payload["relativePath"] = text(path);
        auto& list = attachments[entryKey];
        // std::map::operator[] creates a null Json for a new entry, which is made into an array
        // before the push.
        if (list.is_null())
            list = Json::array();
        list.push_back(std::move(payload));
    });

    // Each day's entries in map order, the day in the place of its first.
    struct DayEntry {
        JournalEntry entry;
        bool remote = false;
    };
    std::vector<std::vector<DayEntry>> days;
    QHash<QDate, std::size_t> dayIndex;
    map.forEachWithOrigin(SyncDocumentCodec::journalEntry, [&](const SyncEntity& entity, bool remote) {
        Json payload = entity.payload;
        // Attachments are matched by the entry's entity id, which encode gave them as their parent
        // id.
        const auto found = attachments.find(entity.entityId);
        payload["attachments"] = found == attachments.end() ? Json::array() : found->second;
        JournalEntry entry = JournalEntry::fromJson(payload);
        const QDate day = entry.date.date();
        const auto known = dayIndex.constFind(day);
        // The first entry of a day opens its group; later entries of the same calendar day join
        // it, whatever their ids.
        const std::size_t at = known == dayIndex.cend() ? days.size() : *known;
        if (at == days.size()) {
            dayIndex.insert(day, at);
            days.emplace_back();
        }
        days[at].push_back({std::move(entry), remote});
    });

    QList<JournalEntry> entries;
    entries.reserve(qsizetype(days.size()));
    for (std::vector<DayEntry>& day : days) {
        if (day.size() > 1) {
            // The other devices' check-ins first; the last one joined gives the mood.
            std::stable_partition(day.begin(), day.end(), [](const DayEntry& e) { return e.remote; });
            for (std::size_t i = 1; i < day.size(); ++i)
                day.front().entry = checkins::join(day.front().entry, day[i].entry);
            // Counts days, not entries: a day with three entries adds one.
            ++joinedDays;
        }
        entries.append(std::move(day.front().entry));
    }
    return entries;
}

QList<KelpCollection> rebuildCollections(const EntityMap& map)
{
    auto items = byParent(map, SyncDocumentCodec::collectionItem);
    std::vector<const SyncEntity*> collections;
    map.forEach(SyncDocumentCodec::collection, [&](const SyncEntity& entity) { collections.push_back(&entity); });
    sortByPosition(collections);
    QList<KelpCollection> rebuilt;
    for (const SyncEntity* collection : collections) {
        std::vector<const SyncEntity*> group = groupOf(items, collection->entityId);
        sortByPosition(group);
        Json payload = collection->payload;
        payload["references"] = payloadsOf(group);
        rebuilt.append(KelpCollection::fromJson(payload));
    }
    return rebuilt;
}

} // namespace

QString SyncDocumentCodec::key(const QString& entityType, const QString& entityId)
{
    return entityType + separator + entityId;
}

std::pair<QString, QString> SyncDocumentCodec::splitKey(const QString& key)
{
    const qsizetype at = key.indexOf(separator);
    // Text without a separator is taken whole as the type, with an empty id.
    if (at < 0)
        return {key, QString()};
    return {key.left(at), key.mid(at + 1)};
}

QString SyncDocumentCodec::parentType(const QString& type)
{
    if (type == QLatin1String(stickyStep))
        return QString::fromLatin1(stickyTask);
    if (type == QLatin1String(journalAttachment))
        return QString::fromLatin1(journalEntry);
    if (type == QLatin1String(collectionItem))
        return QString::fromLatin1(collection);
    // Types that have no parent give an empty string.
    return {};
}

QString SyncDocumentCodec::journalEntryId(const JournalEntry& entry, const std::optional<QTimeZone>& zone)
{
    if (!zone)
        return entry.date.toUtc().toIso8601();
    const CivilTime wall = entry.date.civil();
    // The entry's wall-clock fields are read as a time in `zone`. QTime is built to whole seconds,
    // so the microseconds are added back: a wall time ending in `.25` gives the zone's
    // milliseconds times 1000 plus 250000.
    const QDateTime there(QDate(wall.year, wall.month, wall.day), QTime(wall.hour, wall.minute, wall.second), *zone);
    return Instant::fromMicrosSinceEpoch(there.toMSecsSinceEpoch() * 1000 + wall.microsecond, true).toIso8601();
}

std::optional<QDate> SyncDocumentCodec::journalEntryDay(const Json& payload)
{
    const auto date = payload.find("date");
    if (date == payload.end() || !date->is_string())
        return std::nullopt;
    const std::optional<Instant> instant = Instant::parseIso8601(date->get_ref<const std::string&>());
    // An unparseable date gives no day.
    return instant ? std::optional(instant->date()) : std::nullopt;
}

std::vector<SyncEntity> SyncDocumentCodec::encode(const AppData& data, const JournalEntryIds& entryIds)
{
    std::vector<SyncEntity> entities;
    for (const StickyNote& note : data.notes) {
        entities.push_back(entity(stickyTask, note.id, without(note.toJson(), "steps")));
        for (qsizetype i = 0; i < note.steps.size(); ++i) {
            const TaskStep& step = note.steps[i];
            entities.push_back(entity(stickyStep, step.id, step.toJson(), note.id, i));
        }
    }
    // A known id names one entry of its day (the first), so no entry is lost
    // under another's id.
    QSet<QDate> named;
    for (const JournalEntry& entry : data.entries) {
        QString id;
        // Only the first entry of each day takes the known id; `named` marks the day even when it
        // has no known id, so the day's later entries get ids computed by journalEntryId.
        if (!entryIds.known.isEmpty()) {
            const QDate day = entry.date.date();
            const auto known = entryIds.known.constFind(day);
            if (known != entryIds.known.cend() && !named.contains(day))
                id = *known;
            named.insert(day);
        }
        if (id.isEmpty())
            id = journalEntryId(entry, entryIds.zone);
        entities.push_back(entity(journalEntry, id, without(entry.toJson(), "attachments")));
        for (const JournalAttachment& attachment : entry.attachments)
            entities.push_back(entity(journalAttachment, attachment.id, attachmentPayload(attachment), id));
    }
    for (const BrainNode& node : data.brainNodes)
        entities.push_back(entity(brainNode, node.id, node.toJson()));
    for (const BrainEdge& edge : data.brainEdges)
        entities.push_back(entity(brainEdge, edge.from + separator + edge.to, edge.toJson()));
    for (const NotebookNote& note : data.notebookNotes)
        entities.push_back(entity(notebookNote, note.id, note.toJson()));
    for (qsizetype c = 0; c < data.collections.size(); ++c) {
        const KelpCollection& kept = data.collections[c];
        // A collection's position is its index in the list; its items are numbered within the
        // collection.
        entities.push_back(entity(collection, kept.id, without(kept.toJson(), "references"), std::nullopt, c));
        for (qsizetype r = 0; r < kept.references.size(); ++r) {
            const CollectionReference& reference = kept.references[r];
            // The item id joins the collection id, the source's enum name and the source id with
            // the separator.
            const QString id = kept.id + separator + enumNameText(reference.source) + separator + reference.sourceId;
            entities.push_back(entity(collectionItem, id, reference.toJson(), kept.id, r));
        }
    }
    for (const MemoryJarEntry& memory : data.memories)
        entities.push_back(entity(memoryEntry, memory.id, memory.toJson()));

    Json appearance = Json::object();
    appearance["paperTone"] = std::string(enumName(data.paperTone));
    appearance["writingStyle"] = std::string(enumName(data.writingStyle));
    // The appearance is always pushed last; isUnchosenAppearance reads it with `back()`.
    entities.push_back(entity(syncSetting, QString::fromLatin1(appearanceId), std::move(appearance)));
    return entities;
}

AppData SyncDocumentCodec::merge(const AppData& local, const std::vector<SyncEntity>& remote)
{
    // Encodes local with a default-constructed JournalEntryIds instead of ids read from the
    // bookkeeping.
    return merge(local, encode(local), remote);
}

AppData SyncDocumentCodec::merge(const AppData& local, std::vector<SyncEntity> localEntities,
                                 const std::vector<SyncEntity>& remote, int* joinedDays)
{
    EntityMap map;
    // Local entities go in first so that remote ones of the same key replace them and are flagged
    // as remote.
    for (SyncEntity& entity : localEntities)
        map.put(std::move(entity));
    for (const SyncEntity& entity : remote) {
        // A tombstone removes the key; a later remote entity with that key is appended again at
        // the end.
        if (entity.deletedAt)
            map.remove(key(entity));
        else
            map.put(entity, true);
    }

    // Fields not rebuilt below are carried over from local.
    AppData merged = local;
    merged.notes = rebuildNotes(map);
    int joined = 0;
    merged.entries = rebuildEntries(map, local, joined);
    if (joinedDays)
        *joinedDays = joined;
    merged.brainNodes = readAll<BrainNode>(map, brainNode);
    merged.brainEdges = readAll<BrainEdge>(map, brainEdge);
    merged.notebookNotes = readAll<NotebookNote>(map, notebookNote);
    merged.collections = rebuildCollections(map);
    merged.memories = readAll<MemoryJarEntry>(map, memoryEntry);
    // Without an appearance entity (for example, after a tombstone), local's appearance stays; an
    // unknown name falls back to local's value for that field alone.
    if (const SyncEntity* appearance =
            map.find(key(QString::fromLatin1(syncSetting), QString::fromLatin1(appearanceId)))) {
        const Json& payload = appearance->payload;
        merged.paperTone = enumNamed<PaperTone>(textOf(payload, "paperTone")).value_or(local.paperTone);
        merged.writingStyle = enumNamed<WritingStyle>(textOf(payload, "writingStyle")).value_or(local.writingStyle);
    }
    return merged;
}

std::string SyncDocumentCodec::fingerprint(const SyncEntity& entity)
{
    // Written around the payload's own text, so the payload is encoded once
    // and by the same encoder as every other payload.
    std::string out = "{\"payload\":";
    out += encodeJson(entity.payload);
    out += ",\"parentId\":";
    // The parent id is encoded as a JSON string. The position is written last so
    // samePayloadAndParent can cut the text there.
    out += entity.parentId ? encodeJson(Json(text(*entity.parentId))) : std::string("null");
    out += ",\"position\":";
    out += entity.position ? std::to_string(*entity.position) : std::string("null");
    out += '}';
    return out;
}

} // namespace varn
