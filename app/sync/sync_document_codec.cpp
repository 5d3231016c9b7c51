#include "sync_document_codec.h"

#include "journal_media_repository.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <optional>

namespace varn {
namespace {

constexpr QChar separator = QChar(u'\0');

std::string text(const QString& value) { return value.toStdString(); }

QString textOf(const Json& payload, const char* name)
{
    const auto found = payload.find(name);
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
    payload["remoteObjectPath"] = text(QStringLiteral("attachments/") + attachment.id + u'/' + attachment.fileName);
    return payload;
}

// The combined set of entities: insertion-ordered, keyed; a removed entity
// leaves an empty slot so the order of the others stays.
class EntityMap {
public:
    void put(SyncEntity entity)
    {
        const QString key = SyncDocumentCodec::key(entity);
        const auto found = index_.constFind(key);
        if (found != index_.cend() && slots_[*found]) {
            slots_[*found] = std::move(entity);
            return;
        }
        index_.insert(key, slots_.size());
        slots_.emplace_back(std::move(entity));
    }

    void remove(const QString& key)
    {
        const auto found = index_.constFind(key);
        if (found == index_.cend())
            return;
        slots_[*found].reset();
        index_.erase(found);
    }

    bool contains(const QString& key) const { return index_.contains(key); }
    const SyncEntity* find(const QString& key) const
    {
        const auto found = index_.constFind(key);
        return found == index_.cend() ? nullptr : &*slots_[*found];
    }

    template <typename Fn> void forEach(const char* type, Fn&& fn) const
    {
        const QLatin1String wanted(type);
        for (const auto& slot : slots_)
            if (slot && slot->entityType == wanted)
                fn(*slot);
    }

private:
    std::vector<std::optional<SyncEntity>> slots_;
    QHash<QString, std::size_t> index_;
};

// Children grouped by their parent's entity id (a missing parent counts as
// the empty text), in map order.
std::map<QString, std::vector<const SyncEntity*>> byParent(const EntityMap& map, const char* type)
{
    std::map<QString, std::vector<const SyncEntity*>> groups;
    map.forEach(type, [&](const SyncEntity& child) { groups[child.parentId.value_or(QString())].push_back(&child); });
    return groups;
}

void sortByPosition(std::vector<const SyncEntity*>& entities)
{
    std::stable_sort(entities.begin(), entities.end(), [](const SyncEntity* a, const SyncEntity* b) {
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
        std::vector<const SyncEntity*> group = groupOf(steps, task.entityId);
        sortByPosition(group);
        Json payload = task.payload;
        payload["steps"] = payloadsOf(group);
        notes.append(StickyNote::fromJson(payload));
    });
    return notes;
}

// A device's own photos live under its local day, while a photo new to this
// device goes where the entry's UTC key puts it: the path already on this
// device wins, so merging never makes a known photo look missing.
QList<JournalEntry> rebuildEntries(const EntityMap& map, const AppData& local)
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
        const QString attachmentId = id != payload.end() && id->is_string()
                                         ? QString::fromStdString(id->get_ref<const std::string&>())
                                         : entity.entityId;
        const QString fileName = payload.contains("fileName") ? textOf(payload, "fileName") : QStringLiteral("image");
        const auto known = localPaths.constFind(attachmentId);
        const QString path = known != localPaths.cend()
                                 ? *known
                                 : JournalMediaRepository::attachmentRelativePath(attachmentId, entryKey, fileName);
        payload["relativePath"] = text(path);
        auto& list = attachments[entryKey];
        if (list.is_null())
            list = Json::array();
        list.push_back(std::move(payload));
    });

    QList<JournalEntry> entries;
    map.forEach(SyncDocumentCodec::journalEntry, [&](const SyncEntity& entity) {
        Json payload = entity.payload;
        const auto found = attachments.find(entity.entityId);
        payload["attachments"] = found == attachments.end() ? Json::array() : found->second;
        entries.append(JournalEntry::fromJson(payload));
    });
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
    return {};
}

QString SyncDocumentCodec::journalEntryId(const JournalEntry& entry) { return entry.date.toUtc().toIso8601(); }

std::vector<SyncEntity> SyncDocumentCodec::encode(const AppData& data)
{
    std::vector<SyncEntity> entities;
    for (const StickyNote& note : data.notes) {
        entities.push_back(entity(stickyTask, note.id, without(note.toJson(), "steps")));
        for (qsizetype i = 0; i < note.steps.size(); ++i) {
            const TaskStep& step = note.steps[i];
            entities.push_back(entity(stickyStep, step.id, step.toJson(), note.id, i));
        }
    }
    for (const JournalEntry& entry : data.entries) {
        const QString id = journalEntryId(entry);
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
        entities.push_back(entity(collection, kept.id, without(kept.toJson(), "references"), std::nullopt, c));
        for (qsizetype r = 0; r < kept.references.size(); ++r) {
            const CollectionReference& reference = kept.references[r];
            const QString id = kept.id + separator + enumNameText(reference.source) + separator + reference.sourceId;
            entities.push_back(entity(collectionItem, id, reference.toJson(), kept.id, r));
        }
    }
    for (const MemoryJarEntry& memory : data.memories)
        entities.push_back(entity(memoryEntry, memory.id, memory.toJson()));

    Json appearance = Json::object();
    appearance["paperTone"] = std::string(enumName(data.paperTone));
    appearance["writingStyle"] = std::string(enumName(data.writingStyle));
    entities.push_back(entity(syncSetting, QString::fromLatin1(appearanceId), std::move(appearance)));
    return entities;
}

AppData SyncDocumentCodec::merge(const AppData& local, const std::vector<SyncEntity>& remote)
{
    return merge(local, encode(local), remote);
}

AppData SyncDocumentCodec::merge(const AppData& local, std::vector<SyncEntity> localEntities,
                                 const std::vector<SyncEntity>& remote)
{
    EntityMap map;
    for (SyncEntity& entity : localEntities)
        map.put(std::move(entity));
    for (const SyncEntity& entity : remote) {
        if (entity.deletedAt)
            map.remove(key(entity));
        else
            map.put(entity);
    }

    AppData merged = local;
    merged.notes = rebuildNotes(map);
    merged.entries = rebuildEntries(map, local);
    merged.brainNodes = readAll<BrainNode>(map, brainNode);
    merged.brainEdges = readAll<BrainEdge>(map, brainEdge);
    merged.notebookNotes = readAll<NotebookNote>(map, notebookNote);
    merged.collections = rebuildCollections(map);
    merged.memories = readAll<MemoryJarEntry>(map, memoryEntry);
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
    out += entity.parentId ? encodeJson(Json(text(*entity.parentId))) : std::string("null");
    out += ",\"position\":";
    out += entity.position ? std::to_string(*entity.position) : std::string("null");
    out += '}';
    return out;
}

} // namespace varn
