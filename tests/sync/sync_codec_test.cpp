// The translation between the snapshot and sync entities, and the merge.
#include "sync/sync_document_codec.h"

#include "data/files/journal_media_repository.h"

#include "../unit/test_printers.h"

#include <gtest/gtest.h>

#include <QDir>

#include <map>

using namespace varn;

namespace {

using Codec = SyncDocumentCodec;

// Converts between the app's snapshot (AppData) and flat sync entities, and merges remote entities
// back into a snapshot; these tests cover that codec. Encoding yields one entity per record, each
// parent before its children, which point back through parentId and position, and the appearance
// setting last. Keys join type and id with a zero character, and fingerprints are the JSON of
// payload, parent and position. Merging applies remote entities over the encoded local state:
// remote wins, tombstones remove records and their children, children are sorted by position, and
// journal entries are named by the UTC instant of their day's local midnight.
TaskStep step(const char* id, const char* text) { return {.id = id, .text = text}; }

StickyNote note(const char* id, const char* text, QList<TaskStep> steps = {})
{
    return {.id = id, .text = text, .steps = std::move(steps)};
}

JournalAttachment photo(const char* id, const char* fileName, const char* relativePath = "")
{
    return {.id = id,
            .fileName = fileName,
            .relativePath = relativePath,
            .addedAt = Instant::local(2025, 3, 5, 8, 30),
            .mimeType = QString("image/png")};
}

// Linear search by type and id. Returns a pointer into the vector, or null when no entity matches.
const SyncEntity* find(const std::vector<SyncEntity>& entities, const QString& type, const QString& id)
{
    for (const SyncEntity& entity : entities)
        if (entity.entityType == type && entity.entityId == id)
            return &entity;
    return nullptr;
}

// Entity with deletedAt set and nothing else; in a merge this removes the record it names.
SyncEntity tombstone(const char* type, const QString& id)
{
    return {.entityType = type, .entityId = id, .deletedAt = Instant::utc(2025, 3, 5)};
}

// A snapshot with at least one record of every synced kind: a note with three steps, a journal
// entry with a photo, two nodes and an edge, a page, a collection with two references, a memory
// and a non-default paper tone.
AppData sample()
{
    AppData data;
    data.notes = {note("n1", "Plan trip", {step("s1", "Book"), step("s2", "Pack"), step("s3", "Go")}),
                  note("n2", "Water plants")};
    data.entries = {JournalEntry{.date = Instant::local(2025, 3, 5),
                                 .text = "Calm day",
                                 .attachments = {photo("a1", "beach.png", "journal-media/2025-03-05/a1_beach.png")}}};
    data.brainNodes = {BrainNode{.id = "b1", .text = "Idea"}, BrainNode{.id = "b2", .text = "Other"}};
    data.brainEdges = {BrainEdge{.from = "b1", .to = "b2"}};
    data.notebookNotes = {NotebookNote{.id = "p1", .title = "Page"}};
    data.collections = {KelpCollection{.id = "c1",
                                       .name = "Trips",
                                       .references = {{.source = CollectionSource::journalEntry, .sourceId = "x"},
                                                      {.source = CollectionSource::stickyNote, .sourceId = "n1"}}}};
    data.memories = {MemoryJarEntry{.id = "m1", .text = "First snow"}};
    data.paperTone = PaperTone::sage;
    return data;
}

TEST(SyncCodecTest, EncodesEveryRecordInOrderWithParentsFirstAndTheAppearanceLast)
{
    const std::vector<SyncEntity> entities = Codec::encode(sample());
    QStringList kinds;
    for (const SyncEntity& entity : entities) {
        kinds.append(entity.entityType);
        // Encoding never assigns server fields: revision and change sequence stay 0 and nothing is
        // deleted.
        EXPECT_EQ(entity.revision, 0);
        EXPECT_EQ(entity.changeSeq, 0);
        EXPECT_FALSE(entity.deletedAt);
    }
    // Each note is followed directly by its steps, the entry by its attachment and the collection
    // by its items. The appearance setting comes last.
    EXPECT_EQ(kinds,
              QStringList({"sticky_task", "sticky_step", "sticky_step", "sticky_step", "sticky_task", "journal_entry",
                           "journal_attachment", "brain_node", "brain_node", "brain_edge", "notebook_note",
                           "collection", "collection_item", "collection_item", "memory_entry", "sync_setting"}));

    const SyncEntity& task = entities[0];
    // A task's payload is the note's JSON without its steps, which travel as separate entities.
    EXPECT_FALSE(task.payload.contains("steps"));
    EXPECT_EQ(encodeJson(task.payload), sample().notes[0].toJsonText("steps"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entities[1 + i].parentId, QString("n1"));
        // Steps take their index within the note as position, 0 to 2.
        EXPECT_EQ(entities[1 + i].position, i);
    }

    // Journal entries are named by their day in UTC: local midnight in Berlin is 23:00 the day before.
    const SyncEntity* entry = find(entities, "journal_entry", "2025-03-04T23:00:00.000Z");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->payload.contains("attachments"));
    const SyncEntity* attachment = find(entities, "journal_attachment", "a1");
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->parentId, entry->entityId);
    // The attachment payload has no local relative path; a remote object path built from its id
    // and file name takes its place.
    EXPECT_EQ(encodeJson(attachment->payload),
              R"({"id":"a1","fileName":"beach.png","addedAt":"2025-03-05T08:30:00.000","mimeType":"image/png",)"
              R"("remoteObjectPath":"attachments/a1/beach.png"})");

    // Composite ids join their parts with a zero character: from and to for an edge, and
    // collection, source kind and source id for a collection item.
    EXPECT_NE(find(entities, "brain_edge", QString("b1") + QChar(0) + "b2"), nullptr);
    const SyncEntity* item =
        find(entities, "collection_item", QString("c1") + QChar(0) + "stickyNote" + QChar(0) + "n1");
    ASSERT_NE(item, nullptr);
    // The item for the second reference gets position 1, matching its index in the collection.
    EXPECT_EQ(item->position, 1);
    EXPECT_EQ(find(entities, "collection", "c1")->position, 0);
    EXPECT_EQ(encodeJson(entities.back().payload), R"({"paperTone":"sage","writingStyle":"handwritten"})");

    // An empty snapshot still encodes one entity, the appearance setting.
    const std::vector<SyncEntity> empty = Codec::encode(AppData{});
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].entityType, "sync_setting");
    EXPECT_EQ(empty[0].entityId, "appearance");
}

TEST(SyncCodecTest, KeysAndFingerprintsAreTheAgreedTexts)
{
    EXPECT_EQ(Codec::key("brain_edge", QString("a") + QChar(0) + "b"),
              QString("brain_edge") + QChar(0) + "a" + QChar(0) + "b");
    // splitKey must cut at the first zero only, so an id that contains zeros itself comes back
    // whole.
    const auto [type, id] = Codec::splitKey(Codec::key("brain_edge", QString("a") + QChar(0) + "b"));
    EXPECT_EQ(type, "brain_edge");
    EXPECT_EQ(id, QString("a") + QChar(0) + "b");

    const SyncEntity edge = Codec::encode(AppData{.brainEdges = {{.from = "a", .to = "b"}}})[0];
    // Absent parent and position are written as JSON null, so every fingerprint has the same three
    // keys.
    EXPECT_EQ(Codec::fingerprint(edge), R"({"payload":{"from":"a","to":"b"},"parentId":null,"position":null})");
    const SyncEntity child{.entityType = "sticky_step",
                           .entityId = "s",
                           .payload = Json::parse(R"({"x":1.5})"),
                           .parentId = QString("n\"1"),
                           .position = 2};
    // The parent id is escaped as a JSON string, so the quote inside it appears as \".
    EXPECT_EQ(Codec::fingerprint(child), R"({"payload":{"x":1.5},"parentId":"n\"1","position":2})");
}

TEST(SyncCodecTest, OnlyTheEntitiesOfAChangedRecordChangeTheirFingerprints)
{
    const AppData before = sample();
    auto fingerprints = [](const AppData& data) {
        std::map<QString, std::string> out;
        for (const SyncEntity& entity : Codec::encode(data))
            out[Codec::key(entity)] = Codec::fingerprint(entity);
        return out;
    };
    auto changedKeys = [&](const AppData& after) {
        const auto a = fingerprints(before);
        const auto b = fingerprints(after);
        QStringList changed;
        // A key counts as changed when it is new or when its fingerprint differs. Keys that
        // disappeared are not reported, which is enough for these edits.
        for (const auto& [key, print] : b)
            if (!a.count(key) || a.at(key) != print)
                changed.append(Codec::splitKey(key).second);
        return changed;
    };

    AppData edited = before;
    edited.notes[0] = edited.notes[0].copyWith({.text = QString("Plan a trip")});
    // Changing a note's text changes only its task entity, because steps are not part of the task
    // payload.
    EXPECT_EQ(changedKeys(edited), QStringList({"n1"}));

    AppData reordered = before;
    QList<TaskStep> steps = reordered.notes[0].steps;
    steps.swapItemsAt(0, 2);
    reordered.notes[0] = reordered.notes[0].copyWith({.steps = steps});
    // Swapping steps 0 and 2 changes only their positions: s1 moves from 0 to 2 and s3 from 2 to
    // 0. s2 keeps position 1, so its fingerprint does not change.
    EXPECT_EQ(changedKeys(reordered), QStringList({"s1", "s3"}));
}

TEST(SyncCodecTest, MergeLetsRemoteWinAndRebuildsEveryRecord)
{
    const AppData local = sample();
    const QString entryId = Codec::journalEntryId(local.entries[0]);
    std::vector<SyncEntity> remote;
    // An edited note, a new step without a position, a new node, a removed edge.
    remote.push_back({.entityType = "sticky_task",
                      .entityId = "n2",
                      .payload = Json::parse(R"({"id":"n2","text":"Water all plants","status":"doing"})")});
    remote.push_back({.entityType = "sticky_step",
                      .entityId = "s9",
                      .payload = Json::parse(R"({"id":"s9","text":"Fill can"})"),
                      .parentId = QString("n2")});
    remote.push_back(
        {.entityType = "brain_node", .entityId = "b3", .payload = Json::parse(R"({"id":"b3","text":"New"})")});
    remote.push_back(tombstone("brain_edge", QString("b1") + QChar(0) + "b2"));
    // A photo from another device, and a type this version does not know.
    remote.push_back(
        {.entityType = "journal_attachment",
         .entityId = "a2",
         .payload = Json::parse(R"({"id":"a2","fileName":"../odd name.jpg","addedAt":"2025-03-05T09:00:00.000"})"),
         .parentId = entryId});
    // A type the codec does not know must be ignored rather than fail the merge.
    remote.push_back({.entityType = "future_thing", .entityId = "z", .payload = Json::object()});
    // The appearance: an unknown paper tone keeps the local one, a known style is taken.
    remote.push_back({.entityType = "sync_setting",
                      .entityId = "appearance",
                      .payload = Json::parse(R"({"paperTone":"neon","writingStyle":"clean"})")});

    const AppData merged = Codec::merge(local, remote);
    ASSERT_EQ(merged.notes.size(), 2);
    // Records that no remote entity touches come out equal to the local ones.
    EXPECT_EQ(merged.notes[0], local.notes[0]);
    EXPECT_EQ(merged.notes[1].text, "Water all plants");
    EXPECT_EQ(merged.notes[1].status, NoteStatus::doing);
    // The remote step has no position and still ends up under its note.
    ASSERT_EQ(merged.notes[1].steps.size(), 1);
    EXPECT_EQ(merged.notes[1].steps[0].text, "Fill can");
    EXPECT_EQ(merged.brainNodes.size(), 3);
    EXPECT_TRUE(merged.brainEdges.isEmpty());
    // The unknown remote paper tone is dropped, so the local value stays, while the known writing
    // style is taken from the remote.
    EXPECT_EQ(merged.paperTone, PaperTone::sage);
    EXPECT_EQ(merged.writingStyle, WritingStyle::clean);
    EXPECT_EQ(merged.collections, local.collections);
    EXPECT_EQ(merged.memories, local.memories);
    EXPECT_EQ(merged.notebookNotes, local.notebookNotes);
    EXPECT_EQ(merged.darkMode, local.darkMode);

    // The photo already here keeps its path; the new one goes where its entry's UTC key puts it.
    ASSERT_EQ(merged.entries.size(), 1);
    const QList<JournalAttachment>& photos = merged.entries[0].attachments;
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(photos[0], local.entries[0].attachments[0]);
    EXPECT_EQ(photos[1].relativePath, JournalMediaRepository::attachmentRelativePath("a2", entryId, "../odd name.jpg"));
    // The new photo's path comes from its entry's UTC id, with colons turned into underscores, and
    // from its file name with the parent-directory part removed and the space replaced. The
    // separators are the platform's own.
    EXPECT_EQ(photos[1].relativePath,
              QString("journal-media/2025-03-04T23_00_00.000Z/a2_odd_name.jpg").replace('/', QDir::separator()));
}

TEST(SyncCodecTest, MergeDropsChildrenWhoseParentIsGoneAndSortsByPosition)
{
    const AppData local = sample();
    // Deleting the note also drops its three steps, because steps whose parent is gone are not
    // kept.
    const AppData withoutNote = Codec::merge(local, {tombstone("sticky_task", "n1")});
    ASSERT_EQ(withoutNote.notes.size(), 1);
    EXPECT_EQ(withoutNote.notes[0].id, "n2");

    std::vector<SyncEntity> moved;
    for (const SyncEntity& entity : Codec::encode(local))
        if (entity.entityType == "sticky_step") {
            SyncEntity step = entity;
            // The new position is 2 minus the old one, so steps at 0, 1 and 2 move to 2, 1 and 0.
            // The merge sorts by position and reverses the steps.
            step.position = 2 - *entity.position;
            moved.push_back(step);
        }
    const AppData reordered = Codec::merge(local, moved);
    QStringList order;
    for (const TaskStep& s : reordered.notes[0].steps)
        order.append(s.id);
    EXPECT_EQ(order, QStringList({"s3", "s2", "s1"}));

    // The collection tombstone removes the collection, and its items go with it.
    const AppData withoutCollection = Codec::merge(local, {tombstone("collection", "c1")});
    EXPECT_TRUE(withoutCollection.collections.isEmpty());
}

TEST(SyncCodecTest, AnUnreadablePayloadFailsTheMerge)
{
    // The edge payload gives a number where text is expected, so decoding throws FormatError
    // instead of producing a partial snapshot.
    const SyncEntity broken{.entityType = "brain_edge", .entityId = "x", .payload = Json::parse(R"({"from":1})")};
    EXPECT_THROW(Codec::merge(AppData{}, {broken}), FormatError);
}

TEST(SyncCodecTest, MergingWhatWasEncodedGivesTheSnapshotBack)
{
    AppData data = sample();
    // The merge takes every record through its JSON form.
    EXPECT_EQ(Codec::merge(AppData{}, Codec::encode(data)).notes, data.notes);
    const AppData roundTrip = Codec::merge(data, Codec::encode(data));
    EXPECT_EQ(roundTrip, data);
}

} // namespace

// A check-in of 5 March as a device writes it (local midnight) and its id in
// the zones of two devices: the form of the id depends on the zone.
TEST(SyncCodecTest, NamesANewCheckInAfterItsMidnightInTheDevicesZone)
{
    // The entry's date is local midnight. Its id is that midnight in the zone passed in, written
    // as UTC.
    const JournalEntry entry{.date = Instant::local(2025, 3, 5), .text = "Calm day"};
    const struct {
        QTimeZone zone;
        const char* id;
    } cases[] = {
        {QTimeZone(3600), "2025-03-04T23:00:00.000Z"},
        {QTimeZone(-5 * 3600), "2025-03-05T05:00:00.000Z"},
        {QTimeZone(QByteArrayLiteral("Asia/Tokyo")), "2025-03-04T15:00:00.000Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Codec::journalEntryId(entry, c.zone), QString::fromLatin1(c.id)) << c.zone.id().toStdString();
}

// A day the bookkeeping knows keeps its id, whatever zone the device is in
// now; its photos follow it, and a second entry of the day is not lost under it.
TEST(SyncCodecTest, ACheckInKeepsTheIdItWasFirstSyncedUnder)
{
    AppData data = sample();
    data.entries.append(JournalEntry{.date = Instant::local(2025, 3, 5, 18, 0), .text = "Evening"});
    data.entries.append(JournalEntry{.date = Instant::local(2025, 3, 6), .text = "Next day"});
    // The day already has an id from an earlier sync, made in a different zone, while the device
    // is now at UTC+1.
    const JournalEntryIds ids{.known = {{QDate(2025, 3, 5), QStringLiteral("2025-03-05T05:00:00.000Z")}},
                              .zone = QTimeZone(3600)};
    const std::vector<SyncEntity> entities = Codec::encode(data, ids);

    const SyncEntity* known = find(entities, "journal_entry", "2025-03-05T05:00:00.000Z");
    ASSERT_NE(known, nullptr);
    EXPECT_EQ(known->payload["text"], "Calm day");
    // The photo follows its entry's known id as its parent rather than an id recomputed for the
    // current zone.
    EXPECT_EQ(find(entities, "journal_attachment", "a1")->parentId, QString("2025-03-05T05:00:00.000Z"));
    // The second entry of the known day gets its own instant, 18:00 at UTC+1, so it does not take
    // over the known id. The next day, which has no known id, is named from its midnight in the
    // current zone.
    EXPECT_NE(find(entities, "journal_entry", "2025-03-05T17:00:00.000Z"), nullptr) << "the evening entry stays";
    EXPECT_NE(find(entities, "journal_entry", "2025-03-05T23:00:00.000Z"), nullptr) << "a new day, named here";
}

// Two devices wrote 5 March before either had synced, under two ids: the
// merge keeps one entry for the day, the other device's text first, the
// photos of both, the mood of this device's own.
TEST(SyncCodecTest, MergeJoinsTwoCheckInsOfOneDay)
{
    AppData local;
    local.entries = {
        JournalEntry{.date = Instant::local(2025, 3, 5),
                     .text = "Rain all day",
                     .mood = Mood::low,
                     .attachments = {photo("mine", "rain.png", "journal-media/2025-03-05/mine_rain.png")}}};
    const std::vector<SyncEntity> remote = {
        {.entityType = "journal_entry",
         .entityId = "2025-03-05T05:00:00.000Z",
         .payload = Json::parse(R"({"date":"2025-03-05T00:00:00.000","text":"Walked to the sea","mood":"joyful"})")},
        {.entityType = "journal_attachment",
         .entityId = "theirs",
         .payload = Json::parse(R"({"id":"theirs","fileName":"sea.png","addedAt":"2025-03-05T09:00:00.000"})"),
         .parentId = QString("2025-03-05T05:00:00.000Z")},
    };
    int joined = 0;
    // This form of merge takes the local snapshot, its own encoding under the local zone, the
    // remote entities and a counter of joined days. The local id and the remote id differ, yet
    // they fall on the same day.
    const AppData merged = Codec::merge(local, Codec::encode(local, {.zone = QTimeZone(3600)}), remote, &joined);

    EXPECT_EQ(joined, 1);
    ASSERT_EQ(merged.entries.size(), 1);
    // The joined text puts the remote text first, then a blank line, then the local text. The mood
    // stays the local one.
    EXPECT_EQ(merged.entries[0].text, "Walked to the sea\n\nRain all day");
    EXPECT_EQ(merged.entries[0].mood, Mood::low);
    ASSERT_EQ(merged.entries[0].attachments.size(), 2);
    EXPECT_EQ(merged.entries[0].attachments[0].id, "theirs");
    // The remote photo comes before the local one, and the local photo keeps its existing relative
    // path.
    EXPECT_EQ(merged.entries[0].attachments[1].id, "mine");
    EXPECT_EQ(merged.entries[0].attachments[1].relativePath, "journal-media/2025-03-05/mine_rain.png");
}
