/*
 * Names, writes and reads backup files, and moves that work onto the global thread pool.
 * writeBackupFile and readBackupFile do the blocking file work and throw when it fails. Each
 * Background coroutine takes its inputs by value, moves them into a lambda for runInBackground and
 * co_awaits the result. Clock::now is read before the job is queued, so a job that waits on a busy
 * pool still carries the moment it was asked for.
 */
#include "ui/settings/backup_files.h"

#include "data/database/background.h"
#include "data/files/journal_media_repository.h"
#include "model/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>

namespace varn {

QString defaultBackupFileName(QDate day)
{
    // The "yyyy-MM-dd" pattern pads month and day to two digits, so the names sort by date.
    return QStringLiteral("varn-backup-%1.json").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

QString safetyCopyFileName(const CivilTime& at)
{
    // Every field is padded with zeros, the year to four digits and the rest to two. The time
    // fields run together with no separator, and the chained arg calls fill %1 to %6 in order.
    return QStringLiteral("varn-before-restore-%1-%2-%3-%4%5%6.json")
        .arg(at.year, 4, 10, QLatin1Char('0'))
        .arg(at.month, 2, 10, QLatin1Char('0'))
        .arg(at.day, 2, 10, QLatin1Char('0'))
        .arg(at.hour, 2, 10, QLatin1Char('0'))
        .arg(at.minute, 2, 10, QLatin1Char('0'))
        .arg(at.second, 2, 10, QLatin1Char('0'));
}

int missingPhotoCount(const BackupManifest& manifest, const QString& mediaRoot)
{
    int missing = 0;
    for (const BackupAttachment& photo : manifest.attachments) {
        const std::optional<QString> path =
            JournalMediaRepository::resolveAttachmentPath(mediaRoot, photo.relativePath);
        // A photo counts as missing when the repository will not resolve its path, and also when a
        // folder or any other non-file stands at the resolved path.
        if (!path || !QFileInfo(*path).isFile())
            ++missing;
    }
    return missing;
}

void writeBackupFile(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit, which keeps an
    // existing file as it was when any step below fails.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw BackupFileError(file.errorString().toStdString());
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // The reason is read before cancelWriting, so the message gives the write's own failure
        // and not whatever the cancelling leaves behind.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw BackupFileError(reason.toStdString());
    }
    if (!file.commit())
        throw BackupFileError(file.errorString().toStdString());
}

OpenedBackup readBackupFile(const QString& path, const QString& mediaRoot)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupFileError(file.errorString().toStdString());
    if (!file.isSequential() && file.size() > maximumBackupBytes)
        throw BackupError(BackupProblem::tooLarge, "the file is larger than a backup can be");
    // One byte past the limit also tells a file without a size (a device or
    // a pipe) that is too large, without reading all of it.
    const QByteArray bytes = file.read(maximumBackupBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw BackupFileError(file.errorString().toStdString());
    // A file of exactly maximumBackupBytes passes, and one byte more fails here.
    if (bytes.size() > maximumBackupBytes)
        throw BackupError(BackupProblem::tooLarge, "the file is larger than a backup can be");
    // The string_view points into `bytes`, which lives until this function returns; missingPhotos
    // stays 0 until the next line sets it.
    OpenedBackup opened{.backup = decodeBackup(std::string_view(bytes.constData(), std::size_t(bytes.size())))};
    opened.missingPhotos = missingPhotoCount(opened.backup.manifest, mediaRoot);
    return opened;
}

QCoro::Task<QString> encodeBackupInBackground(AppData data)
{
    const Instant exportedAt = Clock::now();
    auto encoding = runInBackground(QThreadPool::globalInstance(),
                                    [data = std::move(data), exportedAt] { return encodeBackup(data, exportedAt); });
    co_return co_await encoding;
}

QCoro::Task<void> saveBackupInBackground(AppData data, QString path)
{
    const Instant exportedAt = Clock::now();
    auto saving =
        runInBackground(QThreadPool::globalInstance(), [data = std::move(data), exportedAt, path = std::move(path)] {
            // Encoding and writing both happen on the worker, so the full text never goes back to
            // the interface thread.
            writeBackupFile(path, encodeBackup(data, exportedAt));
        });
    co_await saving;
}

QCoro::Task<QString> saveSafetyCopyInBackground(AppData data, QString folder, CivilTime at)
{
    const Instant exportedAt = Clock::now();
    auto saving = runInBackground(
        QThreadPool::globalInstance(), [data = std::move(data), exportedAt, folder = std::move(folder), at] {
            if (!QDir().mkpath(folder))
                throw BackupFileError("the folder " + folder.toStdString() + " could not be made");
            const QDir dir(folder);
            const QString name = safetyCopyFileName(at);
            QString path = dir.filePath(name);
            // A second restore within the same second keeps the first copy.
            for (int number = 2; QFileInfo::exists(path); ++number)
                path = dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral("-%1.json").arg(number));
            writeBackupFile(path, encodeBackup(data, exportedAt));
            return path;
        });
    co_return co_await saving;
}

QCoro::Task<OpenedBackup> openBackupInBackground(QString path, QString mediaRoot)
{
    auto opening =
        runInBackground(QThreadPool::globalInstance(), [path = std::move(path), mediaRoot = std::move(mediaRoot)] {
            return readBackupFile(path, mediaRoot);
        });
    co_return co_await opening;
}

} // namespace varn
