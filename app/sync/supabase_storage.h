#pragma once

#include "sync/lifetime.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace varn {

class SupabaseAuth;
class SupabaseHttp;

struct StorageUploadOptions {
    QString contentType = QStringLiteral("application/octet-stream");
    // Seconds a cache may keep the object.
    QString cacheControl = QStringLiteral("3600");
    // Replace an object already at the path instead of failing.
    bool upsert = false;
};

// Storage (/storage/v1): objects of a bucket, as the signed-in user.
// Non-success answers fail with StorageError.
class SupabaseStorage {
public:
    SupabaseStorage(SupabaseHttp& http, SupabaseAuth& auth) : http_(http), auth_(auth) {}

    // `path` is the object path inside the bucket, its parts joined with "/".
    QCoro::Task<void> upload(QString bucket, QString path, QByteArray bytes, StorageUploadOptions options);
    QCoro::Task<QByteArray> download(QString bucket, QString path);

private:
    SupabaseHttp& http_;
    SupabaseAuth& auth_;
    Lifetime lifetime_;
};

} // namespace varn
