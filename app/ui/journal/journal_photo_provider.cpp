/*
 * Serves journal photos to Qt Quick without the UI thread waiting on a decode.
 * requestImageResponse creates a response and a DecodeJob on the provider's own pool, linked by
 * one shared Delivery. The job parses the id, checks that the path lies below the media folder and
 * is a file, then takes the image from the shared cache or decodes it. It posts the result to the
 * response as a FinishEvent while holding the Delivery's mutex. The provider and each job share
 * the cache and the stopping flag. The id format and the QML sources are built and parsed here as
 * well.
 */
#include "ui/journal/journal_photo_provider.h"

#include "data/files/journal_media_repository.h"
#include "data/files/runtime_paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMutexLocker>
#include <QQuickTextureFactory>
#include <QRunnable>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <utility>

namespace varn {
namespace {

// Joined with the provider's id in journalPhotoSource to form the URL Qt Quick routes to this
// provider.
constexpr char scheme[] = "image://";

// journalPhotoId writes these names and parseJournalPhotoId matches them, so the two stay in step
// through this one function.
QString fitName(PhotoFit fit) { return fit == PhotoFit::cover ? QStringLiteral("cover") : QStringLiteral("inside"); }

// Error messages show paths with the platform's separators.
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Only files below the media folder are shown: a request names any path, and
// the photos are all the provider may read.
bool isInside(const QString& folder, const QString& path)
{
    // A relative path has no fixed place, so it is refused before any comparison.
    if (!QDir::isAbsolutePath(path))
        return false;
    // The trailing "/" on the prefix keeps a sibling such as ".../media2/a.jpg" from matching
    // ".../media". cleanPath resolves "..", so ".../media/../x" is compared as ".../x". The folder
    // itself never matches, only what lies below it.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    return QDir::cleanPath(QDir::fromNativeSeparators(path)).startsWith(prefix);
}

// Between a decoding job and its response. The response may be deleted (a
// cancelled request) while the job runs; it unregisters under the lock, so the
// job reaches it only while it lives.
class JournalPhotoResponse;
struct Delivery {
    QMutex mutex;
    JournalPhotoResponse* response = nullptr;
    // The response's cancel sets this while the job reads it on another thread without the mutex.
    std::atomic_bool cancelled = false;
};

// Carries a job's result to its response, on the response's thread. Qt drops
// the event, deleting it, when the response goes first.
class FinishEvent : public QEvent {
public:
    explicit FinishEvent(DecodedPhoto decoded) : QEvent(type()), photo(std::move(decoded)) {}

    static QEvent::Type type()
    {
        // registerEventType runs once, on the first call; a function-local static is initialised
        // only once even when threads race to it.
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }

    DecodedPhoto photo;
};

class JournalPhotoResponse : public QQuickImageResponse {
public:
    explicit JournalPhotoResponse(std::shared_ptr<Delivery> delivery) : delivery_(std::move(delivery))
    {
        // Registered before requestImageResponse starts the job, so the job never finds the slot
        // empty while the response lives.
        const QMutexLocker lock(&delivery_->mutex);
        delivery_->response = this;
    }
    ~JournalPhotoResponse() override
    {
        // This clears the slot under the mutex the job holds while posting. The job has therefore
        // either posted already, and Qt drops the event with the response, or it sees null.
        const QMutexLocker lock(&delivery_->mutex);
        delivery_->response = nullptr;
    }
    JournalPhotoResponse(const JournalPhotoResponse&) = delete;
    JournalPhotoResponse& operator=(const JournalPhotoResponse&) = delete;

    QQuickTextureFactory* textureFactory() const override
    {
        // A failed decode gives no texture; errorString carries the reason instead.
        return image_.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return error_; }
    // This only raises the flag. A job that is already decoding finishes and still posts if the
    // response remains.
    void cancel() override { delivery_->cancelled = true; }

    bool event(QEvent* event) override
    {
        if (event->type() != FinishEvent::type())
            return QQuickImageResponse::event(event);
        // The photo is moved out of the event; Qt deletes the event after delivery.
        DecodedPhoto& photo = static_cast<FinishEvent*>(event)->photo;
        image_ = std::move(photo.image);
        error_ = std::move(photo.error);
        emit finished();
        return true;
    }

private:
    std::shared_ptr<Delivery> delivery_;
    QImage image_;
    QString error_;
};

// Holds values only: what to decode, the shared cache and the delivery.
class DecodeJob : public QRunnable {
public:
    DecodeJob(QString id, QString mediaFolder, QSize pixels, std::shared_ptr<JournalPhotoCache> cache,
              std::shared_ptr<std::atomic_bool> stopping, std::shared_ptr<Delivery> delivery)
        : id_(std::move(id)), mediaFolder_(std::move(mediaFolder)), pixels_(pixels), cache_(std::move(cache)),
          stopping_(std::move(stopping)), delivery_(std::move(delivery))
    {
    }

    void run() override
    {
        // The flags are checked once before loading, so a cancel during a decode does not shorten
        // it.
        DecodedPhoto photo =
            delivery_->cancelled || *stopping_ ? DecodedPhoto{{}, QStringLiteral("Cancelled")} : load();
        const QMutexLocker lock(&delivery_->mutex);
        if (delivery_->response != nullptr)
            QCoreApplication::postEvent(delivery_->response, new FinishEvent(std::move(photo)));
    }

private:
    DecodedPhoto load() const
    {
        const std::optional<JournalPhotoRequest> request = parseJournalPhotoId(id_);
        if (!request)
            return {{}, QStringLiteral("Not a journal photo request: %1").arg(id_)};
        if (!isInside(mediaFolder_, request->path))
            return {{}, QStringLiteral("Not a journal photo: %1").arg(shown(request->path))};
        const QFileInfo file(request->path);
        if (!file.isFile())
            return {{}, QStringLiteral("No such photo: %1").arg(shown(request->path))};

        // The key is the id, the size (e.g. "200x200", or "-1x-1" with no sourceSize), the
        // modification time in ms and the byte size. Rewriting the file changes the key, so the
        // stale entry is never hit again.
        const QString key = QStringLiteral("%1\n%2x%3\n%4\n%5")
                                .arg(id_)
                                .arg(pixels_.width())
                                .arg(pixels_.height())
                                .arg(file.lastModified().toMSecsSinceEpoch())
                                .arg(file.size());
        if (std::optional<QImage> cached = cache_->find(key))
            return {std::move(*cached), {}};
        // A permille of 120 becomes a fraction of 0.12.
        DecodedPhoto photo = decodeJournalPhoto(request->path, pixels_, request->fit, request->cornerPermille / 1000.0);
        // Failures are not cached, so each request for a broken file tries again.
        if (!photo.image.isNull())
            cache_->insert(key, photo.image);
        return photo;
    }

    QString id_;
    QString mediaFolder_;
    QSize pixels_;
    std::shared_ptr<JournalPhotoCache> cache_;
    std::shared_ptr<std::atomic_bool> stopping_;
    std::shared_ptr<Delivery> delivery_;
};

} // namespace

QString journalPhotoId(const JournalPhotoRequest& request)
{
    // For example, cover, 120 and "/a b.jpg" give "cover/120/%2Fa%20b.jpg". Every "/" of the path
    // is escaped, so only the first two cuts separate fields.
    return fitName(request.fit) + u'/' + QString::number(request.cornerPermille) + u'/'
           + QString::fromLatin1(QUrl::toPercentEncoding(request.path));
}

std::optional<JournalPhotoRequest> parseJournalPhotoId(const QString& id)
{
    const qsizetype firstCut = id.indexOf(u'/');
    const qsizetype secondCut = firstCut < 0 ? -1 : id.indexOf(u'/', firstCut + 1);
    // Fewer than two "/" means the id cannot be split; any later "/" belongs to the path.
    if (secondCut < 0)
        return std::nullopt;
    JournalPhotoRequest request;
    const QString fit = id.left(firstCut);
    // "inside" keeps the struct's default fit; any other word is refused.
    if (fit == fitName(PhotoFit::cover))
        request.fit = PhotoFit::cover;
    else if (fit != fitName(PhotoFit::inside))
        return std::nullopt;
    bool number = false;
    request.cornerPermille = id.mid(firstCut + 1, secondCut - firstCut - 1).toInt(&number);
    // 500 is half the shorter side, the largest radius; thumbnailSource clamps to the same bound.
    if (!number || request.cornerPermille < 0 || request.cornerPermille > 500)
        return std::nullopt;
    // Qt Quick may have decoded some of the escapes already (spaces, letters
    // beyond ASCII) but never a "%": decoding the rest gives the path.
    request.path = QUrl::fromPercentEncoding(id.mid(secondCut + 1).toUtf8());
    // An id with nothing after the second "/" names no file.
    if (request.path.isEmpty())
        return std::nullopt;
    return request;
}

QUrl journalPhotoSource(const JournalPhotoRequest& request)
{
    return QUrl(QLatin1String(scheme) + QLatin1String(JournalPhotoProvider::id) + u'/' + journalPhotoId(request));
}

// Costs are counted in KiB, so the default 64 MiB gives 65536.
JournalPhotoCache::JournalPhotoCache(qsizetype maxBytes) : images_(maxBytes / 1024) {}

std::optional<QImage> JournalPhotoCache::find(const QString& key) const
{
    const QMutexLocker lock(&mutex_);
    if (const QImage* image = images_.object(key))
        return *image;
    return std::nullopt;
}

void JournalPhotoCache::insert(const QString& key, const QImage& image)
{
    // Even a tiny image costs at least 1, for example a 200x200 ARGB32 image: 160000 bytes, cost
    // 156.
    const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    const QMutexLocker lock(&mutex_);
    // With the default bound the limit is 16384 KiB. A 2048x2048 ARGB32 image is exactly 16384 and
    // is kept; anything larger is not.
    if (cost <= images_.maxCost() / 4)
        images_.insert(key, new QImage(image), cost);
}

// With an ideal thread count of 8 the pool gets 4 threads, with 2 it gets 1. A pool of its own
// lets the destructor wait for these jobs alone.
JournalPhotoProvider::JournalPhotoProvider(QString mediaFolder, qsizetype cacheBytes)
    : mediaFolder_(std::move(mediaFolder)), cache_(std::make_shared<JournalPhotoCache>(cacheBytes)),
      stopping_(std::make_shared<std::atomic_bool>(false))
{
    // Leaves a core to the UI thread; a few decoders are enough for a strip of thumbnails.
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
}

JournalPhotoProvider::~JournalPhotoProvider()
{
    *stopping_ = true;
    // stopping is set first, so queued jobs post "Cancelled" without decoding. Decodes already
    // running still complete before this returns.
    pool_.waitForDone();
}

QQuickImageResponse* JournalPhotoProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    // Response and job each hold the Delivery, so it lasts as long as whichever of them ends last.
    auto delivery = std::make_shared<Delivery>();
    auto* response = new JournalPhotoResponse(delivery);
    // The pool deletes the job after run, since QRunnable's autoDelete is on by default.
    // requestedSize is passed as given, invalid when QML sets no sourceSize.
    pool_.start(new DecodeJob(id, mediaFolder_, requestedSize, cache_, stopping_, std::move(delivery)));
    return response;
}

QString JournalPhotoProvider::appMediaFolder()
{
    return QDir(VarnRuntimePaths::appSupportDirectory()).filePath(QLatin1String(JournalMediaRepository::mediaFolder));
}

QUrl JournalPhotoKit::thumbnailSource(const QString& path, double size, double radius)
{
    if (path.isEmpty())
        return {};
    // Size 48 with radius 8 gives 0.1667, stored as 167. A radius of half the size or more gives
    // 500, and size 0 gives square corners.
    const int permille = size > 0 ? static_cast<int>(std::lround(std::clamp(radius / size, 0.0, 0.5) * 1000)) : 0;
    return journalPhotoSource({.path = path, .fit = PhotoFit::cover, .cornerPermille = permille});
}

QUrl JournalPhotoKit::viewSource(const QString& path)
{
    if (path.isEmpty())
        return {};
    // No corner rounding is applied for the full view.
    return journalPhotoSource({.path = path, .fit = PhotoFit::inside, .cornerPermille = 0});
}

} // namespace varn
