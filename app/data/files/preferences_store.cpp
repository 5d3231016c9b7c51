/*
 * Reads one JSON object from a file in a given folder, answers typed lookups from it, and writes
 * every change back as the whole file. Each setter copies the held values, changes the copy and
 * passes it to save. save writes the copy through QSaveFile and replaces the held values only
 * after the commit succeeds. open returns an empty store only when the file is absent; an
 * unreadable, malformed or non-object file throws instead.
 */
#include "data/files/preferences_store.h"

#include "data/database/storage_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace varn {

namespace {

// Converts to the platform's separators for messages, so a Windows user sees backslashes.
std::string shown(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

std::string fileProblem(const char* what, const QString& path, const QString& reason)
{
    return std::string(what) + " " + shown(path) + ": " + reason.toStdString();
}

} // namespace

PreferencesStore::PreferencesStore(QString directory, Json values)
    : directory_(std::move(directory)), values_(std::move(values))
{
}

PreferencesStore PreferencesStore::open(const QString& directory)
{
    const QString path = QDir(directory).filePath(QString::fromLatin1(fileName));
    // An existing file that then fails to open throws rather than falling back to empty, so a
    // later save cannot replace it.
    if (!QFileInfo::exists(path))
        return PreferencesStore(directory, Json::object());

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemError(fileProblem("Cannot read the preferences file", path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll can stop partway, so the device error is checked before the partial bytes could be
    // parsed.
    if (file.error() != QFileDevice::NoError)
        throw FileSystemError(fileProblem("Cannot read the preferences file", path, file.errorString()));

    Json values;
    try {
        values = Json::parse(bytes.cbegin(), bytes.cend());
    } catch (const Json::parse_error& error) {
        throw FormatError("preferences", "", shown(path) + " is not valid JSON (" + error.what() + ")");
    }
    // A file holding [1, 2] fails here with "holds a JSON array, not a JSON object".
    if (!values.is_object())
        throw FormatError("preferences", "",
                          shown(path) + " holds a JSON " + values.type_name() + ", not a JSON object");
    return PreferencesStore(directory, std::move(values));
}

QString PreferencesStore::filePath() const { return QDir(directory_).filePath(QString::fromLatin1(fileName)); }

std::optional<QString> PreferencesStore::string(const std::string& key) const
{
    const auto found = values_.find(key);
    // A key held as another type reads as none; the string "true" is no boolean.
    if (found == values_.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get_ref<const std::string&>());
}

std::optional<bool> PreferencesStore::boolean(const std::string& key) const
{
    const auto found = values_.find(key);
    if (found == values_.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

void PreferencesStore::setString(const std::string& key, const QString& value)
{
    // Works on a copy so that a failed save leaves values_ as it was.
    Json changed = values_;
    changed[key] = value.toStdString();
    save(std::move(changed));
}

void PreferencesStore::setBoolean(const std::string& key, bool value)
{
    Json changed = values_;
    changed[key] = value;
    save(std::move(changed));
}

void PreferencesStore::remove(const std::string& key)
{
    // Removing an absent key writes nothing.
    if (!values_.contains(key))
        return;
    Json changed = values_;
    changed.erase(key);
    save(std::move(changed));
}

// Writes first and swaps the values in only once the file holds them, so the
// store never claims what the disk does not have.
void PreferencesStore::save(Json values)
{
    // Creates any missing parent folders; an existing folder passes.
    if (!QDir().mkpath(directory_))
        throw FileSystemError("Cannot create the folder " + shown(directory_) + ".");

    const QString path = filePath();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileSystemError(fileProblem("Cannot write the preferences file", path, file.errorString()));
    const std::string text = encodeJsonIndented(values) + "\n";
    // A short write or a failed commit throws before values_ changes; without a commit, QSaveFile
    // leaves the existing file untouched.
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        throw FileSystemError(fileProblem("Cannot write the preferences file", path, file.errorString()));
    values_ = std::move(values);
}

} // namespace varn
