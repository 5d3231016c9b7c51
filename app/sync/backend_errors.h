#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

namespace varn {

// Any failure of a call to the backend. `kind()` names the failure's type in
// words that stay stable across compilers (the outbox records it).
class BackendError : public std::runtime_error {
public:
    explicit BackendError(const std::string& message) : std::runtime_error(message) {}
    virtual const char* kind() const noexcept { return "BackendError"; }
};

// No backend project is set up for this build or environment: nothing was sent.
class SyncNotConfiguredError final : public BackendError {
public:
    explicit SyncNotConfiguredError(const std::string& reason);
    const char* kind() const noexcept override { return "SyncNotConfiguredError"; }
};

// The backend could not be reached or did not answer in time (offline,
// refused, DNS, TLS, timeout). No HTTP answer exists.
class NetworkError : public virtual BackendError {
public:
    NetworkError(const std::string& message, bool timedOut) : BackendError(message), timedOut_(timedOut) {}
    bool timedOut() const { return timedOut_; }
    const char* kind() const noexcept override { return "NetworkError"; }

private:
    bool timedOut_;
};

// What a caller waiting for an operation's outcome sees when the backend
// client was destroyed while the operation was suspended (`during` names the
// operation, e.g. "a token refresh").
NetworkError clientClosedError(const std::string& during);

// A failure of the Auth service: its message, the HTTP status when there was
// an answer, and its machine-readable error code when it sent one.
class AuthError : public virtual BackendError {
public:
    AuthError(const std::string& message, std::optional<int> status, std::optional<QString> errorCode)
        : BackendError(message), status_(status), errorCode_(std::move(errorCode))
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    std::optional<int> status() const { return status_; }
    const std::optional<QString>& errorCode() const { return errorCode_; }
    const char* kind() const noexcept override { return "AuthError"; }

private:
    std::optional<int> status_;
    std::optional<QString> errorCode_;
};

// An account operation that could not reach the Auth service. It is both: the
// sign-in flow sees an Auth failure that speaks of the network, and anyone
// who only asks "are we offline?" sees a network failure.
class AuthNetworkError final : public AuthError, public NetworkError {
public:
    AuthNetworkError(const std::string& message, bool timedOut)
        : BackendError(message), AuthError(message, std::nullopt, std::nullopt), NetworkError(message, timedOut)
    {
    }
    const char* kind() const noexcept override { return "AuthNetworkError"; }
};

// A non-success HTTP answer of the database, storage or functions interface.
class HttpServiceError : public BackendError {
public:
    HttpServiceError(const std::string& message, int status, QByteArray body)
        : BackendError(message), status_(status), body_(std::move(body))
    {
    }
    int status() const { return status_; }
    const QByteArray& body() const { return body_; }

private:
    int status_;
    QByteArray body_;
};

// The database REST interface (tables and remote procedures) refused a call.
class PostgrestError final : public HttpServiceError {
public:
    PostgrestError(int status, QByteArray body);
    // The PostgREST or PostgreSQL error code, e.g. "PGRST301" or "42501".
    std::optional<QString> code() const;
    const char* kind() const noexcept override { return "PostgrestError"; }
};

class StorageError final : public HttpServiceError {
public:
    StorageError(int status, QByteArray body);
    const char* kind() const noexcept override { return "StorageError"; }
};

class FunctionsError final : public HttpServiceError {
public:
    FunctionsError(int status, QByteArray body);
    const char* kind() const noexcept override { return "FunctionsError"; }
};

// The readable message of an error body: the first text among the usual
// message fields of the Supabase services, else a short excerpt of the body.
std::string errorBodyMessage(const QByteArray& body);

} // namespace varn
