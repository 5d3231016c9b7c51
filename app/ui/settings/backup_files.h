#pragma once

#include "model/backup.h"
#include "model/instant.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

#include <stdexcept>

// The backup's work with files and the encoder, done on a worker thread:
// each job takes values (the snapshot is an immutable value) and touches no
// object of the interface.
namespace varn {

// A backup file that could not be read or written; the text is the system's reason.
class BackupFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A backup read from a file, with the photos of its manifest that this device lacks.
struct OpenedBackup {
    DecodedBackup backup;
    int missingPhotos = 0;
};

// "varn-backup-YYYY-MM-DD.json" for the given day.
QString defaultBackupFileName(QDate day);

// The data folder's subfolder for the copies of the notebook made before a restore.
inline constexpr const char* safetyCopyFolder = "restore_backups";

// "varn-before-restore-YYYY-MM-DD-HHMMSS.json" for the local time `at`.
QString safetyCopyFileName(const CivilTime& at);

// The manifest's photos whose files are not below `mediaRoot` (an unsafe
// path cannot be there either).
int missingPhotoCount(const BackupManifest& manifest, const QString& mediaRoot);

// Writes the text to `path` whole or not at all: a failed write leaves any
// file already there as it was. Throws BackupFileError.
void writeBackupFile(const QString& path, const QString& text);
// Reads and decodes the file at `path`. Throws BackupFileError or BackupError.
OpenedBackup readBackupFile(const QString& path, const QString& mediaRoot);

// The same, on the global thread pool; the export time is read here.
QCoro::Task<QString> encodeBackupInBackground(AppData data);
QCoro::Task<void> saveBackupInBackground(AppData data, QString path);
QCoro::Task<OpenedBackup> openBackupInBackground(QString path, QString mediaRoot);
// Writes the backup of `data` as a new file in `folder` (made when missing),
// named for `at` and never over an earlier copy; gives its path. Throws
// BackupFileError.
QCoro::Task<QString> saveSafetyCopyInBackground(AppData data, QString folder, CivilTime at);

} // namespace varn
