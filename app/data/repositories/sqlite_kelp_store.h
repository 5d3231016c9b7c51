#pragma once

#include "data/database/varn_database.h"
#include "data/repositories/varn_repository.h"
#include "model/app_models.h"
#include "model/clock.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varn {

// What the root state reads whole snapshots from and writes them to.
class KelpStore {
public:
    virtual ~KelpStore() = default;
    virtual QCoro::Task<AppData> read() = 0;
    virtual QCoro::Task<void> write(AppData data) = 0;
};

// The notebook in `varn.sqlite`, with the one-time import of the older JSON
// store from the preferences store.
class SqliteKelpStore final : public KelpStore {
public:
    static constexpr const char* legacyDataKey = "kelp-app-data-v2";
    static constexpr const char* legacyNotesKey = "notes";
    static constexpr const char* legacyJournalKey = "journal";

    // Opens the store in the application-support directory.
    static QCoro::Task<std::unique_ptr<SqliteKelpStore>> open();
    // Opens the store in `directory`; opening runs the database migration and
    // the legacy import when it is still due.
    static QCoro::Task<std::unique_ptr<SqliteKelpStore>> open(QString directory, Clock::Source clock = Clock::now);

    // Every write already accepted is on disk before the store is gone.
    ~SqliteKelpStore() override;

    QCoro::Task<AppData> read() override;
    QCoro::Task<void> write(AppData data) override;
    // See VarnRepository: reads that know, and writes that respect, what
    // sync merged meanwhile.
    QCoro::Task<TrackedSnapshot> readTracked() { return repository_->readTracked(); }
    QCoro::Task<WrittenChange> writeChange(AppData base, AppData changed, std::uint64_t seenOutsideWrites)
    {
        return repository_->writeChange(std::move(base), std::move(changed), seenOutsideWrites);
    }

    // The application-support directory the notebook lives in.
    const QString& directory() const { return directory_; }
    VarnDatabase& database() { return *database_; }
    VarnRepository& repository() { return *repository_; }

private:
    SqliteKelpStore(QString directory, Clock::Source clock);

    QCoro::Task<void> migrateLegacyIfNeeded();
    QCoro::Task<void> writeLegacyBackup(const std::string& text);
    // The legacy text to import, if the preferences store holds any.
    static std::optional<std::string> legacyText(const QString& directory);
    static std::vector<Json> decodeList(const std::optional<QString>& value);

    QString directory_;
    std::unique_ptr<VarnDatabase> database_;
    std::unique_ptr<VarnRepository> repository_;
};

} // namespace varn
