// Writing and reading a whole notebook through the repository, against the
// floor of SQLite storing and loading the same rows with plain prepared
// statements (and, for reads, the JSON library parsing the same payloads).
#include "await_task.h"
#include "data/database/sql_connection.h"
#include "data/database/varn_database.h"
#include "data/repositories/varn_repository.h"
#include "generated_notebook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace varn;

namespace {

// The three notebook sizes every benchmark is registered with, in records; each size gets its own
// cached notebook and written database, and the reporter prints one block of rows per size.
constexpr int smallNotebook = 1000;
constexpr int mediumNotebook = 5000;
// The size named in the closing target line of the ratio table.
constexpr int largeNotebook = 20000;

// ---------------------------------------------------------------------------
// The notebooks

// The storage benchmark's notebooks keep nine in ten sticky notes on the board.
AppData mixedNotebook(int records) { return bench::generatedNotebook(records, 90); }

// ---------------------------------------------------------------------------
// The rows the repository stores for a notebook, with their payload texts
// made ahead so the floor does only the database work.

struct PayloadRow {
    // Row id as UTF-8 text; the floor binds it without copying, so it must live as long as the
    // cached notebook.
    std::string id;
    // The record's JSON with its child lists taken out, already encoded so the floor's timing
    // holds no encoding.
    std::string payload;
};
struct StepRow {
    std::string id, taskId, text;
    // Index of the step within its note, the order the steps are stored in.
    std::int64_t position;
    bool completed;
};
struct AttachmentRow {
    std::string id, entryId, fileName, relativePath;
    std::int64_t addedAt;
    // Empty when the attachment has no type; the floor binds SQL NULL then.
    std::optional<std::string> mimeType;
};
struct EdgeRow {
    // The id is `from`, a NUL byte and `to`, so one pair of nodes gives one edge row.
    std::string id, from, to;
};
struct CollectionRow {
    std::string id, payload;
    // Index of the collection within the notebook's list.
    std::int64_t position;
};
struct ItemRow {
    std::string id, collectionId, sourceType, sourceId;
    // Index of the reference within its collection.
    std::int64_t position;
};

// One notebook flattened into the rows of every table the floor fills, one vector per table plus
// the single settings row.
struct Rows {
    std::vector<PayloadRow> tasks, entries, nodes, pages, memories;
    std::vector<StepRow> steps;
    std::vector<AttachmentRow> attachments;
    std::vector<EdgeRow> edges;
    std::vector<CollectionRow> collections;
    std::vector<ItemRow> items;
    PayloadRow settings;

    // The number of rows the floor inserts, reported as the "rows" counter and in the ratio table.
    std::size_t count() const
    {
        // The trailing 1 is the settings row, which exists even for an empty notebook.
        return tasks.size() + entries.size() + nodes.size() + pages.size() + memories.size() + steps.size()
               + attachments.size() + edges.size() + collections.size() + items.size() + 1;
    }
};

// A one-character string holding NUL, joining the parts of compound row ids; NUL cannot clash with
// ordinary text in the parts.
const std::string separator(1, '\0');

std::string utf8(const QString& text) { return text.toStdString(); }

// `json` is taken by value, so erasing the key leaves the caller's object as it was.
std::string without(Json json, const char* key)
{
    // Child lists stored in their own tables (steps, attachments, references) are dropped from the
    // parent's payload.
    json.erase(key);
    return encodeJson(json);
}

// Row ids and payloads as the repository forms them.
Rows rowsOf(const AppData& data)
{
    // Tables are filled in the order of the notebook's lists, and each child row carries its
    // parent's id.
    Rows rows;
    for (const StickyNote& note : data.notes) {
        // A note's payload goes without its steps; each step becomes a row of its own with its
        // index as position.
        rows.tasks.push_back({utf8(note.id), without(note.toJson(), "steps")});
        for (qsizetype i = 0; i < note.steps.size(); ++i)
            rows.steps.push_back({utf8(note.steps[i].id), utf8(note.id), utf8(note.steps[i].text), std::int64_t(i),
                                  note.steps[i].completed});
    }
    for (const JournalEntry& entry : data.entries) {
        // A journal entry has no id field here: its date in UTC, as ISO 8601 text, is the row id
        // and the parent id of its attachments.
        const std::string id = entry.date.toUtc().toIso8601Utf8();
        rows.entries.push_back({id, without(entry.toJson(), "attachments")});
        for (const JournalAttachment& attachment : entry.attachments)
            rows.attachments.push_back(
                {utf8(attachment.id), id, utf8(attachment.fileName), utf8(attachment.relativePath),
                 toUnixSeconds(attachment.addedAt),
                 attachment.mimeType ? std::optional(utf8(*attachment.mimeType)) : std::nullopt});
    }
    for (const BrainNode& node : data.brainNodes)
        rows.nodes.push_back({utf8(node.id), encodeJson(node.toJson())});
    // Edges have no id of their own; the id is built from the two node ids, so a pair given twice
    // would give two rows with the same id.
    for (const BrainEdge& edge : data.brainEdges)
        rows.edges.push_back({utf8(edge.from) + separator + utf8(edge.to), utf8(edge.from), utf8(edge.to)});
    for (const NotebookNote& page : data.notebookNotes)
        rows.pages.push_back({utf8(page.id), encodeJson(page.toJson())});
    for (qsizetype i = 0; i < data.collections.size(); ++i) {
        const KelpCollection& collection = data.collections[i];
        const std::string id = utf8(collection.id);
        rows.collections.push_back({id, without(collection.toJson(), "references"), std::int64_t(i)});
        for (qsizetype j = 0; j < collection.references.size(); ++j) {
            const CollectionReference& reference = collection.references[j];
            // The source kind is stored by its enum name, so renaming an enum value changes the
            // stored rows.
            const std::string source(enumName(reference.source));
            // The item id joins collection id, source kind and source id with NUL, so the same
            // source may sit in many collections but once per collection.
            rows.items.push_back({id + separator + source + separator + utf8(reference.sourceId), id, source,
                                  utf8(reference.sourceId), std::int64_t(j)});
        }
    }
    for (const MemoryJarEntry& memory : data.memories)
        rows.memories.push_back({utf8(memory.id), encodeJson(memory.toJson())});
    // Settings are one row under the fixed id "app", with the payload the repository itself
    // builds.
    rows.settings = {"app", encodeJson(VarnRepository::settingsPayload(data))};
    return rows;
}

// A generated notebook together with its flattened rows, made together so the repository and the
// floor store the same content.
struct Notebook {
    AppData data;
    Rows rows;
};

// Builds each size's notebook once per process and hands out the cached copy; building is untimed
// because the first call comes from a benchmark's setup.
const Notebook& notebook(int records)
{
    // Values are heap objects, so references handed out stay valid as later sizes are added.
    static std::map<int, std::unique_ptr<Notebook>> made;
    auto& slot = made[records];
    if (!slot) {
        slot = std::make_unique<Notebook>();
        slot->data = mixedNotebook(records);
        slot->rows = rowsOf(slot->data);
    }
    return *slot;
}

// ---------------------------------------------------------------------------
// Files

QTemporaryDir* workspace = nullptr;

// Returns a new, numbered folder inside the temporary workspace; `workspace` must be set in main
// before any benchmark runs.
QString freshFolder()
{
    // Counts folders across the whole process, so "run-1", "run-2" and so on never repeat.
    static int made = 0;
    const QString folder = workspace->filePath(QStringLiteral("run-%1").arg(++made));
    QDir().mkpath(folder);
    return folder;
}

// A fresh folder removed again at the end of the scope; declared before the
// database that lives in it, so the connection is closed first.
struct ScratchFolder {
    // Filled at construction, so every ScratchFolder owns a folder no other one uses.
    QString path = freshFolder();
    ScratchFolder() = default;
    // Not copyable, so the folder is removed exactly once.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { QDir(path).removeRecursively(); }
};

// The path of the app's database file inside `folder`, under the file name the app uses.
QString databaseIn(const QString& folder) { return QDir(folder).filePath(VarnDatabase::fileName); }

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("could not copy " + from.toStdString());
}

// Opens the connection (and so creates or migrates the file) outside the timing.
void open(VarnDatabase& database)
{
    // A no-op job on the database's own thread; awaiting it forces the connection to open before
    // any timing starts.
    varn::test::await(database.run([](SqlConnection&) { return true; }));
}

// An empty database with the app's schema, made once by the app itself.
const QString& emptySchemaFile()
{
    // Made on the first call only; later calls return the same path, which every benchmark copies
    // from to start empty.
    static const QString path = [] {
        const QString folder = freshFolder();
        {
            // Scoped so the app's connection is closed before the file is copied elsewhere.
            VarnDatabase database([folder] { return folder; });
            open(database);
        }
        return databaseIn(folder);
    }();
    return path;
}

// The app's connection turns foreign keys on; the floor runs with the same checks.
std::unique_ptr<SQLite::Database> openPlain(const QString& path, int flags = SQLite::OPEN_READWRITE)
{
    // Read-write by default; the read floor passes read-only flags.
    auto database = std::make_unique<SQLite::Database>(path.toStdString(), flags);
    // Foreign-key enforcement is set per connection in SQLite, so it must be turned on after every
    // open.
    database->exec("PRAGMA foreign_keys = ON");
    return database;
}

// ---------------------------------------------------------------------------
// The floor: plain prepared INSERTs of the same rows in one transaction

constexpr std::int64_t floorNow = 1'767'225'600;

// Inserts payload rows into one of the tables that share the id, payload and two timestamps
// layout, reusing one prepared statement.
void insertPayloads(SQLite::Database& database, const char* table, const std::vector<PayloadRow>& rows)
{
    SQLite::Statement insert(database, std::string("INSERT INTO ") + table
                                           + " (id, payload, created_at, updated_at) VALUES (?, ?, ?, ?)");
    for (const PayloadRow& row : rows) {
        // Bound without a copy: the row strings must outlive exec, which they do since they belong
        // to the cached notebook.
        insert.bindNoCopy(1, row.id);
        insert.bindNoCopy(2, row.payload);
        insert.bind(3, floorNow);
        insert.bind(4, floorNow);
        insert.exec();
        // Reset makes the statement runnable again; the bindings stay until the next row rebinds
        // them.
        insert.reset();
    }
}

// Writes every row in one exclusive transaction, so the disk syncs once at COMMIT rather than once
// per row.
void insertRows(SQLite::Database& database, const Rows& rows)
{
    database.exec("BEGIN EXCLUSIVE");
    // Each table whose rows name a parent id is filled after that parent's table (steps after
    // tasks, attachments after entries, edges after nodes, items after collections), as enforced
    // foreign keys need.
    insertPayloads(database, VarnDatabase::stickyTasks, rows.tasks);
    {
        SQLite::Statement insert(database, "INSERT INTO sticky_steps (id, task_id, position, text, completed, "
                                           "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const StepRow& row : rows.steps) {
            insert.bindNoCopy(1, row.id);
            insert.bindNoCopy(2, row.taskId);
            insert.bind(3, row.position);
            insert.bindNoCopy(4, row.text);
            insert.bind(5, row.completed ? 1 : 0);
            insert.bind(6, floorNow);
            insert.bind(7, floorNow);
            insert.exec();
            insert.reset();
        }
    }
    insertPayloads(database, VarnDatabase::journalEntries, rows.entries);
    {
        SQLite::Statement insert(database, "INSERT INTO journal_attachments (id, entry_id, file_name, "
                                           "relative_path, added_at, mime_type) VALUES (?, ?, ?, ?, ?, ?)");
        for (const AttachmentRow& row : rows.attachments) {
            insert.bindNoCopy(1, row.id);
            insert.bindNoCopy(2, row.entryId);
            insert.bindNoCopy(3, row.fileName);
            insert.bindNoCopy(4, row.relativePath);
            insert.bind(5, row.addedAt);
            if (row.mimeType)
                insert.bindNoCopy(6, *row.mimeType);
            else
                insert.bind(6);
            insert.exec();
            insert.reset();
        }
    }
    insertPayloads(database, VarnDatabase::brainNodes, rows.nodes);
    {
        SQLite::Statement insert(
            database, "INSERT INTO brain_edges (id, from_id, to_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)");
        for (const EdgeRow& row : rows.edges) {
            insert.bindNoCopy(1, row.id);
            insert.bindNoCopy(2, row.from);
            insert.bindNoCopy(3, row.to);
            insert.bind(4, floorNow);
            insert.bind(5, floorNow);
            insert.exec();
            insert.reset();
        }
    }
    insertPayloads(database, VarnDatabase::notebookNotes, rows.pages);
    {
        SQLite::Statement collection(database, "INSERT INTO collections (id, payload, position, created_at, "
                                               "updated_at) VALUES (?, ?, ?, ?, ?)");
        for (const CollectionRow& row : rows.collections) {
            collection.bindNoCopy(1, row.id);
            collection.bindNoCopy(2, row.payload);
            collection.bind(3, row.position);
            collection.bind(4, floorNow);
            collection.bind(5, floorNow);
            collection.exec();
            collection.reset();
        }
        SQLite::Statement item(database, "INSERT INTO collection_items (id, collection_id, source_type, source_id, "
                                         "position, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (const ItemRow& row : rows.items) {
            item.bindNoCopy(1, row.id);
            item.bindNoCopy(2, row.collectionId);
            item.bindNoCopy(3, row.sourceType);
            item.bindNoCopy(4, row.sourceId);
            item.bind(5, row.position);
            item.bind(6, floorNow);
            item.bind(7, floorNow);
            item.exec();
            item.reset();
        }
    }
    insertPayloads(database, VarnDatabase::memoryEntries, rows.memories);
    {
        SQLite::Statement insert(database, "INSERT INTO app_settings (id, payload, updated_at) VALUES (?, ?, ?)");
        insert.bindNoCopy(1, rows.settings.id);
        insert.bindNoCopy(2, rows.settings.payload);
        insert.bind(3, floorNow);
        // Only one settings row, so the statement is not reset.
        insert.exec();
    }
    database.exec("COMMIT");
}

// ---------------------------------------------------------------------------
// A database the repository has written, one per size, copied for each
// benchmark that starts from existing rows. Made once, then checked against
// the floor's rows so both sides store the same thing.

void checkSameRows(const QString& written, const QString& plain)
{
    // The tables and the columns compared in each; timestamps are left out, since the floor writes
    // a fixed time and the repository its own.
    struct Table {
        const char* name;
        const char* columns;
    };
    static const Table tables[] = {
        {"sticky_tasks", "id, payload"},
        {"sticky_steps", "id, task_id, position, text, completed"},
        {"journal_entries", "id, payload"},
        {"journal_attachments", "id, entry_id, file_name, relative_path, added_at, mime_type"},
        {"brain_nodes", "id, payload"},
        {"brain_edges", "id, from_id, to_id"},
        {"notebook_notes", "id, payload"},
        {"collections", "id, payload, position"},
        {"collection_items", "id, collection_id, source_type, source_id, position"},
        {"memory_entries", "id, payload"},
        {"app_settings", "id, payload"},
    };
    SQLite::Database database(written.toStdString(), SQLite::OPEN_READONLY);
    // The floor's file is attached to the repository's connection, so one SELECT can read both.
    database.exec("ATTACH DATABASE '" + plain.toStdString() + "' AS plain");
    for (const Table& table : tables) {
        const std::string a = std::string("SELECT ") + table.columns + " FROM main." + table.name;
        const std::string b = std::string("SELECT ") + table.columns + " FROM plain." + table.name;
        const auto count = [&](const std::string& sql) {
            return database.execAndGet("SELECT count(*) FROM (" + sql + ")").getInt64();
        };
        // EXCEPT works on distinct rows, so the two set differences catch differing content and
        // the row counts below catch duplicates.
        const std::int64_t onlyWritten = count(a + " EXCEPT " + b);
        const std::int64_t onlyPlain = count(b + " EXCEPT " + a);
        const std::int64_t writtenRows = count(a);
        const std::int64_t plainRows = count(b);
        // A mismatch only warns, so the benchmarks still run and the warning stays in the output.
        if (onlyWritten || onlyPlain || writtenRows != plainRows)
            std::fprintf(stderr, "warning: %s differs from the floor's rows (%lld vs %lld rows, %lld/%lld unmatched)\n",
                         table.name, (long long)writtenRows, (long long)plainRows, (long long)onlyWritten,
                         (long long)onlyPlain);
    }
}

// File size of each size's written database, shown by the reporter beside the rewrite row; it
// holds only sizes whose written database was made.
std::map<int, qint64> databaseBytes;

// Makes, once per size, a database the repository has written and returns its path, checked both
// against a read-back and against the floor's rows.
const QString& writtenDatabase(int records)
{
    static std::map<int, QString> made;
    QString& path = made[records];
    if (!path.isEmpty())
        return path;
    const Notebook& book = notebook(records);

    const QString folder = freshFolder();
    // Starts from the shared empty schema so the repository's own migration does not run here.
    copyFile(emptySchemaFile(), databaseIn(folder));
    {
        VarnDatabase database([folder] { return folder; });
        VarnRepository repository(database);
        varn::test::await(repository.write(book.data));
        const AppData back = varn::test::await(repository.read());
        // A read-back that differs from what was written only warns.
        if (!(back == book.data))
            std::fprintf(stderr, "warning: the %d-record notebook reads back different from what was written\n",
                         records);
    }
    // The floor's copy lives only for this comparison; its folder is removed when the function
    // returns.
    const ScratchFolder plainFolder;
    const QString plain = databaseIn(plainFolder.path);
    copyFile(emptySchemaFile(), plain);
    // The connection is a temporary that closes at the end of this statement, before checkSameRows
    // attaches the file.
    insertRows(*openPlain(plain), book.rows);
    checkSameRows(databaseIn(folder), plain);

    path = databaseIn(folder);
    databaseBytes[records] = QFileInfo(path).size();
    return path;
}

// ---------------------------------------------------------------------------
// Benchmarks. The repository works on its own thread, so times are wall-clock
// and the CPU column counts the whole process.

void countRecords(benchmark::State& state)
{
    // kIsIterationInvariantRate multiplies the value by the iterations and divides by the time,
    // giving records per second.
    const double records = double(state.range(0));
    state.counters["records/s"] = benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rows"] = double(notebook(int(state.range(0))).rows.count());
}

// The write floor: only the prepared inserts and the commit are timed, over a fresh copy of the
// empty schema each iteration.
void floorWrite(benchmark::State& state)
{
    const Rows& rows = notebook(int(state.range(0))).rows;
    const ScratchFolder folder;
    const QString path = databaseIn(folder.path);
    for (auto _ : state) {
        // Copying the file and opening the connection are paused out of the timing.
        state.PauseTiming();
        copyFile(emptySchemaFile(), path);
        auto database = openPlain(path);
        state.ResumeTiming();
        insertRows(*database, rows);
        // Closing the connection is also left out of the timing.
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    countRecords(state);
}

// The first save into an empty database.
void repositoryFirstWrite(benchmark::State& state)
{
    const AppData& data = notebook(int(state.range(0))).data;
    const ScratchFolder scratch;
    const QString folder = scratch.path;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration starts from the empty schema again, so each timed write is a first save.
        copyFile(emptySchemaFile(), databaseIn(folder));
        auto database = std::make_unique<VarnDatabase>([folder] { return folder; });
        VarnRepository repository(*database);
        // Opening runs before the timing resumes, so a connection or migration cost is not
        // counted.
        open(*database);
        state.ResumeTiming();
        varn::test::await(repository.write(data));
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
    countRecords(state);
}

// Every later save: the same snapshot over the rows already there.
void repositoryRewrite(benchmark::State& state)
{
    const AppData& data = notebook(int(state.range(0))).data;
    const ScratchFolder scratch;
    const QString folder = scratch.path;
    // Starts from the repository's own written database of this size.
    copyFile(writtenDatabase(int(state.range(0))), databaseIn(folder));
    VarnDatabase database([folder] { return folder; });
    VarnRepository repository(database);
    // One untimed write first, so every timed write finds exactly the rows this snapshot leaves.
    varn::test::await(repository.write(data));
    for (auto _ : state)
        varn::test::await(repository.write(data));
    countRecords(state);
}

// Not a floor: the JSON texts every save makes before any row is stored (the
// part of a write the floor leaves out), to show how much of the gap is encoding.
void payloadTexts(benchmark::State& state)
{
    const AppData& data = notebook(int(state.range(0))).data;
    for (auto _ : state)
        benchmark::DoNotOptimize(rowsOf(data));
    countRecords(state);
}

// Steps through every row of `statement`, touching each column the cheapest way its type allows;
// `payloadColumn` is parsed as JSON, and -1 parses none.
void scanColumns(SQLite::Statement& statement, int payloadColumn)
{
    while (statement.executeStep()) {
        for (int c = 0; c < statement.getColumnCount(); ++c) {
            const SQLite::Column column = statement.getColumn(c);
            if (c == payloadColumn) {
                // The text is parsed between its start and its byte length rather than up to a
                // terminating NUL.
                const char* text = column.getText();
                benchmark::DoNotOptimize(Json::parse(text, text + column.getBytes()));
            } else if (column.getType() == SQLite::INTEGER) {
                benchmark::DoNotOptimize(column.getInt64());
            } else {
                benchmark::DoNotOptimize(column.getText());
                benchmark::DoNotOptimize(column.getBytes());
            }
        }
    }
    // Reset so the same prepared statement runs again in the next iteration.
    statement.reset();
}

// The floor: every stored row selected, every payload parsed, no records built.
void floorRead(benchmark::State& state)
{
    // A copy of the written database, so the floor reads the same rows the repository reads.
    const ScratchFolder folder;
    const QString path = databaseIn(folder.path);
    copyFile(writtenDatabase(int(state.range(0))), path);
    auto database = openPlain(path, SQLite::OPEN_READONLY);
    // Statements are prepared once, outside the timing, each paired with the index of its payload
    // column.
    std::vector<std::pair<std::unique_ptr<SQLite::Statement>, int>> queries;
    const auto add = [&](const char* sql, int payloadColumn) {
        queries.emplace_back(std::make_unique<SQLite::Statement>(*database, sql), payloadColumn);
    };
    add("SELECT payload FROM sticky_tasks", 0);
    add("SELECT id, task_id, position, text, completed FROM sticky_steps", -1);
    add("SELECT id, payload FROM journal_entries", 1);
    add("SELECT id, entry_id, file_name, relative_path, added_at, mime_type FROM journal_attachments", -1);
    add("SELECT id, payload, position FROM collections", 1);
    add("SELECT collection_id, source_type, source_id, position FROM collection_items", -1);
    add("SELECT payload FROM app_settings", 0);
    add("SELECT payload FROM notebook_notes", 0);
    add("SELECT payload FROM brain_nodes", 0);
    add("SELECT from_id, to_id FROM brain_edges", -1);
    add("SELECT payload FROM memory_entries", 0);
    // One iteration scans all eleven queries in order.
    for (auto _ : state)
        for (auto& [statement, payloadColumn] : queries)
            scanColumns(*statement, payloadColumn);
    countRecords(state);
}

void repositoryRead(benchmark::State& state)
{
    const ScratchFolder scratch;
    const QString folder = scratch.path;
    copyFile(writtenDatabase(int(state.range(0))), databaseIn(folder));
    VarnDatabase database([folder] { return folder; });
    VarnRepository repository(database);
    // An untimed read first warms the connection and the file cache.
    varn::test::await(repository.read());
    for (auto _ : state)
        benchmark::DoNotOptimize(varn::test::await(repository.read()));
    countRecords(state);
}

// Prints each benchmark's ratio to its floor, per size, after the usual
// table. Wall-clock decides; the CPU ratio is steadier where the disk's
// syncs vary from run to run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the real and CPU time of each benchmark per size before the usual console output.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            // The median of the repetitions when there are some.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                const std::string name = run.benchmark_name();
                const auto slash = name.find('/');
                // A name such as "floorRead/5000/..." gives 5000 as the size and "floorRead" as
                // the key; the size is what lies between the first two slashes.
                const int records = std::stoi(name.substr(slash + 1, name.find('/', slash + 1) - slash - 1));
                times_[records][name.substr(0, slash)] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // After the console table, prints one block per size: each benchmark's time, its ratios to its
    // floor and its records per second.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Each benchmark paired with the floor it is divided by; a floor divided by itself gives
        // 1.00x.
        static const std::pair<const char*, const char*> rows[] = {
            {"floorWrite", "floorWrite"},   {"repositoryRewrite", "floorWrite"}, {"repositoryFirstWrite", "floorWrite"},
            {"payloadTexts", "floorWrite"}, {"floorRead", "floorRead"},          {"repositoryRead", "floorRead"},
        };
        std::printf("\n%8s %6s  %-21s %10s %9s %9s %11s\n", "records", "rows", "benchmark", "time", "vs floor",
                    "cpu ratio", "records/s");
        for (const auto& [records, times] : times_) {
            bool first = true;
            for (const auto& [name, floor] : rows) {
                const auto found = times.find(name);
                const auto base = times.find(floor);
                // A benchmark or floor filtered out on the command line leaves its rows out.
                if (found == times.end() || base == times.end())
                    continue;
                const Time& t = found->second;
                const Time& f = base->second;
                // The first row printed for a size carries the size and its row count; a later
                // repositoryRewrite row carries the database size in MB, the others blanks.
                if (first)
                    std::printf("%8d %6zu  ", records, notebook(records).rows.count());
                else if (name == std::string_view("repositoryRewrite") && databaseBytes.count(records))
                    std::printf("%12.1f MB  ", double(databaseBytes[records]) / 1e6);
                else
                    std::printf("%8s %6s  ", "", "");
                first = false;
                // Records per second: with 20000 records and 400 ms, 20000 / 0.4 gives 50000.
                std::printf("%-21s %7.1f ms %8.2fx %8.2fx %11.0f\n", name, t.real, t.real / f.real, t.cpu / f.cpu,
                            records / (t.real / 1e3));
            }
        }
        std::printf("target at %d records: rewrite and read within 2.00x their floors (wall-clock)\n", largeNotebook);
    }

private:
    struct Time {
        // Milliseconds, as set by the registered unit.
        double real; // milliseconds
        double cpu;  // milliseconds, the whole process
    };
    std::map<int, std::map<std::string, Time>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    // Random interleaving unless the command line says otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    // Static and writable, since argv entries are non-const char pointers that must outlive
    // Initialize.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    // Any form of the flag the caller gives, with or without a value, counts as a choice and is
    // left alone.
    const bool chosen = std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::string_view(argument).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!chosen)
        arguments.insert(arguments.begin() + 1, interleave);
    arguments.push_back(nullptr);
    // argc excludes the trailing null pointer, keeping argv[argc] null as main's arguments always
    // have it.
    argc = int(arguments.size()) - 1;
    argv = arguments.data();
    // Initialize removes the benchmark flags it knows from argv, so Qt only sees the rest.
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // Set before any benchmark runs, since freshFolder dereferences it; the folder and everything
    // in it is removed when main returns.
    workspace = &folder;
    // The machine's speed drifts over tens of seconds (a shared host), so the
    // repetitions of all benchmarks are run in random order and the median
    // is kept: a slow spell then hits floors and repository alike.
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"floorWrite", floorWrite},
        {"repositoryRewrite", repositoryRewrite},
        {"repositoryFirstWrite", repositoryFirstWrite},
        {"payloadTexts", payloadTexts},
        {"floorRead", floorRead},
        {"repositoryRead", repositoryRead},
    };
    // Three sizes times six benchmarks gives eighteen registrations, each run five times for at
    // least half a second, with only the aggregates reported, so the reporter reads the median.
    for (const int records : {smallNotebook, mediumNotebook, largeNotebook})
        for (const auto& [name, function] : benchmarks)
            benchmark::RegisterBenchmark(name, function)
                ->Arg(records)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->MinTime(0.5)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    // The reporter gets the runs and prints the ratio table in Finalize.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Cleared before `folder` goes out of scope, so the pointer never refers to a destroyed
    // directory.
    workspace = nullptr;
    return 0;
}
