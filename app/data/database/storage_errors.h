#pragma once

#include <QString>

#include <exception>
#include <stdexcept>
#include <string>

namespace varn {

// What a failure says about itself, for the user or the log.
inline QString failureMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

// The stored data is in a state this version cannot work with (a newer
// schema, an import that does not verify).
class StateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A folder or file could not be created, read or written, or a path is unsafe.
class FileSystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A statement failed inside SQLite (a constraint, a full disk, a broken file).
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    // The SQLite result code.
    int code() const { return code_; }

private:
    int code_;
};

} // namespace varn
