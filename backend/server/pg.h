#pragma once

#include <libpq-fe.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A thin RAII layer over libpq: connections, results, bound parameters and a small pool.
namespace varn::local {

// A failed statement, with PostgreSQL's fields as it reported them.
class PgError : public std::runtime_error {
public:
    PgError(std::string message, std::string sqlstate, std::string detail, std::string hint)
        : std::runtime_error(std::move(message)), sqlstate(std::move(sqlstate)), detail(std::move(detail)),
          hint(std::move(hint))
    {
    }
    std::string sqlstate;
    std::string detail;
    std::string hint;
};

class PgResult {
public:
    explicit PgResult(PGresult* result) : result_(result, &PQclear) {}
    int rows() const { return PQntuples(result_.get()); }
    bool isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string text(int row, int column) const
    {
        return std::string(PQgetvalue(result_.get(), row, column),
                           static_cast<std::size_t>(PQgetlength(result_.get(), row, column)));
    }
    std::optional<std::string> optionalText(int row, int column) const
    {
        if (isNull(row, column))
            return std::nullopt;
        return text(row, column);
    }

private:
    std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

using PgParams = std::vector<std::optional<std::string>>;

class PgConnection {
public:
    explicit PgConnection(const std::string& conninfo);
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs text without parameters (may hold several statements); throws PgError on failure.
    PgResult exec(const std::string& sql);
    // One statement with $1… bound as text; `types` holds parameter type OIDs (0 = inferred).
    PgResult execParams(const std::string& sql, const PgParams& params, const std::vector<Oid>& types = {});

    // Puts the connection back into a usable, idle state after a request.
    void recover();

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
};

// Rolls back unless committed.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& connection);
    ~PgTransaction();
    PgTransaction(const PgTransaction&) = delete;
    PgTransaction& operator=(const PgTransaction&) = delete;
    void commit();

private:
    PgConnection& connection_;
    bool open_ = true;
};

// A fixed set of connections handed out one request at a time.
class PgPool {
public:
    PgPool(std::string conninfo, std::size_t size);

    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> connection) : pool_(&pool), connection_(std::move(connection))
        {
        }
        Lease(Lease&& other) noexcept = default;
        ~Lease();
        PgConnection& operator*() { return *connection_; }
        PgConnection* operator->() { return connection_.get(); }

    private:
        PgPool* pool_;
        std::unique_ptr<PgConnection> connection_;
    };

    Lease acquire();

private:
    void release(std::unique_ptr<PgConnection> connection);

    std::string conninfo_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
};

// "name" with embedded quotes doubled; only for names taken from the database's own catalog.
std::string quoteIdentifier(const std::string& name);

} // namespace varn::local
