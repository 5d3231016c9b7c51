#pragma once

#include "model/app_models.h"
#include "model/clock.h"

#include <QCoroTask>
#include <QString>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace varn {

// Identifiers of imported attachments: microseconds since the epoch. The
// attachment's file is named after its id, so one source serves the whole
// process and never gives an id twice, even to two imports that read the same
// microsecond or a clock that stepped back.
class AttachmentIdSource {
public:
    // `nowMicros`, or one more than the last id given when that is not later.
    // Safe to call from any thread.
    std::int64_t next(std::int64_t nowMicros);

    // The source of the process, which every repository uses unless given its own.
    static std::shared_ptr<AttachmentIdSource> shared();

private:
    std::atomic<std::int64_t> last_{std::numeric_limits<std::int64_t>::min()};
};

// The photos attached to journal entries: copies kept below the
// application-support directory as journal-media/<entry>/<id>_<name>. A stored
// relative path is only ever turned into a file path inside that directory.
// The repository holds nothing but its root and its clock.
class JournalMediaRepository {
public:
    static constexpr const char* mediaFolder = "journal-media";

    explicit JournalMediaRepository(QString rootDirectory, Clock::Source clock = &Clock::now,
                                    std::shared_ptr<AttachmentIdSource> ids = AttachmentIdSource::shared());
    // Rooted at VarnRuntimePaths::appSupportDirectory().
    static JournalMediaRepository inAppSupportDirectory();

    const QString& rootDirectory() const { return root_; }

    // "journal-media", the safe entry key and "<safe id>_<safe base name>",
    // joined with the platform's separator.
    static QString attachmentRelativePath(const QString& id, const QString& entryKey, const QString& fileName);

    // The absolute path (with "/" separators) that `relativePath` names below
    // `root`, or none when it is blank, absolute, has a ".." segment or would
    // lead outside `root`.
    static std::optional<QString> resolveAttachmentPath(const QString& root, const QString& relativePath);

    // Copies the picked file into the media folder of `entryKey` and
    // describes the copy. `entryKey` is the day key (YYYY-MM-DD) of the entry
    // the photo is for, taken by the caller when the import starts: the day
    // shown may change while the copy runs, and the photo belongs to the day it
    // was picked for. The id comes from the id source, `addedAt` is the start
    // of the import in whole UTC seconds (the form the database keeps, so the
    // record reads back as it was made).
    //
    // The bytes go to a temporary file in the target folder that is renamed
    // into place only when complete, and never over an existing file. Fails
    // with FileSystemError when the path would be unsafe, the picked file
    // cannot be read, the copy cannot be written or a file of the target name
    // exists; then no file is left in the media folder (folders made on the
    // way may stay). The copy runs on the thread pool.
    QCoro::Task<JournalAttachment> importFile(QString entryKey, QString pickedFilePath, QString displayName) const;

    std::optional<QString> resolve(const JournalAttachment& attachment) const;

    // Deletes the attachment's file when its path resolves and a file is
    // there; otherwise does nothing. A failing delete is a FileSystemError.
    QCoro::Task<> remove(JournalAttachment attachment) const;

private:
    static QString safeSegment(const QString& text, const QString& fallback);

    QString root_;
    Clock::Source clock_;
    std::shared_ptr<AttachmentIdSource> ids_;
};

} // namespace varn
