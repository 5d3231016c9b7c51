/*
 * Brings the database schema up to date under a session advisory lock. It runs the bootstrap SQL
 * first, then each project migration whose version is not yet in
 * supabase_migrations.schema_migrations, and records each migration in the same transaction as its
 * SQL.
 */
#include "schema_setup.h"

#include "embedded_sql.h"
#include "pg.h"

namespace varn::local {

void applySchema(const std::string& conninfo)
{
    PgConnection connection(conninfo);
    // Two servers on one database must not apply the same migration twice.
    connection.exec("SELECT pg_advisory_lock(hashtextextended('varn_local_supabase:schema', 0))");
    // Only warnings and worse reach the client, so notices raised by the SQL below are not sent.
    connection.exec("SET client_min_messages = warning");
    {
        PgTransaction transaction(connection);
        connection.exec(kBootstrapSql);
        transaction.commit();
    }
    for (const auto& migration : projectMigrations()) {
        const auto applied = connection.execParams(
            "SELECT 1 FROM supabase_migrations.schema_migrations WHERE version = $1", {migration.version});
        if (applied.rows() > 0)
            continue;
        PgTransaction transaction(connection);
        connection.exec(migration.sql);
        // The record is written inside the migration's transaction, so a failed migration leaves
        // no row and is tried again on the next start.
        connection.execParams("INSERT INTO supabase_migrations.schema_migrations (version, name) VALUES ($1, $2)",
                              {migration.version, migration.name});
        transaction.commit();
    }
    connection.exec("SELECT pg_advisory_unlock(hashtextextended('varn_local_supabase:schema', 0))");
}

} // namespace varn::local
