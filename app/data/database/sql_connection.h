#pragma once

#include "model/instant.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace varn {

// A statement parameter: NULL, an integer (booleans are 0/1, instants Unix
// seconds) or UTF-8 text (which may hold U+0000).
class SqlValue {
public:
    SqlValue(std::nullptr_t) {}
    SqlValue(std::int64_t value) : value_(value) {}
    SqlValue(int value) : value_(std::int64_t(value)) {}
    SqlValue(bool value) : value_(std::int64_t(value ? 1 : 0)) {}
    SqlValue(std::string value) : value_(std::move(value)) {}
    SqlValue(const char* value) : value_(std::string(value)) {}
    SqlValue(const QString& value) : value_(value.toStdString()) {}
    SqlValue(const std::optional<QString>& value)
    {
        if (value)
            value_ = value->toStdString();
    }

    const std::variant<std::nullptr_t, std::int64_t, std::string>& value() const { return value_; }

private:
    std::variant<std::nullptr_t, std::int64_t, std::string> value_ = nullptr;
};

// Unix seconds (UTC) of an instant, rounded down: how the database keeps time.
std::int64_t toUnixSeconds(const Instant& instant);
// A stored time, read back as a local instant.
Instant fromUnixSeconds(std::int64_t seconds);

// One result row, read by column name.
class SqlRow {
public:
    explicit SqlRow(SQLite::Statement& statement) : statement_(statement) {}

    std::string text(const char* column) const;
    std::optional<std::string> optionalText(const char* column) const;
    QString qtext(const char* column) const { return QString::fromStdString(text(column)); }
    std::optional<QString> optionalQtext(const char* column) const;
    std::int64_t integer(const char* column) const;
    std::optional<std::int64_t> optionalInteger(const char* column) const;
    bool boolean(const char* column) const { return integer(column) != 0; }
    Instant instant(const char* column) const { return fromUnixSeconds(integer(column)); }
    std::optional<Instant> optionalInstant(const char* column) const;

private:
    SQLite::Statement& statement_;
};

// The one SQLite connection. Used only on the database worker thread; keeps
// every prepared statement for reuse.
class SqlConnection {
public:
    explicit SqlConnection(const std::string& path);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Runs one statement; returns the number of rows it changed.
    int execute(std::string_view sql, std::initializer_list<SqlValue> parameters = {});
    int execute(std::string_view sql, std::span<const SqlValue> parameters);
    // Runs a query and calls `onRow` for every row.
    template <typename OnRow>
    void query(std::string_view sql, std::initializer_list<SqlValue> parameters, OnRow&& onRow)
    {
        query(sql, std::span<const SqlValue>(parameters.begin(), parameters.size()), std::forward<OnRow>(onRow));
    }
    template <typename OnRow> void query(std::string_view sql, std::span<const SqlValue> parameters, OnRow&& onRow)
    {
        SQLite::Statement& statement = bound(sql, parameters);
        const Release release{statement};
        while (step(statement)) {
            const SqlRow row(statement);
            onRow(row);
        }
    }
    // Runs statements without parameters, separated by semicolons.
    void executeScript(const std::string& sql);

    std::int64_t userVersion();

    // How many transactions changed the notebook behind its owner's back (a
    // sync merge). Jobs run one after another on this connection, so a save
    // can tell inside its own job whether its snapshot is still the latest.
    std::uint64_t outsideWrites() const { return outsideWrites_; }
    void countOutsideWrite() { ++outsideWrites_; }

private:
    // Resets a statement when its rows are left, so a failure while reading
    // them does not keep the database locked.
    struct Release {
        SQLite::Statement& statement;
        ~Release();
    };

    SQLite::Statement& bound(std::string_view sql, std::span<const SqlValue> parameters);
    bool step(SQLite::Statement& statement);

    std::unique_ptr<SQLite::Database> database_;
    std::unordered_map<std::string, std::unique_ptr<SQLite::Statement>> statements_;
    std::uint64_t outsideWrites_ = 0;
};

} // namespace varn
