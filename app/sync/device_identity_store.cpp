#include "sync/device_identity_store.h"

#include "data/database/varn_database.h"

#include <QUuid>

#include <optional>

namespace varn {

QCoro::Task<QString> DeviceIdentityStore::getOrCreate()
{
    // Made before the job: the clock belongs to this thread.
    const QString candidate = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    const std::int64_t now = toUnixSeconds(clock_());
    // One transaction, so two first calls cannot both insert an id.
    auto job = database_.transaction([candidate, now](SqlConnection& connection) {
        std::optional<QString> existing;
        connection.query("SELECT id FROM device_installations ORDER BY created_at LIMIT 1", {},
                         [&existing](const SqlRow& row) { existing = row.qtext("id"); });
        if (existing) {
            connection.execute("UPDATE device_installations SET platform=?, app_version=? WHERE id=?",
                               {platform, nullptr, *existing});
            return *existing;
        }
        connection.execute(
            "INSERT INTO device_installations (id, platform, app_version, created_at) VALUES (?, ?, ?, ?)",
            {candidate, platform, nullptr, now});
        return candidate;
    });
    co_return co_await job;
}

} // namespace varn
