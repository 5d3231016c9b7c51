#pragma once

#include "sync/secret_store.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace varn {

// Secrets in the operating system's credential store (the Secret Service on
// Linux, the Credential Manager on Windows, the Keychain on macOS), through
// QtKeychain, under one service name.
//
// When no credential store can be reached (none installed, no session bus,
// the store itself failing), the secrets are kept in memory for the rest of
// the run instead, and `inMemoryOnly()` says so from then on: whatever is
// written is gone after the run, and nothing is ever written to disk in its
// place. A store that can be reached but refuses one operation (access
// denied) fails it with SecretStoreError.
class KeychainSecretStore final : public QObject, public SecretStore {
    Q_OBJECT
    Q_PROPERTY(bool inMemoryOnly READ inMemoryOnly NOTIFY inMemoryOnlyChanged)

public:
    static constexpr const char* defaultService = "Varn";

    explicit KeychainSecretStore(QString service = QString::fromLatin1(defaultService), QObject* parent = nullptr);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    const QString& service() const { return service_; }
    bool inMemoryOnly() const { return inMemoryOnly_; }

signals:
    void inMemoryOnlyChanged();

private:
    // The credential store answered that it cannot work at all.
    void keepInMemory(int error, const QString& reason);

    QString service_;
    bool inMemoryOnly_ = false;
    QHash<QString, QString> memory_;
};

} // namespace varn
