#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

namespace varn {

// The credential store turned one operation down although it could be
// reached (for example the user refused to unlock the keyring). The message
// names the operation and the key, never the secret.
class SecretStoreError : public std::runtime_error {
public:
    enum class Reason { accessDenied, notRemoved };

    SecretStoreError(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// Small secrets of the application (the backend session), each a text kept
// under a key. The implementation decides where they live; none keeps them as
// plain text on disk.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The value kept under `key`, or none.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Keeps `value` under `key`, replacing what was there.
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Forgets `key`; a key that holds nothing is no failure.
    virtual QCoro::Task<void> remove(QString key) = 0;
};

} // namespace varn
