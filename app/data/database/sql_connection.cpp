/*
 * Wraps one SQLiteCpp database so callers pass SQL text with SqlValue parameters and read rows by
 * column name. Failures from opening, preparing, binding, stepping and scripts become
 * DatabaseError with the SQLite result code. bound reuses or prepares a statement keyed by its
 * exact SQL text, resets it and binds positionally; execute and query then step it while a Release
 * guard resets it on exit. Times are stored as whole Unix seconds.
 */
#include "data/database/sql_connection.h"

#include "data/database/storage_errors.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace varn {
namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;

[[noreturn]] void rethrowAsDatabaseError(const SQLite::Exception& error)
{
    throw DatabaseError(error.what(), error.getErrorCode());
}

} // namespace

std::int64_t toUnixSeconds(const Instant& instant)
{
    const std::int64_t micros = instant.microsSinceEpoch();
    // Rounds toward negative infinity, not toward zero: -1 microsecond gives -((1 + 999999) /
    // 1000000) = -1 second, and -1000000 stays -1; 1999999 gives 1.
    return micros >= 0 ? micros / microsPerSecond : -((-micros + microsPerSecond - 1) / microsPerSecond);
}

// A round trip drops the sub-second part: 1.5 s in, 1 s back.
Instant fromUnixSeconds(std::int64_t seconds) { return Instant::fromMicrosSinceEpoch(seconds * microsPerSecond); }

std::string SqlRow::text(const char* column) const { return statement_.getColumn(column).getString(); }

std::optional<std::string> SqlRow::optionalText(const char* column) const
{
    const SQLite::Column value = statement_.getColumn(column);
    if (value.isNull())
        return std::nullopt;
    return value.getString();
}

std::optional<QString> SqlRow::optionalQtext(const char* column) const
{
    if (auto value = optionalText(column))
        return QString::fromStdString(*value);
    return std::nullopt;
}

std::int64_t SqlRow::integer(const char* column) const { return statement_.getColumn(column).getInt64(); }

std::optional<std::int64_t> SqlRow::optionalInteger(const char* column) const
{
    const SQLite::Column value = statement_.getColumn(column);
    if (value.isNull())
        return std::nullopt;
    return value.getInt64();
}

std::optional<Instant> SqlRow::optionalInstant(const char* column) const
{
    // NULL stays none; a stored 0 is the epoch, not none.
    if (auto seconds = optionalInteger(column))
        return fromUnixSeconds(*seconds);
    return std::nullopt;
}

namespace {
constexpr int busyTimeoutMs = 5000;
} // namespace

SqlConnection::SqlConnection(const std::string& path)
{
    try {
        // OPEN_CREATE makes a missing file, but not its folder.
        database_ = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Another connection holding the file for a moment (a second window, a
        // backup program) delays a write on the storage thread instead of failing it.
        database_->setBusyTimeout(busyTimeoutMs);
    } catch (const SQLite::Exception& error) {
        rethrowAsDatabaseError(error);
    }
}

SqlConnection::~SqlConnection() = default;

SqlConnection::Release::~Release() { statement.tryReset(); }

SQLite::Statement& SqlConnection::bound(std::string_view sql, std::span<const SqlValue> parameters)
{
    try {
        // The cache key is the whole SQL text, so texts differing only in spacing are prepared
        // separately; entries are never removed here.
        auto& slot = statements_[std::string(sql)];
        if (!slot)
            slot = std::make_unique<SQLite::Statement>(*database_, std::string(sql));
        SQLite::Statement& statement = *slot;
        // Reset and clearBindings run before binding, so a statement left mid-run restarts and a
        // shorter parameter list leaves no earlier values bound.
        statement.reset();
        statement.clearBindings();
        // SQLite numbers parameters from 1, matching the "?" marks in order.
        int index = 1;
        for (const SqlValue& parameter : parameters) {
            std::visit(
                [&](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    // Parameters outlive the statement's run, so texts are bound without a copy.
                    if constexpr (std::is_same_v<T, std::nullptr_t>)
                        statement.bind(index);
                    else if constexpr (std::is_same_v<T, std::string>)
                        statement.bindNoCopy(index, value);
                    else
                        statement.bind(index, value);
                },
                parameter.value());
            ++index;
        }
        return statement;
    } catch (const SQLite::Exception& error) {
        // rethrowAsDatabaseError never returns, so no return follows.
        rethrowAsDatabaseError(error);
    }
}

bool SqlConnection::step(SQLite::Statement& statement)
{
    try {
        return statement.executeStep();
    } catch (const SQLite::Exception& error) {
        rethrowAsDatabaseError(error);
    }
}

int SqlConnection::execute(std::string_view sql, std::initializer_list<SqlValue> parameters)
{
    return execute(sql, std::span<const SqlValue>(parameters.begin(), parameters.size()));
}

int SqlConnection::execute(std::string_view sql, std::span<const SqlValue> parameters)
{
    SQLite::Statement& statement = bound(sql, parameters);
    const Release release{statement};
    while (step(statement)) {
    }
    // getChanges counts rows changed by the last INSERT, UPDATE or DELETE on this connection, so
    // other statements report an earlier count.
    return database_->getChanges();
}

void SqlConnection::executeScript(const std::string& sql)
{
    try {
        // exec runs every statement in the text without the statement cache or parameters.
        database_->exec(sql);
    } catch (const SQLite::Exception& error) {
        rethrowAsDatabaseError(error);
    }
}

std::int64_t SqlConnection::userVersion()
{
    std::int64_t version = 0;
    // With no row, the version stays 0.
    query("PRAGMA user_version", {}, [&](const SqlRow& row) { version = row.integer("user_version"); });
    return version;
}

} // namespace varn
