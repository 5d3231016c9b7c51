#pragma once

#include "ui/journal/journal_photo_decoder.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>
#include <optional>

namespace varn {

// One journal photo as a request names it: the absolute path of its file, how
// it fills the size it is drawn at, and its corner radius in thousandths of its
// shorter side (0: square corners).
struct JournalPhotoRequest {
    QString path;
    PhotoFit fit = PhotoFit::inside;
    int cornerPermille = 0;

    friend bool operator==(const JournalPhotoRequest&, const JournalPhotoRequest&) = default;
};

// The provider's id of a request: "cover" or "inside", "/", the corner
// permille, "/", the path percent-encoded as a whole, so that no character of
// a folder name can end or split the URL.
QString journalPhotoId(const JournalPhotoRequest& request);
// The request an id names (as Qt Quick hands it to the provider), or none.
std::optional<JournalPhotoRequest> parseJournalPhotoId(const QString& id);
// "image://journal-photo/" and the id.
QUrl journalPhotoSource(const JournalPhotoRequest& request);

// Decoded photos by key, bounded by their size in memory; safe to use from any
// thread. An image larger than a quarter of the bound is not kept, so one large
// view cannot push out every thumbnail.
class JournalPhotoCache {
public:
    explicit JournalPhotoCache(qsizetype maxBytes);

    std::optional<QImage> find(const QString& key) const;
    void insert(const QString& key, const QImage& image);

private:
    mutable QMutex mutex_;
    QCache<QString, QImage> images_; // cost in KiB
};

// Journal photos for QML, decoded on a thread pool at the size they are drawn:
// "image://journal-photo/<id>" (see journalPhotoId) with the Image's
// sourceSize. A file that is not inside the media folder, does not exist or
// cannot be decoded is an error, which QML shows as the missing tile. Decoded
// images are kept by request, size, file modification time and file size, so a
// changed file is decoded again.
class JournalPhotoProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char* id = "journal-photo";
    static constexpr qsizetype defaultCacheBytes = qsizetype(64) * 1024 * 1024;

    explicit JournalPhotoProvider(QString mediaFolder, qsizetype cacheBytes = defaultCacheBytes);
    ~JournalPhotoProvider() override;
    JournalPhotoProvider(const JournalPhotoProvider&) = delete;
    JournalPhotoProvider& operator=(const JournalPhotoProvider&) = delete;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // The folder of the journal photos in the application-support directory.
    static QString appMediaFolder();

    // The threads that decode; tests hold them to show the interface does not wait.
    QThreadPool& pool() { return pool_; }

private:
    QString mediaFolder_;
    std::shared_ptr<JournalPhotoCache> cache_;
    // Set when the provider goes: queued jobs then finish without decoding.
    std::shared_ptr<std::atomic_bool> stopping_;
    QThreadPool pool_;
};

// The sources QML gives its Images for journal photos.
class JournalPhotoKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The photo cut to cover a square tile of `size` with corners of `radius`
    // (both logical pixels); empty when there is no path.
    Q_INVOKABLE static QUrl thumbnailSource(const QString& path, double size, double radius);
    // The whole photo, fitted inside the size it is drawn at; empty when there is no path.
    Q_INVOKABLE static QUrl viewSource(const QString& path);
};

} // namespace varn
