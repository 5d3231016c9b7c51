/*
 * Tests VarnRepository on a real VarnDatabase by writing AppData snapshots, reading them back and
 * inspecting the rows they leave in each table. Each test builds a Notebook, which owns a
 * temporary folder, the database opened there and a repository with a clock the test steers
 * through two atomics. The Notebook helpers await repository and database tasks and print query
 * results as pipe-joined strings. A write stores a whole snapshot, and a later, smaller write
 * prunes rows. The tests check which rows are kept, updated or inserted afresh, and they also
 * cover time zones, repeated ids, settings defaults, rollback, unreadable payloads and the
 * statement parameter limit.
 */
#include "await_task.h"
#include "data/database/storage_errors.h"
#include "data/database/varn_database.h"
#include "data/repositories/varn_repository.h"
#include "model/app_models.h"
#include "scoped_time_zone.h"
#include "test_printers.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

using namespace varn;
using varn::test::await;

using varn::test::ScopedTimeZone;

namespace {

// 2026-03-01T10:00:00.750Z: the fraction shows that stored times are whole seconds.
constexpr std::int64_t firstWriteMicros = 1'772'359'200'750'000;
// firstWriteMicros truncated to whole seconds: the .750 fraction is dropped, not rounded up.
constexpr std::int64_t firstWriteSeconds = 1'772'359'200;
// 2026-03-02T09:30:00.999Z.
constexpr std::int64_t secondWriteMicros = 1'772'443'800'999'000;
// The same truncation for the second write: .999 is dropped too.
constexpr std::int64_t secondWriteSeconds = 1'772'443'800;
// Compared with DatabaseError::code() when a trigger aborts an insert.
constexpr int sqliteConstraint = 19; // SQLITE_CONSTRAINT

// Switches the process to another zone for one test and back afterwards.

// A notebook database in its own temporary folder, with a clock the test
// controls: every reading returns `clockMicros` and then moves it on by
// `clockTick` (0 unless a test wants to see how often it is read).
struct Notebook {
    // Declared first because the database's path callback copies this directory's path at
    // construction.
    QTemporaryDir directory;
    // Every clock reading returns this value. Tests move it to secondWriteMicros between writes.
    std::atomic<std::int64_t> clockMicros{firstWriteMicros};
    // fetch_add returns the old value and adds the tick. With a tick of 1,000,000 the readings are
    // T, T+1 s, T+2 s, so every reading is visible in the stamps.
    std::atomic<std::int64_t> clockTick{0};
    // The path is captured by value, so the callback does not depend on the Notebook's address.
    VarnDatabase database{[path = directory.path()] { return path; }};
    // The repository reads the clock on the database worker, hence the atomics.
    VarnRepository repository{database,
                              [this] { return Instant::fromMicrosSinceEpoch(clockMicros.fetch_add(clockTick), true); }};

    // Failing here flags tests that would otherwise run without a usable folder.
    Notebook() { EXPECT_TRUE(directory.isValid()); }

    // Blocks until the write's task has finished; exceptions from the write reach the test.
    void write(const AppData& data) { await(repository.write(data)); }
    // Returns the snapshot as the repository reads it from the tables.
    AppData read() { return await(repository.read()); }

    // The rows of a query, each as its columns' texts joined with "|"; NULL
    // shows as "NULL" and the separator U+0000 inside ids as "\0".
    std::vector<std::string> rows(std::string sql, std::vector<const char*> columns,
                                  std::vector<SqlValue> parameters = {})
    {
        // sql, columns and parameters are moved into the job so that it owns everything it uses on
        // the database worker.
        return await(database.run([sql = std::move(sql), columns = std::move(columns),
                                   parameters = std::move(parameters)](SqlConnection& connection) {
            std::vector<std::string> out;
            connection.query(sql, std::span<const SqlValue>(parameters), [&](const SqlRow& row) {
                std::string line;
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    if (i > 0)
                        line += '|';
                    // optionalText returns no value for SQL NULL, which the line shows as NULL.
                    const std::optional<std::string> value = row.optionalText(columns[i]);
                    if (!value) {
                        line += "NULL";
                        continue;
                    }
                    // NUL bytes are spelled as \0, so an id such as c1, NUL, stickyNote, NUL, n1
                    // prints as c1\0stickyNote\0n1.
                    for (char c : *value)
                        line += c == '\0' ? std::string("\\0") : std::string(1, c);
                }
                out.push_back(std::move(line));
            });
            return out;
        }));
    }

    // Counts every row of a table; the name is pasted into the statement, so only fixed names are
    // passed.
    std::int64_t count(const std::string& table)
    {
        return await(database.run([table](SqlConnection& connection) {
            std::int64_t n = 0;
            connection.query("SELECT COUNT(*) AS n FROM " + table, {},
                             [&](const SqlRow& row) { n = row.integer("n"); });
            return n;
        }));
    }

    // Runs one statement with bound parameters, used to corrupt or delete rows, or to add
    // triggers, between writes.
    void execute(std::string sql, std::vector<SqlValue> parameters = {})
    {
        await(database.run([sql = std::move(sql), parameters = std::move(parameters)](SqlConnection& connection) {
            connection.execute(sql, std::span<const SqlValue>(parameters));
        }));
    }

    // The highest `?NNN` the connection accepts: the most parameters one
    // statement may have.
    std::int64_t parameterLimit()
    {
        // Binary search: accepted always holds a placeholder number that worked and rejected one
        // that failed. 1 << 24 starts as rejected and is never itself tried. The loop stops when
        // the two are adjacent, after about 24 tries; for a limit of 32766 it ends with accepted =
        // 32766.
        return await(database.run([](SqlConnection& connection) {
            std::int64_t accepted = 1;
            std::int64_t rejected = 1 << 24;
            while (rejected - accepted > 1) {
                const std::int64_t middle = accepted + (rejected - accepted) / 2;
                try {
                    connection.execute("SELECT ?" + std::to_string(middle));
                    accepted = middle;
                } catch (const DatabaseError&) {
                    rejected = middle;
                }
            }
            return accepted;
        }));
    }
};

// The encoded JSON of a snapshot, compared as a string so that gtest prints the difference.
std::string jsonOf(const AppData& data) { return encodeJson(data.toJson()); }

// Where two lists of records first differ, or nothing when they are equal;
// cheaper than comparing the JSON of a very large snapshot.
template <typename R> std::string firstDifference(const QList<R>& actual, const QList<R>& expected)
{
    // Compares only up to the shorter length, so the first differing record is reported with both
    // versions in JSON.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        if (!(actual[i] == expected[i]))
            return "at " + std::to_string(i) + ": " + encodeJson(actual[i].toJson()) + " instead of "
                   + encodeJson(expected[i].toJson());
    // The lists match as far as both go, so only their lengths can differ.
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " records instead of " + std::to_string(expected.size());
    // An empty string means the two lists are equal.
    return {};
}

// Notes and edges are compared record by record; everything else is compared as JSON with those
// two lists emptied by copyWith on both sides.
void expectSameNotesAndEdges(const AppData& actual, const AppData& expected)
{
    EXPECT_EQ(firstDifference(actual.notes, expected.notes), "");
    EXPECT_EQ(firstDifference(actual.brainEdges, expected.brainEdges), "");
    EXPECT_EQ(jsonOf(actual.copyWith({.notes = QList<StickyNote>{}, .brainEdges = QList<BrainEdge>{}})),
              jsonOf(expected.copyWith({.notes = QList<StickyNote>{}, .brainEdges = QList<BrainEdge>{}})));
}

// An empty text falls back to the id, so step("s1") has the text s1, which the step tables in the
// tests rely on.
TaskStep step(const QString& id, const QString& text = {}, bool completed = false)
{
    return TaskStep{.id = id, .text = text.isEmpty() ? id : text, .completed = completed};
}

// Note text is derived from the id, so two notes with one id carry the same text unless a test
// sets it.
StickyNote note(const QString& id, QList<TaskStep> steps = {})
{
    return StickyNote{.id = id, .text = "Note " + id, .steps = std::move(steps)};
}

// Every kind of record with non-default values, text beyond ASCII and
// attachment times in whole UTC seconds (what the attachment table keeps).
AppData richSnapshot()
{
    // Mixes records full of values with records left at defaults, so both kinds are checked by the
    // round trip.
    AppData data;
    // n2 sets emoji to nullopt explicitly, and n3 is archived and done. n1 has one completed step
    // and one open step, so position and completion columns vary.
    data.notes = {
        StickyNote{.id = "n1",
                   .text = "Buy 🍓 für Oma",
                   .status = NoteStatus::doing,
                   .x = 10.5,
                   .y = -3,
                   .category = TaskCategory::errands,
                   .emoji = "🛒",
                   .steps = {step("s1", "Milch", true), step("s2", "Äpfel 🍏")},
                   .paperColor = 0xFFAABBCC},
        StickyNote{.id = "n2", .text = "Plain", .emoji = std::nullopt},
        StickyNote{.id = "n3",
                   .text = "Done thing",
                   .status = NoteStatus::done,
                   .archived = true,
                   .category = TaskCategory::work,
                   .steps = {step("s3", "only step")}},
    };
    // nb2 keeps every default. nb1's createdAt is a local time with microseconds, while its
    // updatedAt is in UTC.
    data.notebookNotes = {
        NotebookNote{.id = "nb1",
                     .title = "Seite ✍️",
                     .body = "Zeile 1\nZeile 2 — 日本語",
                     .emoji = "🌊",
                     .x = 100.25,
                     .y = 200,
                     .paperColor = 0xFF112233,
                     .doodles = {DoodleStroke{.points = {{1, 2}, {3.5, 4.25}}, .color = 0xFF000000, .width = 4}},
                     .createdAt = Instant::local(2026, 2, 10, 8, 0, 0, 123456),
                     .updatedAt = Instant::utc(2026, 2, 11, 9, 30)},
        NotebookNote{.id = "nb2"},
    };
    // Entries are keyed by date. a2 has no mimeType, which the attachment table stores as NULL.
    data.entries = {
        JournalEntry{.date = Instant::local(2026, 3, 1),
                     .text = "Sonne ☀\nund Wind",
                     .mood = Mood::joyful,
                     .moodEmoji = "🤩",
                     .attachments = {JournalAttachment{.id = "a1",
                                                       .fileName = "strand ☀.jpg",
                                                       .relativePath = "journal-media/2026-03-01/a1.jpg",
                                                       .addedAt = Instant::utc(2026, 3, 1, 9, 30, 15),
                                                       .mimeType = "image/jpeg"},
                                     JournalAttachment{.id = "a2",
                                                       .fileName = "scan.heic",
                                                       .relativePath = "journal-media/2026-03-01/a2.heic",
                                                       .addedAt = Instant::utc(2026, 3, 1, 9, 31)}}},
        JournalEntry{.date = Instant::local(2026, 2, 14), .text = "Valentin", .mood = Mood::low},
    };
    // b2 has only an id and text, so its stored payload shows BrainNode's defaults.
    data.brainNodes = {
        BrainNode{.id = "b1",
                  .text = "Plan",
                  .x = 5,
                  .y = 6,
                  .taskId = "n1",
                  .emoji = std::nullopt,
                  .paperColor = 0xFF00FF00},
        BrainNode{.id = "b2", .text = "Idee 💡"},
    };
    // Two edges in opposite directions; both must be kept because edges are directed.
    data.brainEdges = {BrainEdge{.from = "b1", .to = "b2"}, BrainEdge{.from = "b2", .to = "b1"}};
    // c1's three references point at three different kinds of record; c2 has none.
    data.collections = {
        KelpCollection{.id = "c1",
                       .name = "Lieblinge 💚",
                       .color = 0xFF123456,
                       .pinned = true,
                       .references = {{CollectionSource::stickyNote, "n1"},
                                      {CollectionSource::journalEntry, "2026-03-01"},
                                      {CollectionSource::brainNode, "b1"}}},
        KelpCollection{.id = "c2", .name = "Leer"},
    };
    // m1 carries a photo attachment in local time, while m2 has no photo, which its payload stores
    // as null.
    data.memories = {
        MemoryJarEntry{.id = "m1",
                       .text = "Erster Schnee ❄️",
                       .createdAt = Instant::local(2026, 1, 5, 7, 45, 0, 5),
                       .mood = Mood::calm,
                       .photo = JournalAttachment{.id = "p1",
                                                  .fileName = "schnee.png",
                                                  .relativePath = "memories/p1.png",
                                                  .addedAt = Instant::local(2026, 1, 5, 7, 46, 0, 250000),
                                                  .mimeType = "image/png"}},
        MemoryJarEntry{.id = "m2", .text = "ohne Foto", .createdAt = Instant::utc(2026, 1, 6)},
    };
    // Every appearance setting differs from its default, so losing any one of them would show in
    // the JSON.
    data.darkMode = true;
    data.autoArchiveDone = true;
    data.paperTone = PaperTone::berryTea;
    data.writingStyle = WritingStyle::clean;
    data.motionStyle = MotionStyle::reduced;
    data.sidebarStyle = SidebarStyle::compact;
    return data;
}

// Checks the round trip and the number of rows in each table: steps, attachments and references go
// to their own tables, and settings take one row.
TEST(RepositoryTest, ReadsBackARichSnapshotAsWritten)
{
    Notebook notebook;
    const AppData data = richSnapshot();

    // The first write goes into an empty database, so every row is inserted.
    notebook.write(data);

    EXPECT_EQ(jsonOf(notebook.read()), jsonOf(data));
    const struct {
        const char* table;
        std::int64_t rows;
    } counts[] = {
        {"sticky_tasks", 3},     {"sticky_steps", 3},   {"journal_entries", 2}, {"journal_attachments", 2},
        {"brain_nodes", 2},      {"brain_edges", 2},    {"notebook_notes", 2},  {"collections", 2},
        {"collection_items", 3}, {"memory_entries", 2}, {"app_settings", 1},
    };
    for (const auto& expected : counts)
        EXPECT_EQ(notebook.count(expected.table), expected.rows) << expected.table;
}

// Payloads hold a record's own fields in compact JSON. Steps, attachments and references are left
// out and stored in their own tables with their own columns.
TEST(RepositoryTest, StoresCompactPayloadsWithoutChildListsAndChildrenInTheirColumns)
{
    Notebook notebook;
    notebook.write(richSnapshot());

    // Each row gives a table, the id of a row in it and the exact payload text expected there.
    const struct {
        const char* table;
        const char* id;
        const char* payload;
    } payloads[] = {
        {"sticky_tasks", "n1",
         R"({"id":"n1","text":"Buy 🍓 für Oma","status":"doing","x":10.5,"y":-3.0,"archived":false,)"
         R"("category":"errands","emoji":"🛒","paperColor":4289379276})"},
        // Berlin's midnight of 1 March is 23:00 UTC the day before.
        {"journal_entries", "2026-02-28T23:00:00.000Z",
         R"({"date":"2026-03-01T00:00:00.000","text":"Sonne ☀\nund Wind","mood":"joyful","moodEmoji":"🤩"})"},
        {"collections", "c1", R"({"id":"c1","name":"Lieblinge 💚","color":4279383126,"pinned":true})"},
        {"brain_nodes", "b2",
         R"({"id":"b2","text":"Idee 💡","x":80.0,"y":80.0,"taskId":null,"emoji":"📌","paperColor":4294101368})"},
        {"memory_entries", "m2",
         R"({"id":"m2","text":"ohne Foto","createdAt":"2026-01-06T00:00:00.000Z","mood":null,"photo":null})"},
        {"app_settings", "app",
         R"({"darkMode":true,"autoArchiveDone":true,"paperTone":"berryTea","writingStyle":"clean",)"
         R"("motionStyle":"reduced","sidebarStyle":"compact"})"},
    };
    // Payload text is compared exactly, so key order, number format (10.5, -3.0) and raw UTF-8 all
    // matter.
    for (const auto& expected : payloads)
        EXPECT_EQ(notebook.rows(std::string("SELECT payload FROM ") + expected.table + " WHERE id = ?", {"payload"},
                                {expected.id}),
                  std::vector<std::string>{expected.payload})
            << expected.table;

    // Positions count from 0 within each note. completed is stored as 1 or 0.
    EXPECT_EQ(notebook.rows("SELECT id, task_id, position, text, completed FROM sticky_steps ORDER BY id",
                            {"id", "task_id", "position", "text", "completed"}),
              (std::vector<std::string>{"s1|n1|0|Milch|1", "s2|n1|1|Äpfel 🍏|0", "s3|n3|0|only step|0"}));
    // added_at holds whole Unix seconds. entry_id is the entry's UTC id, not its local date, and
    // a2's missing mime type is NULL.
    EXPECT_EQ(notebook.rows("SELECT id, entry_id, file_name, relative_path, added_at, mime_type "
                            "FROM journal_attachments ORDER BY id",
                            {"id", "entry_id", "file_name", "relative_path", "added_at", "mime_type"}),
              (std::vector<std::string>{
                  "a1|2026-02-28T23:00:00.000Z|strand ☀.jpg|journal-media/2026-03-01/a1.jpg|1772357415|image/jpeg",
                  "a2|2026-02-28T23:00:00.000Z|scan.heic|journal-media/2026-03-01/a2.heic|1772357460|NULL"}));
    // An item's id joins collection id, source type and source id with NUL, so one reference per
    // collection maps to one row.
    EXPECT_EQ(notebook.rows("SELECT id, collection_id, source_type, source_id, position FROM collection_items "
                            "ORDER BY position",
                            {"id", "collection_id", "source_type", "source_id", "position"}),
              (std::vector<std::string>{"c1\\0stickyNote\\0n1|c1|stickyNote|n1|0",
                                        "c1\\0journalEntry\\02026-03-01|c1|journalEntry|2026-03-01|1",
                                        "c1\\0brainNode\\0b1|c1|brainNode|b1|2"}));
    // Collections store their list position; c1 was written first.
    EXPECT_EQ(notebook.rows("SELECT id, position FROM collections ORDER BY id", {"id", "position"}),
              (std::vector<std::string>{"c1|0", "c2|1"}));
}

// One clock reading stamps a whole write: created_at stays from the first write, and updated_at
// moves on each later write.
TEST(RepositoryTest, StampsEveryRowWithOneTimePerWriteAndKeepsCreationTimes)
{
    Notebook notebook;
    // A clock that moves a second each time it is read: rows stamped by
    // separate readings would differ.
    notebook.clockTick = 1'000'000;
    // Kept so the second write can reuse the same snapshot with one note appended.
    AppData data = richSnapshot();
    notebook.write(data);

    // app_settings is checked separately below because only its updated_at is compared.
    const char* stamped[] = {"sticky_tasks",   "sticky_steps", "journal_entries",  "brain_nodes",   "brain_edges",
                             "notebook_notes", "collections",  "collection_items", "memory_entries"};
    const std::string first = std::to_string(firstWriteSeconds);
    const std::string second = std::to_string(secondWriteSeconds);
    // DISTINCT gives one row only if every row shares one stamp. Since each clock reading moves
    // the clock by a second, a second reading would add a row.
    for (const char* table : stamped)
        EXPECT_EQ(notebook.rows(std::string("SELECT DISTINCT created_at, updated_at FROM ") + table,
                                {"created_at", "updated_at"}),
                  std::vector<std::string>{first + "|" + first})
            << table;
    // The settings row is stamped by the same single reading.
    EXPECT_EQ(notebook.rows("SELECT updated_at FROM app_settings", {"updated_at"}), std::vector<std::string>{first});

    // The second write reads this new time; the tick still advances after the reading.
    notebook.clockMicros = secondWriteMicros;
    data.notes.append(note("n4", {step("s4")}));
    notebook.write(data);

    for (const char* table : stamped) {
        const std::string t = table;
        // Collection items are inserted afresh on every write; n4 and s4 are new.
        std::vector<std::string> expected{first + "|" + second};
        if (t == "collection_items")
            expected = {second + "|" + second};
        else if (t == "sticky_tasks" || t == "sticky_steps")
            expected.push_back(second + "|" + second);
        // The order by created_at puts the old row before the new one where both exist.
        EXPECT_EQ(notebook.rows("SELECT DISTINCT created_at, updated_at FROM " + t + " ORDER BY created_at",
                                {"created_at", "updated_at"}),
                  expected)
            << table;
    }
    EXPECT_EQ(notebook.rows("SELECT updated_at FROM app_settings", {"updated_at"}), std::vector<std::string>{second});
}

// Builds the one list of a snapshot that a case looks at, from short ids, and
// reads the ids back.
struct ListKind {
    // Label shown by SCOPED_TRACE for the kind under test.
    const char* name;
    // Fills an empty snapshot with one record per id for this kind.
    std::function<void(AppData&, const QStringList&)> put;
    // Reads the ids back in the order the repository returned the records.
    std::function<QStringList(const AppData&)> ids;
    // True for collections and their references, whose stored positions follow the written order.
    bool keepsWrittenOrder; // false: the order in which rows were first inserted
};

// Collects the id of each record, keeping the list's order.
template <typename R> QStringList idsOf(const QList<R>& records)
{
    QStringList out;
    for (const R& record : records)
        out.append(record.id);
    return out;
}

// Most kinds read back in the order rows were first inserted. Collections and references follow
// the written order instead.
TEST(RepositoryTest, ListOrderFollowsInsertionOrWrittenPositionByKind)
{
    // Entries are found by date: id "b" is the 2nd of March.
    const auto entryDate = [](const QString& id) { return Instant::local(2026, 3, id.at(0).unicode() - 'a' + 1); };
    // Every kind turns short ids into records of its own type, so the same four writes test each
    // of them.
    const std::vector<ListKind> kinds = {
        {"notes",
         [](AppData& d, const QStringList& ids) {
             for (const QString& id : ids)
                 d.notes.append(note(id));
         },
         [](const AppData& d) { return idsOf(d.notes); }, false},
        {"notebook notes",
         [](AppData& d, const QStringList& ids) {
             for (const QString& id : ids)
                 d.notebookNotes.append(NotebookNote{.id = id});
         },
         [](const AppData& d) { return idsOf(d.notebookNotes); }, false},
        {"journal entries",
         [entryDate](AppData& d, const QStringList& ids) {
             for (const QString& id : ids)
                 d.entries.append(JournalEntry{.date = entryDate(id)});
         },
         [](const AppData& d) {
             // Turns the day back into a letter: the 2nd of March becomes b, reversing entryDate.
             QStringList out;
             for (const JournalEntry& entry : d.entries)
                 out.append(QChar(char16_t('a' + entry.date.date().day() - 1)));
             return out;
         },
         false},
        {"brain nodes",
         [](AppData& d, const QStringList& ids) {
             for (const QString& id : ids)
                 d.brainNodes.append(BrainNode{.id = id});
         },
         [](const AppData& d) { return idsOf(d.brainNodes); }, false},
        {"brain edges",
         [](AppData& d, const QStringList& ids) {
             // Every edge points to hub, so the edges differ only by their from id, which is what
             // is read back.
             for (const QString& id : ids)
                 d.brainEdges.append(BrainEdge{.from = id, .to = "hub"});
         },
         [](const AppData& d) {
             QStringList out;
             for (const BrainEdge& edge : d.brainEdges)
                 out.append(edge.from);
             return out;
         },
         false},
        {"memories",
         [](AppData& d, const QStringList& ids) {
             // Memories get a fixed createdAt and differ only by id.
             for (const QString& id : ids)
                 d.memories.append(MemoryJarEntry{.id = id, .createdAt = Instant::utc(2026, 1, 1)});
         },
         [](const AppData& d) { return idsOf(d.memories); }, false},
        {"collections",
         [](AppData& d, const QStringList& ids) {
             for (const QString& id : ids)
                 d.collections.append(KelpCollection{.id = id});
         },
         [](const AppData& d) { return idsOf(d.collections); }, true},
        {"collection references",
         [](AppData& d, const QStringList& ids) {
             // A single collection c holds the references, so the case compares only their order.
             KelpCollection collection{.id = "c"};
             for (const QString& id : ids)
                 collection.references.append({CollectionSource::stickyNote, id});
             d.collections = {collection};
         },
         [](const AppData& d) {
             QStringList out;
             for (const CollectionReference& reference : d.collections.value(0).references)
                 out.append(reference.sourceId);
             return out;
         },
         true},
    };

    // A fresh Notebook for each kind, so no rows carry over from the previous kind.
    for (const ListKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Notebook notebook;
        // Writes a snapshot containing only the ids, then returns the ids as read back.
        const auto writeIds = [&](const QStringList& ids) {
            AppData data;
            kind.put(data, ids);
            notebook.write(data);
            return kind.ids(notebook.read());
        };

        // The first write inserts a, b and c in that order, so every kind reads them back as
        // written.
        ASSERT_EQ(writeIds({"a", "b", "c"}), (QStringList{"a", "b", "c"}));
        // Reordered in place.
        EXPECT_EQ(writeIds({"c", "a", "b"}),
                  (kind.keepsWrittenOrder ? QStringList{"c", "a", "b"} : QStringList{"a", "b", "c"}));
        // "b" removed, then written again at the front.
        EXPECT_EQ(writeIds({"a", "c"}), (QStringList{"a", "c"}));
        // For insertion-ordered kinds, b was deleted by the previous write and is now inserted
        // after a and c, so the result is a, c, b. Written-order kinds give b, a, c.
        EXPECT_EQ(writeIds({"b", "a", "c"}),
                  (kind.keepsWrittenOrder ? QStringList{"b", "a", "c"} : QStringList{"a", "c", "b"}));
    }
}

// A step row is kept while its id survives in any note, even if it moves to another note, and is
// deleted when its id disappears.
TEST(RepositoryTest, StepRowsFollowEveryChangeOfTheNotes)
{
    // Each case gives the notes before, the notes after and the step rows expected after the
    // second write.
    const struct {
        const char* name;
        QList<StickyNote> before;
        QList<StickyNote> after;
        // id|task_id|position|text|completed|age, by id; "old" rows were kept
        // from the first write, "new" ones inserted by the second.
        std::vector<std::string> steps;
    } cases[] = {
        {"no notes empty both tables", {note("A", {step("s1"), step("s2")}), note("B", {step("s3")})}, {}, {}},
        {"a removed note takes its steps along",
         {note("A", {step("s1"), step("s2")}), note("B", {step("s3")})},
         {note("B", {step("s3")})},
         {"s3|B|0|s3|0|old"}},
        {"a note left without steps keeps none",
         {note("A", {step("s1"), step("s2")}), note("B", {step("s3")})},
         {note("A"), note("B", {step("s3")})},
         {"s3|B|0|s3|0|old"}},
        {"removing one step deletes only its row",
         {note("A", {step("s1"), step("s2"), step("s3")})},
         {note("A", {step("s1"), step("s3")})},
         {"s1|A|0|s1|0|old", "s3|A|1|s3|0|old"}},
        {"reordering rewrites positions",
         {note("A", {step("s1"), step("s2"), step("s3")})},
         {note("A", {step("s3"), step("s1"), step("s2")})},
         {"s1|A|1|s1|0|old", "s2|A|2|s2|0|old", "s3|A|0|s3|0|old"}},
        {"text and completion are updated, a new step is added",
         {note("A", {step("s1", "draft")})},
         {note("A", {step("s1", "final", true), step("s2")})},
         {"s1|A|0|final|1|old", "s2|A|1|s2|0|new"}},
        {"a step moves to a later note",
         {note("A", {step("s1"), step("s2")}), note("B", {step("s3")})},
         {note("A", {step("s1")}), note("B", {step("s3"), step("s2")})},
         // The moved step keeps its row.
         {"s1|A|0|s1|0|old", "s2|B|1|s2|0|old", "s3|B|0|s3|0|old"}},
        {"a step moves to an earlier note",
         {note("A", {step("s1")}), note("B", {step("s2"), step("s3")})},
         {note("A", {step("s1"), step("s3")}), note("B", {step("s2")})},
         {"s1|A|0|s1|0|old", "s2|B|0|s2|0|old", "s3|A|1|s3|0|old"}},
    };

    // A fresh Notebook per case, so all old rows come from this case's first write.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first write is stamped with firstWriteMicros, the clock's starting value.
        Notebook notebook;
        notebook.write(AppData{.notes = c.before});
        // Rows inserted by the second write get created_at = updated_at = second; kept rows keep
        // the first created_at.
        notebook.clockMicros = secondWriteMicros;
        const AppData after{.notes = c.after};

        notebook.write(after);

        // age is old when created_at is earlier than updated_at, which holds only for rows kept
        // from the first write and updated by the second.
        EXPECT_EQ(notebook.rows("SELECT id, task_id, position, text, completed, CASE WHEN created_at < updated_at "
                                "THEN 'old' ELSE 'new' END AS age FROM sticky_steps ORDER BY id",
                                {"id", "task_id", "position", "text", "completed", "age"}),
                  c.steps);
        // The note count also checks that removed notes leave no rows behind.
        EXPECT_EQ(notebook.count("sticky_tasks"), c.after.size());
        EXPECT_EQ(jsonOf(notebook.read()), jsonOf(after));
    }
}

// Bangkok has no daylight saving, so the UTC offsets below are fixed at +7.
TEST(RepositoryTest, KeysJournalEntriesByTheirUtcDateAndKeepsAttachmentTimesInWholeSeconds)
{
    // The zone is set while this object lives and restored when the test ends.
    const ScopedTimeZone bangkok("Asia/Bangkok"); // UTC+7 all year
    const struct {
        Instant addedAt;
        const char* readBack;
    } times[] = {
        {Instant::utc(2026, 3, 1, 10, 15, 30, 250000), "2026-03-01T10:15:30.000Z"},
        // A local time reads back as the same moment in UTC.
        {Instant::local(2026, 3, 1, 17, 15, 30, 999999), "2026-03-01T10:15:30.000Z"},
        {Instant::utc(2026, 2, 28, 23, 59, 59), "2026-02-28T23:59:59.000Z"},
    };
    JournalEntry entry{.date = Instant::local(2026, 3, 1), .text = "Ruhig"};
    // Attachment ids a1, a2 and a3 follow the order of times.
    for (const auto& time : times)
        entry.attachments.append(JournalAttachment{.id = QStringLiteral("a%1").arg(entry.attachments.size() + 1),
                                                   .relativePath = "journal-media/x.jpg",
                                                   .addedAt = time.addedAt});
    Notebook notebook;

    notebook.write(AppData{.entries = {entry}});

    // Local midnight of 1 March in Bangkok is 17:00 UTC on 28 February, which becomes the row's
    // id.
    EXPECT_EQ(notebook.rows("SELECT id FROM journal_entries", {"id"}),
              std::vector<std::string>{"2026-02-28T17:00:00.000Z"});
    EXPECT_EQ(notebook.rows("SELECT DISTINCT entry_id FROM journal_attachments", {"entry_id"}),
              std::vector<std::string>{"2026-02-28T17:00:00.000Z"});
    const AppData read = notebook.read();
    ASSERT_EQ(read.entries.size(), 1);
    // The date comes back as the local midnight that was written, not as the UTC instant of the
    // id.
    EXPECT_EQ(read.entries[0].date, Instant::local(2026, 3, 1));
    ASSERT_EQ(read.entries[0].attachments.size(), qsizetype(std::size(times)));
    // 17:15:30.999999 in Bangkok is 10:15:30Z, and its fraction is dropped just like the 250000 µs
    // of the first attachment.
    for (qsizetype i = 0; i < read.entries[0].attachments.size(); ++i)
        EXPECT_EQ(read.entries[0].attachments[i].addedAt.toIso8601(), times[i].readBack) << "attachment " << i;

    // Moved to the next day, the entry gets a new row and keeps its attachments.
    entry.date = Instant::local(2026, 3, 2);
    // The new date gives a new id, 2026-03-01T17:00Z. The old entry row is gone, and every
    // attachment now points at the new id.
    notebook.write(AppData{.entries = {entry}});
    EXPECT_EQ(notebook.rows("SELECT id FROM journal_entries", {"id"}),
              std::vector<std::string>{"2026-03-01T17:00:00.000Z"});
    EXPECT_EQ(notebook.rows("SELECT entry_id FROM journal_attachments ORDER BY id", {"entry_id"}),
              std::vector<std::string>(std::size(times), "2026-03-01T17:00:00.000Z"));
    // The three attachments are still attached to the entry after the move.
    EXPECT_EQ(notebook.read().entries.value(0).attachments.size(), qsizetype(std::size(times)));
}

// An edge's id joins from and to with NUL. A repeated a→b is stored once at its first place.
TEST(RepositoryTest, StoresEachDirectedEdgeOnce)
{
    Notebook notebook;
    // ab→c and a→bc would both give abc if the ids were simply concatenated.
    const AppData data{.brainEdges = {{"a", "b"}, {"b", "a"}, {"a", "b"}, {"ab", "c"}, {"a", "bc"}}};

    notebook.write(data);

    // The separator keeps "ab"→"c" apart from "a"→"bc".
    EXPECT_EQ(notebook.rows("SELECT id, from_id, to_id FROM brain_edges ORDER BY rowid", {"id", "from_id", "to_id"}),
              (std::vector<std::string>{"a\\0b|a|b", "b\\0a|b|a", "ab\\0c|ab|c", "a\\0bc|a|bc"}));
    EXPECT_EQ(jsonOf(notebook.read()),
              jsonOf(AppData{.brainEdges = {{"a", "b"}, {"b", "a"}, {"ab", "c"}, {"a", "bc"}}}));
}

// Repeated ids give one row: the later note's text and steps take the first one's place.
TEST(RepositoryTest, KeepsTheLaterOfTwoNotesWithOneId)
{
    Notebook notebook;
    StickyNote first = note("n", {step("s1")});
    first.text = "first";
    StickyNote later = note("n", {step("s2")});
    later.text = "later";

    // other sits between the two copies, so the result shows where the merged note ends up.
    notebook.write(AppData{.notes = {first, note("other"), later}});

    // Two rows: one for n and one for other.
    EXPECT_EQ(notebook.count("sticky_tasks"), 2);
    EXPECT_EQ(jsonOf(notebook.read()), jsonOf(AppData{.notes = {later, note("other")}}));
}

// A missing settings row, null values and unknown enum values all read as the defaults without
// failing. A wrongly typed boolean fails instead, as the unreadable-record test shows.
TEST(RepositoryTest, ReadsMissingOrUnknownSettingsAsTheDefaultAppearance)
{
    {
        // A notebook that was never written reads as an empty AppData.
        Notebook untouched;
        EXPECT_EQ(jsonOf(untouched.read()), jsonOf(AppData{}));
    }
    const struct {
        const char* name;
        std::optional<const char*> payload; // none: no "app" row at all
    } cases[] = {
        {"no row", std::nullopt},
        {"empty object", "{}"},
        {"nulls, unknown names and non-text names",
         R"({"darkMode":null,"autoArchiveDone":null,"paperTone":"neon","writingStyle":7,"motionStyle":null,)"
         R"("sidebarStyle":"tiny"})"},
    };
    // Each case writes the rich snapshot and then breaks or deletes only the settings row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Notebook notebook;
        const AppData data = richSnapshot();
        notebook.write(data);
        // The payload is bound as a parameter. Without a payload, the app row is deleted instead.
        if (c.payload)
            notebook.execute("UPDATE app_settings SET payload = ?", {*c.payload});
        else
            notebook.execute("DELETE FROM app_settings");

        // Dark mode off, cream, handwritten, kelp motion, normal sidebar; the records untouched.
        AppData expected = data;
        expected.darkMode = false;
        expected.autoArchiveDone = false;
        expected.paperTone = PaperTone::cream;
        expected.writingStyle = WritingStyle::handwritten;
        expected.motionStyle = MotionStyle::kelp;
        expected.sidebarStyle = SidebarStyle::normal;
        EXPECT_EQ(jsonOf(notebook.read()), jsonOf(expected));
    }
}

// The write runs in one transaction. An error partway through leaves every table, stamp included,
// as it was before the write.
TEST(RepositoryTest, AFailedWriteLeavesThePreviousSnapshotWhole)
{
    Notebook notebook;
    const AppData before = richSnapshot();
    notebook.write(before);
    // Timestamps are also checked, so that an update rolled back in a table still shows.
    const std::vector<std::string> stampsBefore =
        notebook.rows("SELECT id, updated_at FROM sticky_tasks ORDER BY id", {"id", "updated_at"});

    // Every table before the collections changes, then the new collection's
    // reference is refused (a trigger stands in for a full disk or a broken file).
    AppData failing = before;
    // Notes, entries, brain records and pages all change, so any leftover change in those tables
    // would show after the failed write.
    failing.notes = {note("fresh", {step("fresh-step")})};
    failing.entries = {};
    failing.brainNodes = {BrainNode{.id = "b9"}};
    failing.brainEdges = {{"b9", "b9"}};
    failing.notebookNotes = {};
    failing.collections.append(KelpCollection{.id = "refused", .references = {{CollectionSource::brainNode, "b9"}}});
    failing.darkMode = false;
    notebook.clockMicros = secondWriteMicros;
    // The trigger aborts only for the refused collection, so the failure happens after the earlier
    // tables were already written inside the transaction.
    notebook.execute("CREATE TRIGGER refuse BEFORE INSERT ON collection_items WHEN NEW.collection_id = 'refused' "
                     "BEGIN SELECT RAISE(ABORT, 'collection_items refused'); END");

    try {
        notebook.write(failing);
        ADD_FAILURE() << "the write succeeded";
    } catch (const DatabaseError& error) {
        // RAISE(ABORT) surfaces as SQLite's constraint code, and the message includes the
        // trigger's text.
        EXPECT_EQ(error.code(), sqliteConstraint);
        EXPECT_NE(std::string(error.what()).find("collection_items"), std::string::npos) << error.what();
    }

    // The read, the stamps and the child counts all match the first write, so everything was
    // rolled back.
    EXPECT_EQ(jsonOf(notebook.read()), jsonOf(before));
    EXPECT_EQ(notebook.rows("SELECT id, updated_at FROM sticky_tasks ORDER BY id", {"id", "updated_at"}), stampsBefore);
    EXPECT_EQ(notebook.count("sticky_steps"), 3);
    EXPECT_EQ(notebook.count("collection_items"), 3);

    // The connection is not left inside the failed transaction.
    failing.collections.removeLast();
    // Without the refused collection the same snapshot saves, so the next transaction can begin.
    notebook.write(failing);
    EXPECT_EQ(jsonOf(notebook.read()), jsonOf(failing));
}

// One unreadable payload makes the whole read throw FormatError rather than skipping that record.
TEST(RepositoryTest, AStoredRecordThatCannotBeReadFailsTheWholeRead)
{
    const struct {
        const char* table;
        const char* id;
        const char* payload;
    } cases[] = {
        {"sticky_tasks", "n1", "[1,2]"},
        {"sticky_tasks", "n1", R"({"text":"no id"})"},
        {"sticky_tasks", "n1", R"({"id":7})"},
        {"sticky_tasks", "n1", R"({"id":"n1","x":"left"})"},
        {"journal_entries", "2026-02-28T23:00:00.000Z", R"("just text")"},
        {"journal_entries", "2026-02-28T23:00:00.000Z", R"({"text":"no date"})"},
        {"notebook_notes", "nb1", "not json"},
        {"brain_nodes", "b1", "null"},
        {"collections", "c1", R"({"id":"c1","pinned":"yes"})"},
        {"memory_entries", "m1", R"({"id":"m1","createdAt":5})"},
        {"app_settings", "app", "[]"},
        {"app_settings", "app", R"({"darkMode":"yes"})"},
    };
    // Each case starts from a fresh rich snapshot and overwrites exactly one row's payload.
    for (const auto& c : cases) {
        // The trace names the table and the payload, since several cases share a table.
        SCOPED_TRACE(std::string(c.table) + " " + c.payload);
        Notebook notebook;
        notebook.write(richSnapshot());
        // Table and id select the row, and the bad payload is bound as a parameter.
        notebook.execute(std::string("UPDATE ") + c.table + " SET payload = ? WHERE id = ?", {c.payload, c.id});

        EXPECT_THROW(notebook.read(), FormatError);
    }
}

// Writes and prunes must split their statements, since one statement cannot bind more parameters
// than the limit.
TEST(RepositoryTest, WritesAndPrunesNotebooksPastTheStatementParameterLimit)
{
    Notebook notebook;
    // SQLite's default is 32,766 parameters per statement; Debian builds it
    // with 250,000. The edges, the cheapest records, go past whichever it is.
    const std::int64_t parameterLimit = notebook.parameterLimit();
    // The bounds make sure the search found a plausible limit before it sizes the data.
    ASSERT_GE(parameterLimit, 999);
    ASSERT_LT(parameterLimit, 1'000'000);
    constexpr int noteCount = 100'000;
    constexpr int stepCount = 600;
    // 1,000 more edges than the limit, so even one parameter per edge would not fit in one
    // statement.
    const int edgeCount = int(parameterLimit) + 1'000;
    AppData all;
    all.notes.reserve(noteCount);
    for (int i = 0; i < noteCount; ++i)
        all.notes.append(StickyNote{.id = QStringLiteral("note-%1").arg(i), .text = QStringLiteral("Note %1").arg(i)});
    for (int i = 0; i < stepCount; ++i)
        all.notes[1].steps.append(step(QStringLiteral("step-%1").arg(i)));
    all.brainEdges.reserve(edgeCount);
    for (int i = 0; i < edgeCount; ++i)
        all.brainEdges.append({QStringLiteral("node-%1").arg(i), QStringLiteral("node-%1").arg(i + 1)});

    // The first write inserts everything, so the counts below check the split inserts.
    notebook.write(all);

    EXPECT_EQ(notebook.count("sticky_tasks"), noteCount);
    EXPECT_EQ(notebook.count("sticky_steps"), stepCount);
    EXPECT_EQ(notebook.count("brain_edges"), edgeCount);
    expectSameNotesAndEdges(notebook.read(), all);

    // Keep two thirds of the notes, 550 of the steps (past 500) and all edges
    // but 500 (still past the parameter limit).
    AppData kept;
    // i % 3 == 0 removes note-0, note-3 and so on up to note-99999, which is 33,334 notes, leaving
    // 66,666.
    for (int i = 0; i < noteCount; ++i)
        if (i % 3 != 0)
            kept.notes.append(all.notes[i]);
    QList<TaskStep> keptSteps;
    // i % 12 == 5 removes 50 of the 600 steps, leaving 550.
    for (int i = 0; i < stepCount; ++i)
        if (i % 12 != 5)
            keptSteps.append(all.notes[1].steps[i]);
    // Confirms that the step list goes onto the note that holds the steps.
    ASSERT_EQ(kept.notes[0].id, "note-1");
    kept.notes[0].steps = keptSteps;
    // Removes the even edges below 1,000, which is 500 edges. The rest are still more than the
    // parameter limit.
    for (int i = 0; i < edgeCount; ++i)
        if (i >= 1'000 || i % 2 != 0)
            kept.brainEdges.append(all.brainEdges[i]);

    // The second write prunes rows that are gone and keeps those that survive, across split
    // statements.
    notebook.write(kept);

    EXPECT_EQ(notebook.count("sticky_tasks"), kept.notes.size());
    EXPECT_EQ(notebook.count("sticky_steps"), 550);
    EXPECT_EQ(notebook.count("brain_edges"), edgeCount - 500);
    expectSameNotesAndEdges(notebook.read(), kept);
}

} // namespace
