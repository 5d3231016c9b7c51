#pragma once

#include "data/database/sql_connection.h"
#include "model/app_models.h"
#include "sync/sync_document_codec.h"
#include "sync/sync_entity.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sync engine's bookkeeping in the database, shared by its capture, push
// and merge: what the outbox and the metadata rows say, and how an entity is
// queued. Every function runs inside the caller's job on its connection.
namespace varn::bookkeeping {

inline constexpr const char* upsert = "upsert";
inline constexpr const char* deletion = "delete";
inline constexpr const char* pending = "pending";
inline constexpr const char* synced = "synced";
// A pulled step, photo or collection reference whose record is not here: the
// notebook cannot show it, so it waits, never taken for a local deletion,
// until its record comes back.
inline constexpr const char* orphaned = "orphaned";
// A queued change of nothing but the position: the order of a record's
// children was numbered afresh after a sibling came or went. It never
// outweighs a pulled change of the entity itself.
inline constexpr const char* moved = "moved";
// Synced under the account signed in before this one: a copy that the
// account now signed in has yet to confirm by sending it in its first pull.
inline constexpr const char* unconfirmed = "unconfirmed";
// Queued only because the account signed in lacked it: a copy of what this
// device had synced with another account, no change of its own. It counts as
// pending until it is sent; a switch to another account before then takes it
// back out of the outbox, as it was never this device's change.
inline constexpr const char* lacking = "lacking";
inline constexpr const char* stateRow = "account";

struct MetadataRow {
    QString key;
    std::string fingerprint;
    bool deleted = false;
    bool orphaned = false;
    // A change of this device's, or a copy the account lacks, yet to be sent.
    bool pending = false;
    bool moved = false;
    bool unconfirmed = false;
    // The backend's revision last seen; 0 while the account's row is unknown here.
    std::int64_t remoteRevision = 0;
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
Metadata readMetadata(SqlConnection& connection, std::size_t expected = 0, bool onlyPositioned = false);

// Every snapshot has an appearance, so a device that never chose one still
// holds the defaults. Until this account's bookkeeping knows the entity, the
// defaults are not a change: a new device must not reset the appearance the
// user chose on the others.
bool isUnchosenAppearance(const SyncEntity& entity, const MetadataRow* known);

// Whether two fingerprints differ in the position at most (it comes last).
bool samePayloadAndParent(std::string_view a, std::string_view b);

// Whether the local form differs from what the bookkeeping knows only by its
// position, counting a queued move as such.
bool onlyMoved(const MetadataRow* known, const std::string& localFingerprint);

// Queues `entity` (an upsert or a deletion) in place of whatever was queued
// for it, and records it as pending, or as a move when only its position
// changed since `known`.
void queue(SqlConnection& connection, const SyncEntity& entity, const char* operation, std::int64_t now,
           const MetadataRow* known);

// The ids the journal's days are synced under, as the bookkeeping knows them
// (of two ids of one day, which a join of the two check-ins is about to
// leave one, the smaller); new days are named in `zone`.
JournalEntryIds knownEntryIds(SqlConnection& connection, const std::optional<QTimeZone>& zone);

// The snapshot's entities by key: a later entity with an equal key (two
// journal entries on one instant) replaces the earlier one in its place.
// `keys` receives each kept entity's key, in the same order.
std::vector<SyncEntity> keyedEntities(const AppData& data, const JournalEntryIds& entryIds,
                                      QHash<QString, std::size_t>& index, std::vector<QString>* keys = nullptr);

// Queues every entity of `data` that differs from what was last queued or
// pulled, and a deletion for every known entity that is gone (parked
// children aside). New journal days are named in `zone`.
void capture(SqlConnection& connection, const AppData& data, std::int64_t now, const std::optional<QTimeZone>& zone);

} // namespace varn::bookkeeping
