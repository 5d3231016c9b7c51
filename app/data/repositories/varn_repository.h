#pragma once

#include "app_models.h"
#include "clock.h"
#include "varn_database.h"

#include <QCoroTask>

#include <functional>
#include <string>

namespace varn {

enum class LegacyImportResult { imported, alreadyCompleted, noLegacyData };

// Turns the whole snapshot into rows and back. Every write makes the tables
// hold exactly the given snapshot (in its stored form, see stored_form.h), in
// one transaction.
class VarnRepository {
public:
    using BackupOperation = std::function<QCoro::Task<void>(const std::string& text)>;

    explicit VarnRepository(VarnDatabase& database, Clock::Source clock = Clock::now);

    QCoro::Task<AppData> read();
    QCoro::Task<void> write(AppData data);

    // The one-time import of the older JSON store: the backup is written
    // first, then the snapshot is written, read back, verified and recorded
    // as migrated in one transaction.
    QCoro::Task<LegacyImportResult> importLegacyJson(std::string text, BackupOperation backup);

    // The bodies of read and write on a connection the caller holds (inside
    // its own job or transaction).
    static AppData readSnapshot(SqlConnection& connection);
    // The one `app_settings` payload: the six appearance fields in order.
    static Json settingsPayload(const AppData& data);
    // `now` is the write's one time, in Unix seconds (taken by the caller,
    // on its own thread).
    static void writeSnapshot(SqlConnection& connection, const AppData& snapshot, std::int64_t now);

private:
    std::int64_t nowSeconds() const;

    VarnDatabase& database_;
    Clock::Source clock_;
};

} // namespace varn
