#include "data/files/journal_media_repository.h"

#include "data/database/background.h"
#include "data/database/sql_connection.h"
#include "data/database/storage_errors.h"
#include "data/files/runtime_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <QThreadPool>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace varn {

namespace {

std::string shown(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

// The last part of a path. Both "/" and "\" end a folder name here on every
// platform: picked paths and display names may come from Windows, and the
// stored paths must come out the same on every device.
QString baseName(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// The written bytes reach the disk before the file gets its name, so a crash
// cannot leave a named photo without its contents.
bool flushToDisk(QFile& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

// Runs on a worker thread. The bytes go to a temporary file beside the target,
// which takes the target's name only when complete: a failure removes the
// temporary file and leaves no partial photo. The rename never replaces a
// file, so a copy cannot destroy another photo of the same name.
void copyFile(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        throw FileSystemError("Cannot read " + shown(source) + ": " + input.errorString().toStdString());

    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileSystemError("Cannot create the folder " + shown(folder) + ".");

    QTemporaryFile output(folder + QStringLiteral("/.import-XXXXXX.part"));
    if (!output.open())
        throw FileSystemError("Cannot write " + shown(target) + ": " + output.errorString().toStdString());
    constexpr qint64 chunkSize = 1 << 16;
    for (QByteArray chunk = input.read(chunkSize); !chunk.isEmpty(); chunk = input.read(chunkSize)) {
        if (output.write(chunk) != chunk.size())
            throw FileSystemError("Cannot write " + shown(target) + ": " + output.errorString().toStdString());
    }
    if (input.error() != QFileDevice::NoError)
        throw FileSystemError("Cannot read " + shown(source) + ": " + input.errorString().toStdString());
    if (!flushToDisk(output))
        throw FileSystemError("Cannot write " + shown(target) + ": " + output.errorString().toStdString());
    if (!output.rename(target)) {
        if (QFileInfo::exists(target))
            throw FileSystemError("Cannot write " + shown(target) + ": a file of that name exists.");
        throw FileSystemError("Cannot write " + shown(target) + ": " + output.errorString().toStdString());
    }
    // The file now has its final name and is no longer temporary.
    output.setAutoRemove(false);
}

// Runs on a worker thread. A folder at the path is not an attachment file and stays.
void deleteFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.remove())
        throw FileSystemError("Cannot delete " + shown(path) + ": " + file.errorString().toStdString());
}

} // namespace

std::int64_t AttachmentIdSource::next(std::int64_t nowMicros)
{
    std::int64_t last = last_.load();
    std::int64_t id = 0;
    do {
        id = std::max(nowMicros, last + 1);
    } while (!last_.compare_exchange_weak(last, id));
    return id;
}

std::shared_ptr<AttachmentIdSource> AttachmentIdSource::shared()
{
    static const auto process = std::make_shared<AttachmentIdSource>();
    return process;
}

JournalMediaRepository::JournalMediaRepository(QString rootDirectory, Clock::Source clock,
                                               std::shared_ptr<AttachmentIdSource> ids)
    : root_(std::move(rootDirectory)), clock_(std::move(clock)), ids_(std::move(ids))
{
}

JournalMediaRepository JournalMediaRepository::inAppSupportDirectory()
{
    return JournalMediaRepository(VarnRuntimePaths::appSupportDirectory());
}

QString JournalMediaRepository::safeSegment(const QString& text, const QString& fallback)
{
    if (text.isEmpty())
        return fallback;
    QString safe = text;
    for (QChar& unit : safe) {
        const char16_t c = unit.unicode();
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
                          || c == u'_' || c == u'-';
        if (!kept)
            unit = u'_';
    }
    return safe;
}

QString JournalMediaRepository::attachmentRelativePath(const QString& id, const QString& entryKey,
                                                       const QString& fileName)
{
    const QChar separator = QDir::separator();
    return QLatin1String(mediaFolder) + separator + safeSegment(entryKey, QStringLiteral("entry")) + separator
           + safeSegment(id, QStringLiteral("attachment")) + u'_'
           + safeSegment(baseName(fileName), QStringLiteral("image"));
}

std::optional<QString> JournalMediaRepository::resolveAttachmentPath(const QString& root, const QString& relativePath)
{
    if (relativePath.trimmed().isEmpty() || QDir::isAbsolutePath(relativePath))
        return std::nullopt;

    // Qt's own form ("/" only): on Windows a backslash becomes "/" here, so
    // paths written with either separator name the same file; elsewhere a
    // backslash is an ordinary character of a file name.
    const QString base = QDir::cleanPath(QDir(root).absolutePath());
    const QString full = QDir::cleanPath(base + u'/' + QDir::fromNativeSeparators(relativePath));
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    if (full != base && !full.startsWith(prefix))
        return std::nullopt;

    // A ".." is refused even where it stays inside, and on every platform
    // with either separator: the same stored path must mean the same on every device.
    const QStringList segments = QString(relativePath).replace(u'\\', u'/').split(u'/');
    if (segments.contains(QStringLiteral("..")))
        return std::nullopt;
    return full;
}

std::optional<QString> JournalMediaRepository::resolve(const JournalAttachment& attachment) const
{
    return resolveAttachmentPath(root_, attachment.relativePath);
}

QCoro::Task<JournalAttachment> JournalMediaRepository::importFile(QString entryKey, QString pickedFilePath,
                                                                  QString displayName) const
{
    // Everything taken from the repository is read before the first
    // suspension: the caller need not keep it alive while the copy runs.
    const Instant started = clock_();
    const QString id = QString::number(ids_->next(started.microsSinceEpoch()));
    const QString relative = attachmentRelativePath(id, entryKey, baseName(pickedFilePath));
    const std::optional<QString> resolved = resolveAttachmentPath(root_, relative);
    if (!resolved)
        throw FileSystemError("Unsafe journal attachment path.");
    const QString target = *resolved;

    // A named task: GCC 12 destroys a capturing lambda that is a temporary of
    // a co_await expression twice.
    QCoro::Task<> copying =
        runInBackground(QThreadPool::globalInstance(), [pickedFilePath, target] { copyFile(pickedFilePath, target); });
    co_await copying;

    co_return JournalAttachment{
        .id = id,
        .fileName = baseName(displayName),
        .relativePath = relative,
        // Sync sends the time as UTC and the database keeps whole seconds: a
        // time in another form would read back changed and be sent again.
        .addedAt = fromUnixSeconds(toUnixSeconds(started)).toUtc(),
    };
}

QCoro::Task<> JournalMediaRepository::remove(JournalAttachment attachment) const
{
    const std::optional<QString> resolved = resolve(attachment);
    if (!resolved)
        co_return;
    const QString path = *resolved;
    // Named for the same GCC 12 fault as in importFile.
    QCoro::Task<> deleting = runInBackground(QThreadPool::globalInstance(), [path] { deleteFile(path); });
    co_await deleting;
}

} // namespace varn
