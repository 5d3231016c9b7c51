#pragma once

#include "app_models.h"
#include "instant.h"
#include "json_form.h"

#include <QList>
#include <QString>

// The JSON backup of the whole notebook that the settings page copies to the
// clipboard. Attached files are not included; the manifest lists them by
// their path below the application-support directory.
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

} // namespace varn
