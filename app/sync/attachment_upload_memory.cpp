/*
 * Reads and writes the upload memory as a JSON object that holds a version number and an "objects"
 * map from object path to size, modification time and hash. load() returns whatever it could read
 * and drops malformed entries one at a time. save() rebuilds the whole file from the in-memory map
 * and replaces the old file through QSaveFile. find() and remember() touch only the map, so
 * changes reach disk only when save() is called.
 */
#include "sync/attachment_upload_memory.h"

#include "data/database/storage_errors.h"
#include "model/json_form.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace varn {

namespace {

// A file written by a later version in another form is ignored, not misread.
constexpr int formVersion = 1;

QString memoryPath(const QString& directory)
{
    return QDir(directory).filePath(QString::fromLatin1(AttachmentUploadMemory::fileName));
}

std::string shown(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

// Yields nothing unless all three keys are present with the right JSON types, so one bad entry is
// skipped while the rest still load; e.g. {"size": 5, "modified": "x", "sha256": "ab"} is dropped
// because "modified" is not an integer.
std::optional<StoredContent> contentOf(const Json& entry)
{
    if (!entry.is_object())
        return std::nullopt;
    const auto size = entry.find("size");
    const auto modified = entry.find("modified");
    const auto sha256 = entry.find("sha256");
    if (size == entry.end() || !size->is_number_integer() || modified == entry.end() || !modified->is_number_integer()
        || sha256 == entry.end() || !sha256->is_string())
        return std::nullopt;
    return StoredContent{.size = size->get<qint64>(),
                         .modifiedMs = modified->get<qint64>(),
                         .sha256 = QByteArray::fromStdString(sha256->get<std::string>())};
}

} // namespace

AttachmentUploadMemory AttachmentUploadMemory::load(const QString& directory)
{
    AttachmentUploadMemory memory;
    QFile file(memoryPath(directory));
    if (!file.open(QIODevice::ReadOnly))
        return memory;
    const QByteArray bytes = file.readAll();
    // Exceptions are disabled here, so malformed text becomes a discarded value. That value fails
    // the object check below, and the result is an empty memory instead of a throw.
    const Json document = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (!document.is_object())
        return memory;
    const auto version = document.find("version");
    // A missing version, or any version other than formVersion, leaves the memory empty, so every
    // photo is sent again.
    if (version == document.end() || !version->is_number_integer() || version->get<int>() != formVersion)
        return memory;
    const auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_object())
        return memory;
    for (const auto& [path, entry] : objects->items()) {
        if (const std::optional<StoredContent> content = contentOf(entry))
            memory.objects_.emplace(QString::fromStdString(path), *content);
    }
    return memory;
}

void AttachmentUploadMemory::save(const QString& directory) const
{
    // mkpath also succeeds when the folder already exists; only a real failure to create it
    // throws.
    if (!QDir().mkpath(directory))
        throw FileSystemError("Cannot create the folder " + shown(directory) + ".");
    Json objects = Json::object();
    for (const auto& [path, content] : objects_) {
        objects[path.toStdString()] =
            Json{{"size", content.size}, {"modified", content.modifiedMs}, {"sha256", content.sha256.toStdString()}};
    }
    const std::string text = encodeJson(Json{{"version", formVersion}, {"objects", std::move(objects)}}) + "\n";

    const QString path = memoryPath(directory);
    // QSaveFile writes to a temporary file, and only commit() puts it in place of the old one. A
    // short write or a failed commit leaves the previous file untouched and throws.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())
        || !file.commit())
        throw FileSystemError("Cannot write " + shown(path) + ": " + file.errorString().toStdString());
}

std::optional<StoredContent> AttachmentUploadMemory::find(const QString& objectPath) const
{
    const auto found = objects_.find(objectPath);
    if (found == objects_.end())
        return std::nullopt;
    return found->second;
}

void AttachmentUploadMemory::remember(const QString& objectPath, const StoredContent& content)
{
    // Overwrites any earlier content for the same path, so the latest send wins.
    objects_[objectPath] = content;
}

} // namespace varn
