#pragma once

#include "app_models.h"
#include "sync_entity.h"

#include <QString>

#include <string>
#include <vector>

namespace varn {

// The translation between the notebook snapshot and the flat set of sync
// entities the backend stores: one entity per record and per child record.
// Pure: no input or output, no state.
class SyncDocumentCodec {
public:
    // Entity types, as they travel to the backend and are stored.
    static constexpr const char* stickyTask = "sticky_task";
    static constexpr const char* stickyStep = "sticky_step";
    static constexpr const char* journalEntry = "journal_entry";
    static constexpr const char* journalAttachment = "journal_attachment";
    static constexpr const char* brainNode = "brain_node";
    static constexpr const char* brainEdge = "brain_edge";
    static constexpr const char* notebookNote = "notebook_note";
    static constexpr const char* collection = "collection";
    static constexpr const char* collectionItem = "collection_item";
    static constexpr const char* memoryEntry = "memory_entry";
    static constexpr const char* syncSetting = "sync_setting";
    static constexpr const char* appearanceId = "appearance";

    // The entities that describe `data` completely, parents before their
    // children, the appearance last.
    static std::vector<SyncEntity> encode(const AppData& data);

    // Lays `remote` over `local` (remote always wins; a tombstone removes)
    // and rebuilds the records from the combined set. Fails with FormatError
    // when a remote payload is not a record.
    static AppData merge(const AppData& local, const std::vector<SyncEntity>& remote);
    // The same, with `encode(local)` already at hand.
    static AppData merge(const AppData& local, std::vector<SyncEntity> localEntities,
                         const std::vector<SyncEntity>& remote);

    // The one string that names an entity everywhere: type, U+0000, id.
    static QString key(const QString& entityType, const QString& entityId);
    static QString key(const SyncEntity& entity) { return key(entity.entityType, entity.entityId); }
    // Type and id of a key (the id keeps any further U+0000).
    static std::pair<QString, QString> splitKey(const QString& key);

    // The compact JSON of {"payload", "parentId", "position"}: two entities
    // are the same for sync exactly when these texts are equal.
    static std::string fingerprint(const SyncEntity& entity);

    // The type of the entity a child entity belongs to (a step's task, a
    // photo's entry, a reference's collection); empty for other types.
    static QString parentType(const QString& entityType);

    // The entity id of a journal entry: its date in UTC, ISO-8601.
    static QString journalEntryId(const JournalEntry& entry);
};

} // namespace varn
