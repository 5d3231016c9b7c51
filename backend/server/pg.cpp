/*
 * Every statement passes through check, which turns any result other than command-ok or tuples-ok
 * into a PgError holding the server's message, SQLSTATE, detail and hint. A connection sets UTC on
 * connect and again after a reset. PgTransaction opens with BEGIN and, unless commit ran, hands
 * the connection to recover, which rolls back. PgPool owns a fixed set of connections: acquire
 * waits for an idle one, and a Lease gives it back through release, which recovers it first.
 */
#include "pg.h"

namespace varn::local {
namespace {

// PQresultErrorField yields null for a field the server did not send; that becomes an empty
// string, which callers treat as absent.
std::string field(const PGresult* result, int code)
{
    const char* value = PQresultErrorField(result, code);
    return value == nullptr ? std::string() : std::string(value);
}

PgResult check(PGresult* raw, PGconn* connection)
{
    PgResult result(raw);
    // A null result means libpq produced no result at all, so it counts as fatal and the message
    // is taken from the connection.
    const auto status = raw == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(raw);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    if (raw == nullptr)
        throw PgError(PQerrorMessage(connection), "08006", "", "");
    auto message = field(raw, PG_DIAG_MESSAGE_PRIMARY);
    if (message.empty())
        message = PQresultErrorMessage(raw);
    auto sqlstate = field(raw, PG_DIAG_SQLSTATE);
    // Without a SQLSTATE the error still gets a code, which statusFor in rest_service maps to 503
    // through its "08" prefix.
    if (sqlstate.empty())
        sqlstate = "08006";
    throw PgError(message, sqlstate, field(raw, PG_DIAG_MESSAGE_DETAIL), field(raw, PG_DIAG_MESSAGE_HINT));
}

} // namespace

PgConnection::PgConnection(const std::string& conninfo) : connection_(PQconnectdb(conninfo.c_str()), &PQfinish)
{
    if (!connection_ || PQstatus(connection_.get()) != CONNECTION_OK) {
        throw PgError(std::string("cannot connect to PostgreSQL: ")
                          + (connection_ ? PQerrorMessage(connection_.get()) : "out of memory"),
                      "08001", "", "");
    }
    // Timestamps leave the database as UTC text, as on the hosted service.
    exec("SET TimeZone = 'UTC'");
}

PgResult PgConnection::exec(const std::string& sql)
{
    return check(PQexec(connection_.get(), sql.c_str()), connection_.get());
}

PgResult PgConnection::execParams(const std::string& sql, const PgParams& params, const std::vector<Oid>& types)
{
    std::vector<const char*> values;
    values.reserve(params.size());
    // An empty optional becomes a null pointer, which libpq sends as SQL NULL; the pointers point
    // into params, which outlives the call.
    for (const auto& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    // Parameters go as text (formats null) and results come back as text (result format 0).
    return check(PQexecParams(connection_.get(), sql.c_str(), static_cast<int>(params.size()),
                              types.empty() ? nullptr : types.data(), values.data(), nullptr, nullptr, 0),
                 connection_.get());
}

void PgConnection::recover()
{
    // A broken connection is reset rather than rolled back; a fresh session starts without the UTC
    // setting, so it is set again.
    if (PQstatus(connection_.get()) != CONNECTION_OK) {
        PQreset(connection_.get());
        if (PQstatus(connection_.get()) == CONNECTION_OK)
            PQexec(connection_.get(), "SET TimeZone = 'UTC'");
        return;
    }
    // An open or failed transaction is rolled back, so the next borrower gets an idle session.
    if (PQtransactionStatus(connection_.get()) != PQTRANS_IDLE) {
        PQclear(PQexec(connection_.get(), "ROLLBACK"));
    }
}

PgTransaction::PgTransaction(PgConnection& connection) : connection_(connection) { connection_.exec("BEGIN"); }

PgTransaction::~PgTransaction()
{
    // open_ stays true when commit threw or was never called, so leaving the scope rolls back
    // through recover.
    if (open_)
        connection_.recover();
}

void PgTransaction::commit()
{
    connection_.exec("COMMIT");
    open_ = false;
}

PgPool::PgPool(std::string conninfo, std::size_t size) : conninfo_(std::move(conninfo))
{
    for (std::size_t i = 0; i < size; ++i)
        idle_.push_back(std::make_unique<PgConnection>(conninfo_));
}

PgPool::Lease PgPool::acquire()
{
    std::unique_lock lock(mutex_);
    // Waits without a timeout while every connection is leased; the pool never grows past the size
    // given to the constructor.
    available_.wait(lock, [this] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
}

void PgPool::release(std::unique_ptr<PgConnection> connection)
{
    // Recovery runs before the lock is taken, so a slow rollback does not block other acquirers.
    connection->recover();
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    available_.notify_one();
}

PgPool::Lease::~Lease()
{
    // A moved-from Lease holds a null connection, so only the last owner releases it.
    if (connection_)
        pool_->release(std::move(connection_));
}

// Wraps the name in double quotes and doubles any quote inside it: my"col becomes "my""col".
std::string quoteIdentifier(const std::string& name)
{
    std::string out = "\"";
    for (const char c : name) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace varn::local
