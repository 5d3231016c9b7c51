#include "data/repositories/sqlite_kelp_store.h"

#include "data/database/background.h"
#include "data/database/storage_errors.h"
#include "data/files/preferences_store.h"
#include "data/files/runtime_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace varn {

SqliteKelpStore::SqliteKelpStore(QString directory, Clock::Source clock)
    : directory_(std::move(directory)),
      database_(std::make_unique<VarnDatabase>([folder = directory_] { return folder; })),
      repository_(std::make_unique<VarnRepository>(*database_, std::move(clock)))
{
}

SqliteKelpStore::~SqliteKelpStore()
{
    // Queued jobs hold only their own data; waiting here first still keeps
    // the order plain: the writes finish, then the repository and database go.
    database_->finishQueuedJobs();
}

QCoro::Task<std::unique_ptr<SqliteKelpStore>> SqliteKelpStore::open()
{
    co_return co_await open(VarnRuntimePaths::appSupportDirectory());
}

QCoro::Task<std::unique_ptr<SqliteKelpStore>> SqliteKelpStore::open(QString directory, Clock::Source clock)
{
    std::unique_ptr<SqliteKelpStore> store(new SqliteKelpStore(std::move(directory), std::move(clock)));
    co_await store->migrateLegacyIfNeeded();
    co_return store;
}

QCoro::Task<AppData> SqliteKelpStore::read() { co_return co_await repository_->read(); }

QCoro::Task<void> SqliteKelpStore::write(AppData data) { co_await repository_->write(std::move(data)); }

QCoro::Task<void> SqliteKelpStore::migrateLegacyIfNeeded()
{
    // Awaited outside the condition: GCC 12 miscompiles co_await in an if condition.
    const bool completed = co_await database_->migrationCompleted();
    if (completed)
        co_return;
    const QString folder = directory_;
    // Tasks are named before they are awaited: GCC 12 destroys a lambda that
    // is a temporary inside a co_await expression twice.
    auto reading = runInBackground(QThreadPool::globalInstance(), [folder] { return legacyText(folder); });
    const std::optional<std::string> text = co_await reading;
    if (!text || text->empty())
        co_return;
    auto importing =
        repository_->importLegacyJson(*text, [this](const std::string& legacy) { return writeLegacyBackup(legacy); });
    co_await importing;
}

std::optional<std::string> SqliteKelpStore::legacyText(const QString& directory)
{
    const PreferencesStore preferences = PreferencesStore::open(directory);
    if (auto text = preferences.string(legacyDataKey); text && !text->isEmpty())
        return text->toStdString();

    const std::vector<Json> notes = decodeList(preferences.string(legacyNotesKey));
    const std::vector<Json> journal = decodeList(preferences.string(legacyJournalKey));
    if (notes.empty() && journal.empty())
        return std::nullopt;
    Json combined = Json::object();
    combined["notes"] = Json(notes);
    combined["entries"] = Json(journal);
    return encodeJson(combined);
}

std::vector<Json> SqliteKelpStore::decodeList(const std::optional<QString>& value)
{
    std::vector<Json> objects;
    if (!value || value->isEmpty())
        return objects;
    const Json list = parseJson(value->toStdString());
    if (!list.is_array())
        throw FormatError("Legacy list is invalid.");
    forEachObject(&list, [&](const Json& element) { objects.push_back(element); });
    return objects;
}

QCoro::Task<void> SqliteKelpStore::writeLegacyBackup(const std::string& text)
{
    const QString folder = QDir(directory_).filePath(QStringLiteral("migration_backups"));
    auto writing = runInBackground(QThreadPool::globalInstance(), [folder, text] {
        if (!QDir().mkpath(folder))
            throw FileSystemError("Could not create the folder " + folder.toStdString());
        const QString path = QDir(folder).filePath(QStringLiteral("kelp-app-data-v2.json"));
        // An earlier backup is the user's original data: never overwrite it.
        if (QFileInfo::exists(path))
            return;
        // Written whole or not at all, and synced, since it is never rewritten.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
            || !file.commit())
            throw FileSystemError("Could not write the backup " + path.toStdString() + ": "
                                  + file.errorString().toStdString());
    });
    co_await writing;
}

} // namespace varn
