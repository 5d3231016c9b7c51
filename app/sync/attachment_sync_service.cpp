#include "sync/attachment_sync_service.h"

#include "data/database/background.h"
#include "data/database/storage_errors.h"
#include "sync/attachment_upload_memory.h"
#include "sync/backend_errors.h"
#include "sync/supabase_client.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>
#include <utility>
#include <vector>

namespace varn {

namespace {

Q_LOGGING_CATEGORY(attachmentsLog, "varn.sync.attachments")

QString safePart(QString text)
{
    for (QChar& unit : text) {
        const char16_t c = unit.unicode();
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
                          || c == u'_' || c == u'-';
        if (!kept)
            unit = u'_';
    }
    return text;
}

// Both separators end a folder name: names may come from any platform, and
// every device must derive the same object path.
QString lastComponent(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

std::string shown(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// What a look at the local file found.
struct LocalFile {
    bool exists = false;
    // The backend already holds these bytes: nothing to send.
    bool stored = false;
    StoredContent content;
    QByteArray bytes; // only when there is something to send
};

// Runs on a worker thread. A file whose size and modification time are those
// remembered is not read at all; one that was only touched is read and
// hashed, and found to hold what the backend has.
LocalFile readLocalFile(const QString& path, const std::optional<StoredContent>& known)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    LocalFile local{.exists = true,
                    .content = {.size = info.size(), .modifiedMs = info.lastModified().toMSecsSinceEpoch()}};
    if (known && known->size == local.content.size && known->modifiedMs == local.content.modifiedMs) {
        local.stored = true;
        local.content = *known;
        return local;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemError("Cannot read " + shown(path) + ": " + file.errorString().toStdString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileSystemError("Cannot read " + shown(path) + ": " + file.errorString().toStdString());
    local.content.sha256 = sha256Hex(bytes);
    local.stored = known && known->sha256 == local.content.sha256;
    if (!local.stored)
        local.bytes = std::move(bytes);
    return local;
}

// Runs on a worker thread. QSaveFile writes beside the target and renames
// only once every byte is flushed, so an interrupted or failed write never
// leaves a broken photo under the attachment's name, nor its temporary file.
StoredContent writeDownloadedFile(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileSystemError("Cannot create the folder " + shown(folder) + ".");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSystemError("Cannot write " + shown(path) + ": " + file.errorString().toStdString());
    const QFileInfo written(path);
    return {
        .size = written.size(), .modifiedMs = written.lastModified().toMSecsSinceEpoch(), .sha256 = sha256Hex(bytes)};
}

// Says which attachment failed and how, by kind and status only: the bodies
// and messages of backend answers stay out of the log.
void logFailure(const JournalAttachment& attachment, const std::exception& error)
{
    QString how;
    if (const auto* backend = dynamic_cast<const BackendError*>(&error)) {
        how = QString::fromLatin1(backend->kind());
        if (const auto* service = dynamic_cast<const HttpServiceError*>(&error))
            how += QStringLiteral(" %1").arg(service->status());
    } else {
        how = QString::fromStdString(error.what());
    }
    qCWarning(attachmentsLog).noquote() << "Attachment" << attachment.id << "not mirrored:" << how;
}

} // namespace

AttachmentSyncService::AttachmentSyncService(SupabaseClient& client, QString appSupportDirectory)
    : client_(&client), media_(std::move(appSupportDirectory))
{
}

QString AttachmentSyncService::objectPath(const QString& userId, const JournalAttachment& attachment)
{
    return safePart(userId) + u'/' + safePart(attachment.id) + u'/' + safePart(lastComponent(attachment.fileName));
}

QCoro::Task<AttachmentSyncResult> AttachmentSyncService::reconcile(AppData data)
{
    AttachmentSyncResult result;
    std::vector<const JournalAttachment*> attachments;
    for (const JournalEntry& entry : data.entries) {
        for (const JournalAttachment& attachment : entry.attachments)
            attachments.push_back(&attachment);
    }
    if (!client_) {
        result.failed = int(attachments.size());
        co_return result;
    }
    const std::optional<AuthUser> user = client_->auth().currentUser();
    if (!user)
        co_return result;

    // Everything of the service that the run needs is copied before the first
    // suspension; afterwards only the client is touched, once it is known to live.
    const Lifetime::Watch alive = lifetime_.watch();
    const QPointer<SupabaseClient> client = client_;
    const QString userId = user->id;
    const QString root = media_.rootDirectory();
    QThreadPool* const pool = QThreadPool::globalInstance();

    // Named tasks throughout: GCC 12 destroys a capturing lambda that is a
    // temporary of a co_await expression twice.
    auto loading = runInBackground(pool, [root] { return AttachmentUploadMemory::load(root); });
    AttachmentUploadMemory memory = co_await loading;
    bool memoryChanged = false;

    std::size_t handled = 0;
    for (; handled < attachments.size(); ++handled) {
        if (!alive || !client)
            break;
        const JournalAttachment& attachment = *attachments[handled];
        const std::optional<QString> resolved =
            JournalMediaRepository::resolveAttachmentPath(root, attachment.relativePath);
        if (!resolved) {
            ++result.failed;
            qCWarning(attachmentsLog).noquote() << "Attachment" << attachment.id << "has no safe local path";
            continue;
        }
        const QString path = *resolved;
        const QString object = objectPath(userId, attachment);
        const std::optional<StoredContent> known = memory.find(object);
        try {
            auto reading = runInBackground(pool, [path, known] { return readLocalFile(path, known); });
            LocalFile local = co_await reading;
            if (local.exists && local.stored) {
                // A touched file with the same bytes: remember its new size and time,
                // so the next run does not read it again.
                if (known != local.content) {
                    memory.remember(object, local.content);
                    memoryChanged = true;
                }
            } else if (local.exists) {
                if (!alive || !client)
                    break;
                const StorageUploadOptions options{
                    .contentType = attachment.mimeType.value_or(QStringLiteral("application/octet-stream")),
                    .cacheControl = QStringLiteral("3600"),
                    .upsert = true,
                };
                auto uploading = client->storage().upload(bucket, object, std::move(local.bytes), options);
                co_await uploading;
                memory.remember(object, local.content);
                memoryChanged = true;
                ++result.uploaded;
            } else {
                if (!alive || !client)
                    break;
                auto fetching = client->storage().download(bucket, object);
                const QByteArray bytes = co_await fetching;
                // The bytes are here: they are written even when the service is
                // gone meanwhile, the job needs nothing of it.
                auto writing = runInBackground(pool, [path, bytes] { return writeDownloadedFile(path, bytes); });
                const StoredContent written = co_await writing;
                // What was fetched is what the backend holds: it is not sent back.
                memory.remember(object, written);
                memoryChanged = true;
                ++result.downloaded;
            }
        } catch (const std::exception& error) {
            ++result.failed;
            logFailure(attachment, error);
        }
    }
    // Those the run did not reach because the service or its client went away.
    result.failed += int(attachments.size() - handled);

    if (memoryChanged) {
        try {
            auto saving = runInBackground(pool, [root, memory = std::move(memory)] { memory.save(root); });
            co_await saving;
        } catch (const std::exception& error) {
            // Only a hint is lost: the next run sends those photos again.
            qCWarning(attachmentsLog).noquote() << "Uploaded attachments not recorded:" << error.what();
        }
    }
    co_return result;
}

} // namespace varn
