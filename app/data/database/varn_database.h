#pragma once

#include "data/database/background.h"
#include "data/database/sql_connection.h"

#include <QCoroTask>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <type_traits>

namespace varn {

// The open notebook database `varn.sqlite`. One worker thread owns the only
// connection and runs jobs in the order they are issued; a transaction is one
// job, so transactions are exclusive. The file is opened (and migrated) by the
// first job, not by construction.
class VarnDatabase {
public:
    static constexpr std::int64_t schemaVersion = 2;
    static constexpr const char* fileName = "varn.sqlite";
    static constexpr const char* legacyMigrationId = "legacy-v2";

    // Table names.
    static constexpr const char* stickyTasks = "sticky_tasks";
    static constexpr const char* stickySteps = "sticky_steps";
    static constexpr const char* journalEntries = "journal_entries";
    static constexpr const char* journalAttachments = "journal_attachments";
    static constexpr const char* brainNodes = "brain_nodes";
    static constexpr const char* brainEdges = "brain_edges";
    static constexpr const char* notebookNotes = "notebook_notes";
    static constexpr const char* collections = "collections";
    static constexpr const char* collectionItems = "collection_items";
    static constexpr const char* memoryEntries = "memory_entries";
    static constexpr const char* appSettings = "app_settings";
    static constexpr const char* migrationState = "migration_state";
    static constexpr const char* syncOutbox = "sync_outbox";
    static constexpr const char* syncState = "sync_state";
    static constexpr const char* syncMetadata = "sync_metadata";
    static constexpr const char* deviceInstallations = "device_installations";

    // `directory` gives the folder of the file when it is first opened (it is
    // created with its parents then).
    explicit VarnDatabase(std::function<QString()> directory);
    ~VarnDatabase();
    VarnDatabase(const VarnDatabase&) = delete;
    VarnDatabase& operator=(const VarnDatabase&) = delete;

    // Runs `job(connection)` on the worker; its result or exception comes back
    // to the awaiting coroutine.
    // The job holds the connection's state itself, never this object.
    template <typename Job> auto run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SqlConnection&>>
    {
        return runInBackground(&worker_,
                               [state = state_, job = std::move(job)]() mutable { return job(state->connection()); });
    }

    // Blocks until every job issued so far has run. The destructor does the
    // same, so a write that was accepted is on disk before the database closes.
    void finishQueuedJobs();

    // Runs `job(connection)` inside one exclusive transaction: committed when
    // it returns, rolled back when it throws.
    template <typename Job> auto transaction(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SqlConnection&>>
    {
        return run(
            [job = std::move(job)](SqlConnection& connection) mutable { return inTransaction(connection, job); });
    }

    // Whether the one-time legacy import has finished.
    QCoro::Task<bool> migrationCompleted();
    static bool migrationCompleted(SqlConnection& connection);

    // Runs `job` in a transaction on a connection the caller already holds.
    template <typename Job> static auto inTransaction(SqlConnection& connection, Job& job)
    {
        connection.execute("BEGIN EXCLUSIVE");
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Job&, SqlConnection&>>) {
                job(connection);
                connection.execute("COMMIT");
            } else {
                auto result = job(connection);
                connection.execute("COMMIT");
                return result;
            }
        } catch (...) {
            rollback(connection);
            throw;
        }
    }

private:
    // What the worker's jobs use, shared with them so a job never reaches
    // back into the database object.
    struct State {
        std::function<QString()> directory;
        std::unique_ptr<SqlConnection> open;
        // The open connection; opens and migrates the file on first use.
        SqlConnection& connection();
    };

    static void rollback(SqlConnection& connection) noexcept;

    std::shared_ptr<State> state_;
    QThreadPool worker_;
};

} // namespace varn
