#pragma once

#include "model/app_models.h"
#include "model/instant.h"
#include "model/json_form.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The JSON backup of the whole notebook that the settings page copies to the
// clipboard or saves to a file, and reads back to restore. Attached files are
// not included; the manifest lists them by their path below the
// application-support directory.
namespace varn {

// One attached file of the notebook, named by its entry's day.
struct BackupAttachment {
    QString entryDate; // the entry's date as written in the entry's own JSON
    QString relativePath;
    QString fileName;

    Json toJson() const;
    friend bool operator==(const BackupAttachment&, const BackupAttachment&) = default;
};

struct BackupManifest {
    static inline const QString backupFormat = QStringLiteral("kelp-app-backup");
    static constexpr int backupVersion = 1;

    QString format = backupFormat;
    int version = backupVersion;
    Instant exportedAt; // held in UTC, so it is written with Z
    QList<BackupAttachment> attachments;

    // The manifest of a snapshot: every attachment, entry by entry in the snapshot's
    // order. The export time is kept in UTC whatever zone it is given in.
    static BackupManifest forSnapshot(const AppData& data, const Instant& exportedAt);

    int attachmentCount() const { return int(attachments.size()); }
    Json toJson() const;
    friend bool operator==(const BackupManifest&, const BackupManifest&) = default;
};

// {manifest, data} indented by two spaces, exported now (Clock::now, in UTC).
QString encodeBackup(const AppData& data);
// The same with the export time given, for work on another thread (the
// clock is read on the caller's).
QString encodeBackup(const AppData& data, const Instant& exportedAt);

// What a backup file holds, read back.
struct DecodedBackup {
    BackupManifest manifest;
    AppData data;
};

// Why a text is not a backup that can be restored.
enum class BackupProblem {
    empty,        // nothing but white space
    notText,      // binary: a NUL byte or bytes that are not UTF-8
    tooLarge,     // beyond maximumBackupBytes
    notJson,      // text, but not JSON
    truncated,    // JSON that ends before it is complete
    notBackup,    // JSON without the backup's manifest and format
    newerVersion, // a later version of the format than this one reads
    badVersion,   // a version that was never written
    damaged,      // the right form, with a value of the wrong type or a record that fails to read
};

class BackupError : public std::runtime_error {
public:
    BackupError(BackupProblem problem, const std::string& detail) : std::runtime_error(detail), problem_(problem) {}
    BackupProblem problem() const { return problem_; }

private:
    BackupProblem problem_;
};

// Far beyond any notebook's backup (20,000 records take a few megabytes);
// a larger file is refused before it is read into memory.
inline constexpr std::int64_t maximumBackupBytes = std::int64_t(256) * 1024 * 1024;

// Reads exactly what encodeBackup writes: the manifest of the supported
// version, consistent with its attachment list, and a snapshot whose records
// all read. Anything else is a BackupError naming the problem.
DecodedBackup decodeBackup(std::string_view text);

} // namespace varn
