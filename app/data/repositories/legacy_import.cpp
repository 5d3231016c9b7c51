// The one-time import of the older JSON store into the database.
#include "data/database/storage_errors.h"
#include "data/repositories/stored_form.h"
#include "data/repositories/varn_repository.h"

#include <QString>

namespace varn {
namespace {

// The database keeps attachment times as whole UTC seconds, so a legacy
// attachment added at a local time or with a fraction of a second could never
// read back as written and the import would fail at every start. Such times
// are taken in the form the database keeps before writing and verifying.
AppData withStoredAttachmentTimes(AppData data)
{
    for (JournalEntry& entry : data.entries)
        for (JournalAttachment& attachment : entry.attachments)
            attachment.addedAt = fromUnixSeconds(toUnixSeconds(attachment.addedAt)).toUtc();
    return data;
}

} // namespace

QCoro::Task<LegacyImportResult> VarnRepository::importLegacyJson(std::string text, BackupOperation backup)
{
    // Awaited outside the condition: GCC 12 miscompiles co_await in an if condition.
    const bool completed = co_await database_.migrationCompleted();
    if (completed)
        co_return LegacyImportResult::alreadyCompleted;
    if (QString::fromStdString(text).trimmed().isEmpty())
        co_return LegacyImportResult::noLegacyData;

    const Json legacy = parseJson(text);
    if (!legacy.is_object())
        throw FormatError("Legacy Varn data must be an object.");
    const AppData data = withStoredAttachmentTimes(AppData::fromJson(legacy));

    // The backup exists before anything is put into the database.
    co_await backup(text);

    const std::int64_t now = nowSeconds();
    // Verified against the form the tables keep (repeated records as one), so
    // a repeat that older stores wrote passes while real damage still fails.
    const std::string expected = encodeJson(storedForm(data).toJson());
    auto importing = [data, expected, now](SqlConnection& connection) {
        writeSnapshot(connection, data, now);
        const AppData stored = readSnapshot(connection);
        if (encodeJson(stored.toJson()) != expected)
            throw StateError("Legacy import verification failed.");
        connection.execute("INSERT INTO migration_state (id, version, completed_at) VALUES (?, ?, ?) "
                           "ON CONFLICT(id) DO UPDATE SET version=excluded.version, "
                           "completed_at=excluded.completed_at",
                           {VarnDatabase::legacyMigrationId, 1, now});
    };
    // The task is made before it is awaited: GCC 12 destroys a capturing
    // lambda twice when it is a temporary inside a co_await expression.
    auto storing = database_.transaction(std::move(importing));
    co_await storing;
    co_return LegacyImportResult::imported;
}

} // namespace varn
