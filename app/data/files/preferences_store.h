#pragma once

#include "model/json_form.h"

#include <QString>

#include <optional>
#include <string>

namespace varn {

// The key-value preferences of the application: one JSON object in the file
// `preferences.json` of the application-support directory. Keys keep the order
// in which they were first set. Every change rewrites the whole file
// atomically, so a crash leaves either the old or the new file.
//
// The file holds a handful of keys and is read once at start-up, so its I/O
// runs synchronously on the calling thread.
class PreferencesStore {
public:
    static constexpr const char* fileName = "preferences.json";

    // Loads `directory`/preferences.json; a missing file (or folder) gives an
    // empty store. A file that is not a JSON object is a FormatError and a file
    // that cannot be read a FileSystemError: either way there is no store, so
    // nothing can overwrite what the user has there.
    static PreferencesStore open(const QString& directory);

    QString filePath() const;

    // The value of `key` when it is held as that type, else none.
    std::optional<QString> string(const std::string& key) const;
    std::optional<bool> boolean(const std::string& key) const;

    // Each change writes the whole file (creating its folder when needed); when
    // the write fails it throws FileSystemError and neither the file nor the
    // store changes.
    void setString(const std::string& key, const QString& value);
    void setBoolean(const std::string& key, bool value);
    void remove(const std::string& key);

private:
    PreferencesStore(QString directory, Json values);

    void save(Json values);

    QString directory_;
    Json values_;
};

} // namespace varn
