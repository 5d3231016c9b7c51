#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace varn {

// What was last sent to (or fetched from) one storage object: the local
// file's size and modification time when it was read, and the SHA-256 of the
// bytes, which is what the backend holds.
struct StoredContent {
    qint64 size = 0;
    qint64 modifiedMs = 0; // milliseconds since the epoch
    QByteArray sha256;     // lower-case hex

    friend bool operator==(const StoredContent&, const StoredContent&) = default;
};

// The contents the backend is known to hold, by object path, kept in a small
// JSON file so that unchanged photos are not sent again on every run. It is
// only a hint: a missing, unreadable or foreign file means nothing is known,
// and then every photo is sent once more. Plain values, safe to use on a
// worker thread.
class AttachmentUploadMemory {
public:
    static constexpr const char* fileName = "attachment-uploads.json";

    // The memory kept in `directory`; empty when there is none or it cannot be read.
    static AttachmentUploadMemory load(const QString& directory);
    // Replaces the file in `directory` (creating the folder) in one step, so a
    // crash leaves the old or the new file, never half of one. Fails with FileSystemError.
    void save(const QString& directory) const;

    std::optional<StoredContent> find(const QString& objectPath) const;
    void remember(const QString& objectPath, const StoredContent& content);
    bool empty() const { return objects_.empty(); }

private:
    std::map<QString, StoredContent> objects_;
};

} // namespace varn
