#include "backup.h"

#include "clock.h"

namespace varn {

Json BackupAttachment::toJson() const
{
    return Json{
        {"entryDate", textToJson(entryDate)},
        {"relativePath", textToJson(relativePath)},
        {"fileName", textToJson(fileName)},
    };
}

BackupManifest BackupManifest::forSnapshot(const AppData& data, const Instant& exportedAt)
{
    BackupManifest manifest;
    manifest.exportedAt = exportedAt.toUtc();
    for (const JournalEntry& entry : data.entries) {
        const QString entryDate = entry.date.toIso8601();
        for (const JournalAttachment& attachment : entry.attachments)
            manifest.attachments.append(BackupAttachment{
                .entryDate = entryDate,
                .relativePath = attachment.relativePath,
                .fileName = attachment.fileName,
            });
    }
    return manifest;
}

Json BackupManifest::toJson() const
{
    Json list = Json::array();
    for (const BackupAttachment& attachment : attachments)
        list.push_back(attachment.toJson());
    return Json{
        {"format", textToJson(format)},
        {"version", version},
        {"exportedAt", instantToJson(exportedAt)},
        {"attachmentCount", attachmentCount()},
        {"attachments", std::move(list)},
    };
}

QString encodeBackup(const AppData& data) { return encodeBackup(data, Clock::now()); }

QString encodeBackup(const AppData& data, const Instant& exportedAt)
{
    const BackupManifest manifest = BackupManifest::forSnapshot(data, exportedAt);
    const Json backup{{"manifest", manifest.toJson()}, {"data", data.toJson()}};
    return QString::fromStdString(encodeJsonIndented(backup));
}

} // namespace varn
