#include "data/database/varn_database.h"

#include "data/database/storage_errors.h"

#include <QDir>

namespace varn {
namespace {

// The tables that hold one record as a JSON payload per row.
std::string payloadTable(const char* name)
{
    // IF NOT EXISTS lets a script meet tables that already exist without failing. deleted_at alone
    // may be NULL.
    return std::string("CREATE TABLE IF NOT EXISTS ") + name + R"sql( (
  id TEXT NOT NULL,
  payload TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER,
  PRIMARY KEY (id)
);
)sql";
}

// Schema version 1: the content tables, in creation order.
std::string versionOneTables()
{
    // The ON DELETE CASCADE clauses act only when foreign keys are on, which connection() does
    // after migration; each parent table is created before its child.
    return payloadTable("sticky_tasks") + R"sql(
CREATE TABLE IF NOT EXISTS sticky_steps (
  id TEXT NOT NULL,
  task_id TEXT NOT NULL REFERENCES sticky_tasks (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  text TEXT NOT NULL,
  completed INTEGER NOT NULL CHECK ("completed" IN (0, 1)),
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER,
  PRIMARY KEY (id)
);
)sql" + payloadTable("journal_entries")
           + R"sql(
CREATE TABLE IF NOT EXISTS journal_attachments (
  id TEXT NOT NULL,
  entry_id TEXT NOT NULL REFERENCES journal_entries (id) ON DELETE CASCADE,
  file_name TEXT NOT NULL,
  relative_path TEXT NOT NULL,
  added_at INTEGER NOT NULL,
  mime_type TEXT,
  deleted_at INTEGER,
  PRIMARY KEY (id)
);
)sql" + payloadTable("brain_nodes")
           + R"sql(
CREATE TABLE IF NOT EXISTS brain_edges (
  id TEXT NOT NULL,
  from_id TEXT NOT NULL,
  to_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER,
  PRIMARY KEY (id)
);
)sql" + payloadTable("notebook_notes")
           + R"sql(
CREATE TABLE IF NOT EXISTS collections (
  id TEXT NOT NULL,
  payload TEXT NOT NULL,
  position INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER,
  PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS collection_items (
  id TEXT NOT NULL,
  collection_id TEXT NOT NULL REFERENCES collections (id) ON DELETE CASCADE,
  source_type TEXT NOT NULL,
  source_id TEXT NOT NULL,
  position INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  deleted_at INTEGER,
  PRIMARY KEY (id)
);
)sql" + payloadTable("memory_entries")
           + R"sql(
CREATE TABLE IF NOT EXISTS app_settings (
  id TEXT NOT NULL,
  payload TEXT NOT NULL,
  updated_at INTEGER NOT NULL,
  PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS migration_state (
  id TEXT NOT NULL,
  version INTEGER NOT NULL,
  completed_at INTEGER,
  PRIMARY KEY (id)
);
)sql";
}

// Schema version 2 adds the sync tables.
constexpr const char* versionTwoTables = R"sql(
CREATE TABLE IF NOT EXISTS sync_outbox (
  id TEXT NOT NULL,
  entity_type TEXT NOT NULL,
  entity_id TEXT NOT NULL,
  operation TEXT NOT NULL,
  payload TEXT NOT NULL,
  parent_id TEXT,
  position INTEGER,
  queued_at INTEGER NOT NULL,
  attempt_count INTEGER NOT NULL DEFAULT 0,
  last_error TEXT,
  next_retry_at INTEGER,
  PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS sync_state (
  id TEXT NOT NULL,
  pull_cursor INTEGER NOT NULL DEFAULT 0,
  last_sync_at INTEGER,
  last_error TEXT,
  PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS sync_metadata (
  id TEXT NOT NULL,
  entity_type TEXT NOT NULL,
  entity_id TEXT NOT NULL,
  remote_revision INTEGER NOT NULL DEFAULT 0,
  sync_status TEXT NOT NULL DEFAULT 'local_only',
  local_fingerprint TEXT,
  deleted_at INTEGER,
  PRIMARY KEY (id)
);
CREATE TABLE IF NOT EXISTS device_installations (
  id TEXT NOT NULL,
  platform TEXT NOT NULL,
  app_version TEXT,
  created_at INTEGER NOT NULL,
  last_sync_at INTEGER,
  PRIMARY KEY (id)
);
)sql";

void migrate(SqlConnection& connection)
{
    const std::int64_t stored = connection.userVersion();
    // A file stamped by a newer schema is refused, never changed.
    if (stored > VarnDatabase::schemaVersion)
        throw StateError("Varn does not support destructive downgrades.");
    // An equal version opens no transaction at all.
    if (stored == VarnDatabase::schemaVersion)
        return;
    // Version 0 (new file) gets every table; version 1 gets only the sync tables. Either way the
    // stamp ends at 2.
    auto upgrade = [stored](SqlConnection& c) {
        if (stored == 0)
            c.executeScript(versionOneTables());
        c.executeScript(versionTwoTables);
        // The stamp shares the transaction with the tables, so a failed table leaves the old
        // version and the upgrade runs again at the next open.
        c.executeScript("PRAGMA user_version = " + std::to_string(VarnDatabase::schemaVersion));
    };
    // inTransaction takes the job by lvalue reference, so the lambda is named first.
    VarnDatabase::inTransaction(connection, upgrade);
}

} // namespace

// open stays null until the first job; each job holds its own share of State.
VarnDatabase::VarnDatabase(std::function<QString()> directory)
    : state_(std::make_shared<State>(State{.directory = std::move(directory), .open = nullptr}))
{
    // One thread that never expires: the connection lives on it, jobs queue in order.
    worker_.setMaxThreadCount(1);
    // With an expiry of -1 the pool keeps its thread, so every job after the first uses the
    // connection on the same thread it was opened on.
    worker_.setExpiryTimeout(-1);
}

// Every queued job runs before the pool and State are torn down.
VarnDatabase::~VarnDatabase() { finishQueuedJobs(); }

void VarnDatabase::finishQueuedJobs() { worker_.waitForDone(); }

SqlConnection& VarnDatabase::State::connection()
{
    // Only worker jobs reach this, one at a time, so no lock guards open.
    if (open)
        return *open;
    const QString folder = directory();
    if (!QDir().mkpath(folder))
        throw FileSystemError("Could not create the folder " + folder.toStdString());
    auto opened = std::make_unique<SqlConnection>(QDir(folder).filePath(fileName).toStdString());
    migrate(*opened);
    opened->execute("PRAGMA foreign_keys = ON");
    open = std::move(opened);
    return *open;
}

void VarnDatabase::rollback(SqlConnection& connection) noexcept
{
    try {
        // ROLLBACK goes through execute, so a failure would surface as DatabaseError, which is
        // swallowed here.
        connection.execute("ROLLBACK");
    } catch (...) {
        // SQLite may already have rolled back on its own (a full disk, an I/O error).
    }
}

bool VarnDatabase::migrationCompleted(SqlConnection& connection)
{
    bool completed = false;
    // No row and a NULL completed_at both leave the answer false.
    connection.query("SELECT completed_at FROM migration_state WHERE id = ? LIMIT 1", {legacyMigrationId},
                     [&](const SqlRow& row) { completed = row.optionalInteger("completed_at").has_value(); });
    return completed;
}

QCoro::Task<bool> VarnDatabase::migrationCompleted()
{
    // The static overload runs on the worker with the job's connection; the lambda captures
    // nothing.
    co_return co_await run([](SqlConnection& connection) { return migrationCompleted(connection); });
}

} // namespace varn
