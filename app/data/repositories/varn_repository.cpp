/*
 * Maps the whole AppData snapshot onto SQLite tables and back. A write first reduces the snapshot
 * to its stored form. Then, for each table, it deletes the rows whose ids are gone and upserts the
 * rest under one timestamp. Sticky steps, journal attachments and collection references live in
 * child tables, so their parents are stored without those lists. A read loads each child table
 * once, grouped by parent id, and attaches the groups while it parses the parent payloads in
 * order. The public coroutines hand these bodies to the database as jobs or transactions, and
 * writeChange uses the outside-write counter to choose between writing a change as it is and
 * rebasing it.
 */
#include "data/repositories/varn_repository.h"

#include "data/repositories/snapshot_rebase.h"
#include "data/repositories/stored_form.h"

#include <unordered_map>
#include <vector>

namespace varn {
namespace {

// The std::string form is what gets bound as a parameter and used as a map key, so ids written
// here and the parent keys read back compare in the same form.
std::string utf8(const QString& text) { return text.toStdString(); }

// The record's JSON without its child list, which has rows of its own. The
// list is emptied first so its elements are never written.
template <typename R, typename Children> std::string payloadWithout(R record, Children R::*children, const char* key)
{
    (record.*children).clear();
    // The record is taken by value, so clearing its list changes only this copy. The key goes on
    // to toJsonText, which passes it to the text writer as the one key to leave out.
    return record.toJsonText(key);
}

// Deletes the rows of `table` whose id is not in `kept`. The rows of records
// that are gone go by cascade from their parents' tables. The kept ids travel
// as one JSON array parameter, so one prepared statement serves any size of
// notebook; they are hex-encoded because some ids hold U+0000.
void deleteMissing(SqlConnection& connection, const std::string& table, const std::vector<std::string>& kept)
{
    // With no ids to keep, the whole table is emptied, and no empty array is ever bound.
    if (kept.empty()) {
        connection.execute("DELETE FROM " + table);
        return;
    }
    // The digits are upper case to match the text that SQLite's hex() returns for the stored id.
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string list = "[";
    for (const std::string& id : kept) {
        if (list.size() > 1)
            list += ',';
        list += '"';
        // Each byte becomes two digits, high nibble first. An id with the bytes 0x61 0x00 is
        // written as "6100", so the list for that one id is ["6100"].
        for (const unsigned char byte : id) {
            list += digits[byte >> 4];
            list += digits[byte & 0x0F];
        }
        list += '"';
    }
    list += ']';
    // json_each yields each array element as a row, so NOT IN spares every listed id and deletes
    // every other row. The rows it spares are left for the upserts that follow.
    connection.execute("DELETE FROM " + table + " WHERE hex(id) NOT IN (SELECT value FROM json_each(?))",
                       {std::move(list)});
}

// A table of records stored as one payload row each.
template <typename R, typename RowId, typename Payload>
void writePayloadTable(SqlConnection& connection, const char* table, const QList<R>& records, RowId rowId,
                       Payload payload, std::int64_t now)
{
    // ids[i] is the row id of records[i], and the upsert loop below depends on that pairing.
    std::vector<std::string> ids;
    ids.reserve(std::size_t(records.size()));
    for (const R& record : records)
        ids.push_back(rowId(record));
    // After this step, each remaining row is one that an upsert will overwrite.
    deleteMissing(connection, table, ids);
    // On a conflict only payload, updated_at and deleted_at change, so an existing row keeps its
    // created_at. Clearing deleted_at brings a soft-deleted row back when its record is saved
    // again.
    const std::string upsert = std::string("INSERT INTO ") + table
                               + " (id, payload, created_at, updated_at, deleted_at) VALUES (?, ?, ?, ?, NULL) "
                                 "ON CONFLICT(id) DO UPDATE SET payload = excluded.payload, "
                                 "updated_at = excluded.updated_at, deleted_at = NULL";
    // Each id is used exactly once, so it is moved into the statement's parameters instead of
    // being copied.
    for (qsizetype i = 0; i < records.size(); ++i)
        connection.execute(upsert, {std::move(ids[std::size_t(i)]), payload(records[i]), now, now});
}

// Child rows are kept by one id set per table rather than one per parent:
// their tables have no index on the parent column, so a statement per parent
// would scan the whole table for every note. The rows that remain are the same.
void writeSteps(SqlConnection& connection, const QList<StickyNote>& notes, std::int64_t now)
{
    // The ids are flattened in note order and then in step order. The insert loop walks the same
    // order, so next always indexes the current step's id.
    std::vector<std::string> ids;
    for (const StickyNote& note : notes)
        for (const TaskStep& step : note.steps)
            ids.push_back(utf8(step.id));
    deleteMissing(connection, VarnDatabase::stickySteps, ids);
    std::size_t next = 0;
    for (const StickyNote& note : notes) {
        const std::string taskId = utf8(note.id);
        // position is the step's index within its own note and restarts at 0 for each note;
        // readNotes orders by it to rebuild each list.
        for (qsizetype i = 0; i < note.steps.size(); ++i) {
            const TaskStep& step = note.steps[i];
            connection.execute(
                "INSERT INTO sticky_steps (id, task_id, position, text, completed, created_at, updated_at, "
                "deleted_at) VALUES (?, ?, ?, ?, ?, ?, ?, NULL) ON CONFLICT(id) DO UPDATE SET "
                "task_id=excluded.task_id, position=excluded.position, text=excluded.text, "
                "completed=excluded.completed, updated_at=excluded.updated_at, deleted_at=NULL",
                {ids[next++], taskId, std::int64_t(i), step.text, step.completed, now, now});
        }
    }
}

// Attachment rows have no created_at or updated_at, and added_at comes from the attachment itself,
// so this writer takes no save time.
void writeAttachments(SqlConnection& connection, const QList<JournalEntry>& entries)
{
    std::vector<std::string> ids;
    for (const JournalEntry& entry : entries)
        for (const JournalAttachment& attachment : entry.attachments)
            ids.push_back(utf8(attachment.id));
    deleteMissing(connection, VarnDatabase::journalAttachments, ids);
    std::size_t next = 0;
    for (const JournalEntry& entry : entries) {
        // Entries have no id field of their own. The attachments point at the entry's derived row
        // id, the same one writePayloadTable used for journal_entries.
        const std::string entryId = journalEntryRowId(entry);
        for (const JournalAttachment& attachment : entry.attachments)
            connection.execute(
                "INSERT INTO journal_attachments (id, entry_id, file_name, relative_path, added_at, mime_type, "
                "deleted_at) VALUES (?, ?, ?, ?, ?, ?, NULL) ON CONFLICT(id) DO UPDATE SET "
                "entry_id=excluded.entry_id, file_name=excluded.file_name, relative_path=excluded.relative_path, "
                "added_at=excluded.added_at, mime_type=excluded.mime_type, deleted_at=NULL",
                {ids[next++], entryId, attachment.fileName, attachment.relativePath, toUnixSeconds(attachment.addedAt),
                 attachment.mimeType});
    }
}

// Edges have no id field, so one is derived per edge. That happens once here, so the deletion and
// the upserts use the same ids.
void writeEdges(SqlConnection& connection, const QList<BrainEdge>& edges, std::int64_t now)
{
    std::vector<std::string> ids;
    for (const BrainEdge& edge : edges)
        ids.push_back(brainEdgeRowId(edge));
    deleteMissing(connection, VarnDatabase::brainEdges, ids);
    for (qsizetype i = 0; i < edges.size(); ++i)
        connection.execute("INSERT INTO brain_edges (id, from_id, to_id, created_at, updated_at, deleted_at) "
                           "VALUES (?, ?, ?, ?, ?, NULL) ON CONFLICT(id) DO UPDATE SET from_id=excluded.from_id, "
                           "to_id=excluded.to_id, updated_at=excluded.updated_at, deleted_at=NULL",
                           {ids[std::size_t(i)], edges[i].from, edges[i].to, now, now});
}

void writeCollections(SqlConnection& connection, const QList<KelpCollection>& collections, std::int64_t now)
{
    std::vector<std::string> ids;
    for (const KelpCollection& collection : collections)
        ids.push_back(utf8(collection.id));
    deleteMissing(connection, VarnDatabase::collections, ids);
    // Every reference row is written again with this save's time; one delete
    // of them all avoids a scan of the table per collection.
    connection.execute("DELETE FROM collection_items");
    // position stores the list index, so readCollections can restore the order with ORDER BY
    // position.
    for (qsizetype i = 0; i < collections.size(); ++i) {
        const KelpCollection& collection = collections[i];
        const std::string& id = ids[std::size_t(i)];
        // The collection's own payload leaves out references, which are written to
        // collection_items just below.
        connection.execute(
            "INSERT INTO collections (id, payload, position, created_at, updated_at, deleted_at) "
            "VALUES (?, ?, ?, ?, ?, NULL) ON CONFLICT(id) DO UPDATE SET payload=excluded.payload, "
            "position=excluded.position, updated_at=excluded.updated_at, deleted_at=NULL",
            {id, payloadWithout(collection, &KelpCollection::references, "references"), std::int64_t(i), now, now});
        for (qsizetype j = 0; j < collection.references.size(); ++j) {
            const CollectionReference& reference = collection.references[j];
            // This is a plain INSERT because the table was emptied above. j is the reference's
            // index within its collection.
            connection.execute(
                "INSERT INTO collection_items (id, collection_id, source_type, source_id, position, created_at, "
                "updated_at, deleted_at) VALUES (?, ?, ?, ?, ?, ?, ?, NULL)",
                {collectionItemRowId(collection.id, reference), id, std::string(enumName(reference.source)),
                 reference.sourceId, std::int64_t(j), now, now});
        }
    }
}

// The payloads of one table go through one parser, which reuses the value
// of the row before: the rows of a table share their form.
template <typename R> QList<R> readPayloads(SqlConnection& connection, const std::string& table)
{
    // Soft-deleted rows are skipped, and the rest arrive in rowid order.
    QList<R> out;
    ReusingJsonParser parser;
    connection.query("SELECT payload FROM " + table + " WHERE deleted_at IS NULL ORDER BY rowid", {},
                     [&](const SqlRow& row) { out.append(R::fromJson(parser.parse(row.text("payload")))); });
    return out;
}

// A payload row decoded for its record, which must be a JSON object. A
// parent's child list is left out: the rows of the child table replace
// whatever such a key holds.
const Json& payloadObject(ReusingJsonParser& parser, const SqlRow& row, const char* record,
                          const char* childKey = nullptr)
{
    // Any payload that is not an object, such as null or an array, throws a FormatError naming the
    // record type. Each caller finishes with the returned reference inside the same row callback,
    // before the parser takes the next row.
    const Json& payload = parser.parse(row.text("payload"), childKey);
    if (!payload.is_object())
        throw FormatError(record, "", "stored payload is not a JSON object");
    return payload;
}

// The rows of a child table as records grouped by their parent column, each
// group in the order of the query: one pass instead of a query per parent.
template <typename Record, typename ToRecord>
std::unordered_map<std::string, QList<Record>> childRows(SqlConnection& connection, const std::string& sql,
                                                         const char* parentColumn, ToRecord toRecord)
{
    // Each row lands in the list for its parent value. Groups that no parent claims stay in the
    // map and are dropped with it.
    std::unordered_map<std::string, QList<Record>> groups;
    connection.query(sql, {}, [&](const SqlRow& row) { groups[row.text(parentColumn)].append(toRecord(row)); });
    return groups;
}

// The group is moved out rather than copied. A parent with no entry in the map gets an empty list.
template <typename Record>
QList<Record> takeChildren(std::unordered_map<std::string, QList<Record>>& groups, const std::string& parentId)
{
    const auto it = groups.find(parentId);
    return it == groups.end() ? QList<Record>() : std::move(it->second);
}

QList<StickyNote> readNotes(SqlConnection& connection)
{
    // Steps are read before their notes. The grouping keeps the query's order, so ORDER BY
    // position rebuilds each note's step list.
    auto steps = childRows<TaskStep>(
        connection, "SELECT id, task_id, text, completed FROM sticky_steps WHERE deleted_at IS NULL ORDER BY position",
        "task_id", [](const SqlRow& step) {
            return TaskStep{.id = step.qtext("id"), .text = step.qtext("text"), .completed = step.boolean("completed")};
        });
    QList<StickyNote> notes;
    ReusingJsonParser parser;
    connection.query("SELECT payload FROM sticky_tasks WHERE deleted_at IS NULL ORDER BY rowid", {},
                     [&](const SqlRow& row) {
                         const Json& payload = payloadObject(parser, row, "StickyNote", "steps");
                         // The payload's id must be a string because it is the key into the steps
                         // map. fromJson would make a fresh id for a missing one, and no step row
                         // could match it.
                         const auto id = payload.find("id");
                         if (id == payload.end() || !id->is_string())
                             throw FormatError("StickyNote", "id", "stored note has no text id");
                         StickyNote note = StickyNote::fromJson(payload);
                         note.steps = takeChildren(steps, id->get_ref<const std::string&>());
                         notes.append(std::move(note));
                     });
    return notes;
}

QList<JournalEntry> readEntries(SqlConnection& connection)
{
    // Attachments come back in rowid order, the order in which their rows were first inserted.
    auto attachments = childRows<JournalAttachment>(
        connection,
        "SELECT id, entry_id, file_name, relative_path, added_at, mime_type FROM journal_attachments "
        "WHERE deleted_at IS NULL ORDER BY rowid",
        "entry_id", [](const SqlRow& attachment) {
            return JournalAttachment{
                .id = attachment.qtext("id"),
                .fileName = attachment.qtext("file_name"),
                .relativePath = attachment.qtext("relative_path"),
                .addedAt = attachment.instant("added_at").toUtc(),
                .mimeType = attachment.optionalQtext("mime_type"),
            };
        });
    QList<JournalEntry> entries;
    ReusingJsonParser parser;
    connection.query(
        "SELECT id, payload FROM journal_entries WHERE deleted_at IS NULL ORDER BY rowid", {}, [&](const SqlRow& row) {
            JournalEntry entry = JournalEntry::fromJson(payloadObject(parser, row, "JournalEntry", "attachments"));
            entry.attachments = takeChildren(attachments, row.text("id"));
            entries.append(std::move(entry));
        });
    return entries;
}

QList<KelpCollection> readCollections(SqlConnection& connection)
{
    auto references = childRows<CollectionReference>(
        connection,
        "SELECT collection_id, source_type, source_id FROM collection_items WHERE deleted_at IS NULL "
        "ORDER BY position",
        "collection_id", [](const SqlRow& item) {
            // The stored type name is wrapped in a Json string so the same by-name lookup used for
            // payloads can read it, with stickyNote passed as the default.
            const Json source(item.text("source_type"));
            return CollectionReference{.source = enumByName(&source, CollectionSource::stickyNote),
                                       .sourceId = item.qtext("source_id")};
        });
    QList<KelpCollection> collections;
    ReusingJsonParser parser;
    // Collections are ordered by the position writeCollections stored, unlike the other payload
    // tables, which read in rowid order.
    connection.query("SELECT id, payload FROM collections WHERE deleted_at IS NULL ORDER BY position", {},
                     [&](const SqlRow& row) {
                         KelpCollection collection =
                             KelpCollection::fromJson(payloadObject(parser, row, "KelpCollection", "references"));
                         collection.references = takeChildren(references, row.text("id"));
                         collections.append(std::move(collection));
                     });
    return collections;
}

} // namespace

// These key names are the ones readSnapshot looks up through JsonFields when it reads the settings
// row back.
Json VarnRepository::settingsPayload(const AppData& data)
{
    return Json{
        {"darkMode", data.darkMode},
        {"autoArchiveDone", data.autoArchiveDone},
        {"paperTone", enumToJson(data.paperTone)},
        {"writingStyle", enumToJson(data.writingStyle)},
        {"motionStyle", enumToJson(data.motionStyle)},
        {"sidebarStyle", enumToJson(data.sidebarStyle)},
    };
}

VarnRepository::VarnRepository(VarnDatabase& database, Clock::Source clock)
    : database_(database), clock_(std::move(clock))
{
}

// The clock is read on the calling thread before the job is queued, and that one value stamps
// every row of the write.
std::int64_t VarnRepository::nowSeconds() const { return toUnixSeconds(clock_().toUtc()); }

QCoro::Task<AppData> VarnRepository::read()
{
    // One job: the read sees one consistent state between writes.
    co_return co_await database_.run([](SqlConnection& connection) { return readSnapshot(connection); });
}

QCoro::Task<void> VarnRepository::write(AppData data)
{
    // The task is made before it is awaited: GCC 12 destroys a capturing
    // lambda twice when it is a temporary inside a co_await expression.
    // The job carries its time and data, never this repository, which may be
    // gone before a queued write runs.
    auto writing = database_.transaction([now = nowSeconds(), data = std::move(data)](SqlConnection& connection) {
        writeSnapshot(connection, data, now);
    });
    co_await writing;
}

QCoro::Task<TrackedSnapshot> VarnRepository::readTracked()
{
    // The snapshot and the counter come from the same job, so the count describes exactly the
    // state that was read.
    auto reading = database_.run([](SqlConnection& connection) {
        return TrackedSnapshot{.data = readSnapshot(connection), .outsideWrites = connection.outsideWrites()};
    });
    co_return co_await reading;
}

QCoro::Task<WrittenChange> VarnRepository::writeChange(AppData base, AppData changed, std::uint64_t seenOutsideWrites)
{
    auto writing = database_.transaction([now = nowSeconds(), base = std::move(base), changed = std::move(changed),
                                          seenOutsideWrites](SqlConnection& connection) {
        // The count is taken at the start of the transaction, before this write, and returned
        // unchanged.
        WrittenChange written{.outsideWrites = connection.outsideWrites()};
        // Equal counts mean no outside write came after base was read, so changed is written as it
        // is. Otherwise, say with 3 seen and 4 now, the change from base to changed is reapplied
        // to the snapshot stored now, and the result is both written and returned in rebased.
        if (written.outsideWrites == seenOutsideWrites) {
            writeSnapshot(connection, changed, now);
        } else {
            written.rebased = rebaseChange(base, changed, readSnapshot(connection));
            writeSnapshot(connection, *written.rebased, now);
        }
        return written;
    });
    co_return co_await writing;
}

AppData VarnRepository::readSnapshot(SqlConnection& connection)
{
    AppData data;
    // Parents with child tables are read first, then the settings row, then the plain payload
    // tables and the edges.
    data.notes = readNotes(connection);
    data.entries = readEntries(connection);
    data.collections = readCollections(connection);

    // This starts as an empty object, so with no settings row every setting below takes its
    // JsonFields default.
    Json settings = Json::object();
    ReusingJsonParser parser;
    connection.query("SELECT payload FROM app_settings WHERE id = 'app'", {},
                     [&](const SqlRow& row) { settings = payloadObject(parser, row, "AppSettings"); });

    data.notebookNotes = readPayloads<NotebookNote>(connection, VarnDatabase::notebookNotes);
    data.brainNodes = readPayloads<BrainNode>(connection, VarnDatabase::brainNodes);
    // Edges have no payload; each row's two columns rebuild one edge, in rowid order.
    connection.query("SELECT from_id, to_id FROM brain_edges WHERE deleted_at IS NULL ORDER BY rowid", {},
                     [&](const SqlRow& row) {
                         data.brainEdges.append(BrainEdge{.from = row.qtext("from_id"), .to = row.qtext("to_id")});
                     });
    data.memories = readPayloads<MemoryJarEntry>(connection, VarnDatabase::memoryEntries);

    const JsonFields fields(settings, "AppSettings");
    data.darkMode = fields.flag("darkMode");
    data.autoArchiveDone = fields.flag("autoArchiveDone");
    data.paperTone = fields.enumeration("paperTone", PaperTone::cream);
    data.writingStyle = fields.enumeration("writingStyle", WritingStyle::handwritten);
    data.motionStyle = fields.enumeration("motionStyle", MotionStyle::kelp);
    data.sidebarStyle = fields.enumeration("sidebarStyle", SidebarStyle::normal);
    return data;
}

void VarnRepository::writeSnapshot(SqlConnection& connection, const AppData& snapshot, std::int64_t now)
{
    // Records that share a row are written once, so a repeat can never fail a save.
    const AppData data = storedForm(snapshot);

    // Each parent table is written before its child table. Deleting the missing parents first
    // removes their children by cascade, so the child writer meets only the rows of parents that
    // remain.
    writePayloadTable(
        connection, VarnDatabase::stickyTasks, data.notes, [](const StickyNote& n) { return utf8(n.id); },
        [](const StickyNote& n) { return payloadWithout(n, &StickyNote::steps, "steps"); }, now);
    writeSteps(connection, data.notes, now);

    writePayloadTable(
        connection, VarnDatabase::journalEntries, data.entries, journalEntryRowId,
        [](const JournalEntry& e) { return payloadWithout(e, &JournalEntry::attachments, "attachments"); }, now);
    writeAttachments(connection, data.entries);

    // Tables without child rows store each record's full JSON under its own id.
    const auto fullPayload = [](const auto& record) { return record.toJsonText(); };
    const auto idOf = [](const auto& record) { return utf8(record.id); };
    writePayloadTable(connection, VarnDatabase::brainNodes, data.brainNodes, idOf, fullPayload, now);
    writeEdges(connection, data.brainEdges, now);
    writePayloadTable(connection, VarnDatabase::notebookNotes, data.notebookNotes, idOf, fullPayload, now);
    writeCollections(connection, data.collections, now);
    writePayloadTable(connection, VarnDatabase::memoryEntries, data.memories, idOf, fullPayload, now);

    // The settings are always a single row with id 'app'. It has no created_at or deleted_at, so
    // the upsert sets only payload and updated_at.
    connection.execute("INSERT INTO app_settings (id, payload, updated_at) VALUES (?, ?, ?) ON CONFLICT(id) DO "
                       "UPDATE SET payload = excluded.payload, updated_at = excluded.updated_at",
                       {"app", encodeJson(settingsPayload(data)), now});
}

} // namespace varn
