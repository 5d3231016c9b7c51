#pragma once

#include "data/database/varn_database.h"
#include "model/app_models.h"
#include "model/clock.h"

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace varn {

enum class LegacyImportResult { imported, alreadyCompleted, noLegacyData };

// A snapshot together with how many outside writes (sync merges) it has seen.
struct TrackedSnapshot {
    AppData data;
    std::uint64_t outsideWrites = 0;
};

// What a change became once written: when outside writes had come after the
// read it was made from, it was applied to the stored snapshot instead, and
// `rebased` holds what was written.
struct WrittenChange {
    std::optional<AppData> rebased;
    std::uint64_t outsideWrites = 0;
};

// Turns the whole snapshot into rows and back. Every write makes the tables
// hold exactly the given snapshot (in its stored form, see stored_form.h), in
// one transaction.
class VarnRepository {
public:
    using BackupOperation = std::function<QCoro::Task<void>(const std::string& text)>;

    explicit VarnRepository(VarnDatabase& database, Clock::Source clock = Clock::now);

    QCoro::Task<AppData> read();
    QCoro::Task<void> write(AppData data);

    QCoro::Task<TrackedSnapshot> readTracked();
    // Writes the user's change from `base` to `changed`, where `base` was read
    // having seen `seenOutsideWrites`. If sync merged anything since, the
    // change is applied record by record to what is stored, in the same
    // transaction, so the merge is never undone by a snapshot that predates it.
    QCoro::Task<WrittenChange> writeChange(AppData base, AppData changed, std::uint64_t seenOutsideWrites);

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
