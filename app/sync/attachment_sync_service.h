#pragma once

#include "data/files/journal_media_repository.h"
#include "model/app_models.h"
#include "sync/lifetime.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

namespace varn {

class SupabaseClient;

struct AttachmentSyncResult {
    int uploaded = 0;
    int downloaded = 0;
    int failed = 0;

    friend bool operator==(const AttachmentSyncResult&, const AttachmentSyncResult&) = default;
};

// Mirrors the files of journal attachments through the backend's storage
// bucket: a photo that is on this device is sent once (again only when its
// content changes), one that is not is fetched into the place its record
// names. Nothing is ever deleted, here or there.
//
// What was sent is remembered in AttachmentUploadMemory's file in the
// application-support directory. Files are read, hashed and written on the
// thread pool, one after another; a download only appears under its name once
// all of it is on disk.
class AttachmentSyncService {
public:
    static constexpr const char* bucket = "varn-attachments";

    AttachmentSyncService(SupabaseClient& client, QString appSupportDirectory);

    // "<user>/<id>/<last part of fileName>", each part with every character
    // outside A-Z, a-z, 0-9, ".", "_" and "-" made "_" (an empty part stays empty).
    static QString objectPath(const QString& userId, const JournalAttachment& attachment);

    // One pass over every journal attachment of `data`. Signed out it does
    // nothing. A file that fails (unsafe path, network, missing object, disk)
    // counts as failed and the pass goes on; the run itself never fails. When
    // the service or its client is destroyed meanwhile, the attachments not
    // yet handled count as failed.
    QCoro::Task<AttachmentSyncResult> reconcile(AppData data);

private:
    QPointer<SupabaseClient> client_;
    JournalMediaRepository media_;
    Lifetime lifetime_;
};

} // namespace varn
