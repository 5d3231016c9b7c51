#pragma once

#include "model/app_models.h"
#include "sync/sync_entity.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <string>
#include <vector>

namespace varn {

// How this device names its journal entries for sync. A day keeps the id it
// was first synced under (`known`, whichever device wrote it and in whatever
// zone), so devices in different zones agree on it; a day new to sync is
// named after its entry's date in UTC, the date's wall-clock time read in
// `zone` (none: the local zone).
struct JournalEntryIds {
    QHash<QDate, QString> known;
    std::optional<QTimeZone> zone;
};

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
    static std::vector<SyncEntity> encode(const AppData& data, const JournalEntryIds& entryIds = {});

    // Lays `remote` over `local` (remote always wins; a tombstone removes)
    // and rebuilds the records from the combined set. Fails with FormatError
    // when a remote payload is not a record. The journal keeps one entry a
    // day: entries of one day under different ids are joined, the remote
    // ones first; `joinedDays` counts the days that were.
    static AppData merge(const AppData& local, const std::vector<SyncEntity>& remote);
    // The same, with `encode(local)` already at hand.
    static AppData merge(const AppData& local, std::vector<SyncEntity> localEntities,
                         const std::vector<SyncEntity>& remote, int* joinedDays = nullptr);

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

    // The entity id of a journal entry new to sync: its date in UTC,
    // ISO-8601, the date's wall-clock time read in `zone` (none: the local zone).
    static QString journalEntryId(const JournalEntry& entry, const std::optional<QTimeZone>& zone = std::nullopt);
    // The day of a journal entry's payload (none when it has no readable date).
    static std::optional<QDate> journalEntryDay(const Json& payload);
};

} // namespace varn
