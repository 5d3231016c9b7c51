#pragma once

#include "sync/secret_store.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace varn::test {

// Keeps secrets in a plain map the test can look at and plant into, and
// records every operation ("read key", "write key", "remove key"), so a test
// can tell that the store was asked nothing at all. With `refuseWrites` set,
// writing fails as a credential store that denies access does.
class MemorySecretStore final : public SecretStore {
public:
    std::map<QString, QString> values;
    QStringList calls;
    bool refuseWrites = false;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        calls.append("read " + key);
        const auto found = values.find(key);
        co_return found == values.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        calls.append("write " + key);
        if (refuseWrites)
            throw SecretStoreError(SecretStoreError::Reason::accessDenied, "access denied");
        values[key] = std::move(value);
        co_return;
    }
    QCoro::Task<void> remove(QString key) override
    {
        calls.append("remove " + key);
        values.erase(key);
        co_return;
    }
};

} // namespace varn::test
