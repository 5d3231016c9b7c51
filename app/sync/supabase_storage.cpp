/*
 * Uploads and downloads bucket objects. Each request builds the object URL from percent-encoded
 * path parts, takes the current bearer from the Auth client and goes through the shared HTTP
 * sender. Any non-success status becomes StorageError.
 */
#include "sync/supabase_storage.h"

#include "sync/backend_errors.h"
#include "sync/supabase_auth.h"
#include "sync/supabase_http.h"

#include <QStringList>
#include <QUrl>

namespace varn {

namespace {

// "/storage/v1/object/<bucket>/<path>" with every part percent-encoded and
// empty parts (doubled or outer slashes) left out.
QString objectPath(const QString& bucket, const QString& path)
{
    QString out = QStringLiteral("/storage/v1/object/") + QString::fromLatin1(QUrl::toPercentEncoding(bucket));
    // For bucket "docs" and path "/a//b c/" the parts are "a" and "b c", giving
    // /storage/v1/object/docs/a/b%20c; a "%" inside a part is encoded too, so it never forms an
    // escape.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        out += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(part));
    return out;
}

} // namespace

QCoro::Task<void> SupabaseStorage::upload(QString bucket, QString path, QByteArray bytes, StorageUploadOptions options)
{
    http_.requireConfigured();
    // Checked after the bearer await: a storage client destroyed meanwhile ends the request with
    // clientClosedError instead of using its members.
    const Lifetime::Watch alive = lifetime_.watch();
    const QString bearer = co_await auth_.bearerToken();
    if (!alive)
        throw clientClosedError("a storage request");
    HttpRequest request{
        .method = QByteArray("POST"),
        .url = http_.settings().endpoint(objectPath(bucket, path)),
        .headers = {{"Authorization", "Bearer " + bearer.toUtf8()},
                    {"Content-Type", options.contentType.toUtf8()},
                    {"Cache-Control", "max-age=" + options.cacheControl.toUtf8()},
                    {"x-upsert", options.upsert ? "true" : "false"}},
        .body = std::move(bytes),
    };
    const HttpResponse response = co_await http_.send(std::move(request));
    if (!response.succeeded())
        throw StorageError(response.status, response.body);
}

QCoro::Task<QByteArray> SupabaseStorage::download(QString bucket, QString path)
{
    http_.requireConfigured();
    const Lifetime::Watch alive = lifetime_.watch();
    const QString bearer = co_await auth_.bearerToken();
    if (!alive)
        throw clientClosedError("a storage request");
    HttpRequest request{
        .method = QByteArray("GET"),
        .url = http_.settings().endpoint(objectPath(bucket, path)),
        .headers = {{"Authorization", "Bearer " + bearer.toUtf8()}},
    };
    const HttpResponse response = co_await http_.send(std::move(request));
    // The bytes are handed back only for a 2xx answer; any other body goes into StorageError with
    // its status.
    if (!response.succeeded())
        throw StorageError(response.status, response.body);
    co_return response.body;
}

} // namespace varn
