// Journal photos on screen: the decode plan, the decoder (size, EXIF
// orientation, photos too large to decode whole), the image provider with its
// cache, the zoom of the large view, and the thumbnail and the large view as
// scenes of their own.
#include "scene_driver.h"
#include "ui/journal/journal_photo_decoder.h"
#include "ui/journal/journal_photo_provider.h"
#include "ui/journal/journal_photo_viewport.h"
#include "ui/scene.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextureFactory>
#include <QQuickView>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

using namespace varn;

namespace {

constexpr int timeoutMs = 10000;

// Creates the parent folders and writes at quality 95. The ASSERTs return only from this helper,
// not from the calling test.
void writeImage(const QString& path, const QImage& image, const char* format = "jpg")
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QImageWriter writer(path, format);
    writer.setQuality(95);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

// Checks that the whole byte count was written, not only that the file opened.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// `left` on the left half and `right` on the right half.
QImage halves(QSize size, QColor left, QColor right)
{
    // The right half takes whatever width remains, so odd widths are fully painted: width 5 gives
    // 2 on the left and 3 on the right.
    QImage image(size, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width() / 2, size.height()), left);
    painter.fillRect(QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()), right);
    return image;
}

QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

// Near enough for JPEG: the colour's strongest channel is the strongest.
bool looksRed(QRgb pixel) { return qRed(pixel) > 160 && qBlue(pixel) < 100; }
bool looksBlue(QRgb pixel) { return qBlue(pixel) > 160 && qRed(pixel) < 100; }

// A JPEG with an EXIF block holding only the orientation tag, as cameras write
// it: an APP1 segment with "Exif", two zero bytes and a big-endian TIFF
// structure whose first directory has one entry, tag 0x0112 (a SHORT).
QByteArray withExifOrientation(const QByteArray& jpeg, quint16 orientation)
{
    QByteArray tiff("MM\x00\x2A\x00\x00\x00\x08", 8);          // byte order, 42, first directory at 8
    tiff += QByteArray("\x00\x01", 2);                         // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // Orientation, SHORT, one value
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xFF);
    tiff += QByteArray("\x00\x00", 2);         // the value's unused half
    tiff += QByteArray("\x00\x00\x00\x00", 4); // no further directory
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    // A JPEG segment length counts its own two length bytes, hence the +2; it is written high byte
    // first.
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += payload;

    // After the start marker and the JFIF segment, where cameras put it.
    qsizetype at = 2;
    // If an APP0 segment follows the start marker, the new segment goes after it: APP0's length at
    // bytes 4 and 5 counts itself, so the segment ends at 4 plus that length. Otherwise it goes
    // straight after the start marker at offset 2.
    if (jpeg.mid(2, 2) == QByteArray("\xFF\xE0", 2))
        at = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    return jpeg.left(at) + segment + jpeg.mid(at);
}

// Encodes into memory at quality 95, so the EXIF segment can be spliced in before anything is
// written to disk.
QByteArray jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpg", 95);
    return bytes;
}

// ---------------------------------------------------------------------------
// The decode plan

struct PlanCase {
    const char* name;
    // PrintTo lets GoogleTest print a case by its name in failure messages instead of its bytes.
    friend void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }
    QSize stored;
    QSize wanted;
    PhotoFit fit;
    PhotoDecodePlan expected;
};

class PhotoDecodePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PhotoDecodePlanTest, DecodesNoMoreThanIsDrawn)
{
    const PlanCase& c = GetParam();
    // scaledSize is what to decode at and clipRect what to cut from that; an empty expected value
    // means neither is needed.
    const PhotoDecodePlan plan = photoDecodePlan(c.stored, c.wanted, c.fit);
    EXPECT_EQ(plan.scaledSize, c.expected.scaledSize);
    EXPECT_EQ(plan.clipRect, c.expected.clipRect);
}

// Traces: CoverLandscape scales 400×200 until the shorter side is 100, giving 200×100, and cuts
// 100 wide from x = (200 - 100) / 2 = 50. CoverWide needs the width, giving 100×100 cut at y =
// (100 - 50) / 2 = 25. CoverSmall keeps 50×80 unscaled and cuts a 50 square at y = (80 - 50) / 2 =
// 15. A wanted height of 0 leaves only the width to bound, and no wanted size means no plan.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoDecodePlanTest,
    ::testing::Values(
        // Cover: scaled until the shorter side fits, the middle kept.
        PlanCase{"CoverLandscape", {400, 200}, {100, 100}, PhotoFit::cover, {{200, 100}, {50, 0, 100, 100}}},
        PlanCase{"CoverPortrait", {200, 400}, {100, 100}, PhotoFit::cover, {{100, 200}, {0, 50, 100, 100}}},
        PlanCase{"CoverWide", {400, 400}, {100, 50}, PhotoFit::cover, {{100, 100}, {0, 25, 100, 50}}},
        // Too small to cover: not enlarged, only cut to the square.
        PlanCase{"CoverSmall", {50, 80}, {100, 100}, PhotoFit::cover, {{}, {0, 15, 50, 50}}},
        PlanCase{"CoverSmallSquare", {60, 60}, {100, 100}, PhotoFit::cover, {}},
        // Inside: the whole picture within the box.
        PlanCase{"InsideLandscape", {400, 200}, {100, 100}, PhotoFit::inside, {{100, 50}, {}}},
        PlanCase{"InsidePortrait", {200, 400}, {100, 100}, PhotoFit::inside, {{50, 100}, {}}},
        PlanCase{"InsideSmall", {50, 20}, {100, 100}, PhotoFit::inside, {}},
        PlanCase{"InsideOnlyWidthBounds", {400, 200}, {100, 0}, PhotoFit::inside, {{100, 50}, {}}},
        PlanCase{"CoverWithoutHeightFitsTheWidth", {400, 200}, {100, 0}, PhotoFit::cover, {{100, 50}, {}}},
        PlanCase{"NoSizeWanted", {400, 200}, {}, PhotoFit::cover, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The decoder

// 8000 × 6000 pixels: red bands of 1000 at the left and right, blue between, so
// a square cut from the middle is all blue.
class LargePhotoTest : public ::testing::Test {
protected:
    // Encodes the large photo once for the suite rather than once per test.
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        QImage image(8000, 6000, QImage::Format_RGB888);
        image.fill(Qt::blue);
        QPainter painter(&image);
        painter.fillRect(0, 0, 1000, 6000, Qt::red);
        painter.fillRect(7000, 0, 1000, 6000, Qt::red);
        painter.end();
        writeImage(folder->filePath("large.jpg"), image);
    }
    // Resetting the static QTemporaryDir removes the folder and its photo after the last test of
    // the suite.
    static void TearDownTestSuite() { folder.reset(); }

    static std::unique_ptr<QTemporaryDir> folder;
};
std::unique_ptr<QTemporaryDir> LargePhotoTest::folder;

// Lowers Qt's limit on the memory of one decoded image for a test.
class AllocationLimit {
public:
    // Stores the current limit and sets the new one in megabytes; the destructor restores it, and
    // copying is deleted so the restore happens once.
    explicit AllocationLimit(int megabytes) : previous_(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(previous_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int previous_;
};

TEST_F(LargePhotoTest, AThumbnailIsTheMiddleAtTheDrawnSizeEvenWhereTheWholePhotoIsRefused)
{
    const QString path = folder->filePath("large.jpg");
    // 192 MB decoded whole; a limit of 64 MB stands for a photo beyond Qt's usual 256 MB.
    const AllocationLimit limit(64);
    // The plain reader refusing the whole image proves that the lowered limit is in force before
    // the decoder is tried.
    ASSERT_TRUE(QImageReader(path).read().isNull()) << "the whole photo must be beyond the limit";

    // Trace: covering 184×184 scales 8000×6000 to about 245×184, so each red band is about 31
    // pixels wide. The 184-wide cut from the middle starts about 30 in, so even its edge columns
    // are blue.
    const DecodedPhoto thumbnail = decodeJournalPhoto(path, QSize(184, 184), PhotoFit::cover);

    ASSERT_FALSE(thumbnail.image.isNull()) << thumbnail.error.toStdString();
    EXPECT_EQ(thumbnail.image.size(), QSize(184, 184));
    for (const QPoint at : {QPoint(1, 92), QPoint(182, 92), QPoint(92, 1), QPoint(92, 92)})
        EXPECT_TRUE(looksBlue(thumbnail.image.pixel(at))) << at.x() << "," << at.y();

    const DecodedPhoto view = decodeJournalPhoto(path, QSize(1440, 1040), PhotoFit::inside);
    ASSERT_FALSE(view.image.isNull()) << view.error.toStdString();
    // Inside 1440×1040 the height binds: 8000 × 1040 / 6000 ≈ 1386.7, rounded to 1387. The full
    // width is kept, so the left red band shows at x = 10.
    EXPECT_EQ(view.image.size(), QSize(1387, 1040));
    EXPECT_TRUE(looksRed(view.image.pixel(10, 520)));
}

class ExifPhotoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Stored 64 × 32, red left and blue right; orientation 6 turns it a
        // quarter clockwise for display: 32 × 64, red above blue.
        writeBytes(path, withExifOrientation(jpegBytes(halves({64, 32}, Qt::red, Qt::blue)), 6));
    }

    QTemporaryDir folder;
    // `folder` is declared before `path`, so it already exists when path is built from it.
    QString path = folder.filePath("turned.jpg");
};

TEST_F(ExifPhotoTest, ThePhotoIsShownUprightAtTheDrawnSize)
{
    QImageReader plain(path);
    plain.setAutoTransform(false);
    // Reading with auto-transform off shows the stored pixels are landscape, so an upright result
    // must come from the decoder applying the orientation.
    ASSERT_EQ(plain.read().size(), QSize(64, 32)) << "stored sideways";

    struct Case {
        QSize pixels;
        PhotoFit fit;
        QSize expected;
    };
    // Upright, the photo is 32×64. A 16×32 box fits it exactly; a 100×100 box does not enlarge it;
    // covering 16×16 scales it to 16×32 and cuts the middle, where red still sits above blue.
    for (const Case& c : {Case{{16, 32}, PhotoFit::inside, {16, 32}}, Case{{100, 100}, PhotoFit::inside, {32, 64}},
                          Case{{16, 16}, PhotoFit::cover, {16, 16}}}) {
        const DecodedPhoto photo = decodeJournalPhoto(path, c.pixels, c.fit);
        ASSERT_FALSE(photo.image.isNull()) << photo.error.toStdString();
        ASSERT_EQ(photo.image.size(), c.expected);
        const int w = photo.image.width();
        const int h = photo.image.height();
        // Samples an eighth of the height in from the top and bottom, away from the seam where
        // JPEG blends red into blue.
        EXPECT_TRUE(looksRed(photo.image.pixel(w / 2, h / 8))) << c.pixels.width() << "x" << c.pixels.height();
        EXPECT_TRUE(looksBlue(photo.image.pixel(w / 2, h - 1 - h / 8))) << c.pixels.width() << "x" << c.pixels.height();
    }
}

TEST(JournalPhotoDecoder, RoundCornersAreTransparent)
{
    QTemporaryDir folder;
    writeImage(folder.filePath("a.png"), filled({100, 100}, Qt::red), "png");

    // A PNG source keeps the red exact, so the alpha checks are not disturbed by compression
    // noise.
    const DecodedPhoto photo = decodeJournalPhoto(folder.filePath("a.png"), {50, 50}, PhotoFit::cover, 0.2);

    ASSERT_EQ(photo.image.size(), QSize(50, 50));
    // Corner pixels are fully transparent, while the centre and a point near the middle of the top
    // edge stay opaque.
    EXPECT_EQ(qAlpha(photo.image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(photo.image.pixel(49, 49)), 0);
    EXPECT_EQ(qAlpha(photo.image.pixel(25, 25)), 255);
    EXPECT_EQ(qAlpha(photo.image.pixel(25, 2)), 255);
}

// ---------------------------------------------------------------------------
// The provider

TEST(JournalPhotoId, CarriesAnyPathThroughTheUrlAsQtQuickReadsIt)
{
    // The paths hold spaces, '#', '?', an escaped '%', non-ASCII letters and a drive letter; each
    // must survive the URL both with cover and with inside.
    for (const QString& path :
         {QStringLiteral("/home/a/.local/share/Varn/journal-media/2026-03-01/1_a.jpg"),
          QStringLiteral("/tmp/with space/#hash?query/100%25/x.jpg"), QString::fromUtf8("/home/zoë/☀/a.jpg"),
          QStringLiteral("C:/Users/A/AppData/Varn/a.jpg")}) {
        for (const JournalPhotoRequest& request :
             {JournalPhotoRequest{path, PhotoFit::cover, 109}, JournalPhotoRequest{path, PhotoFit::inside, 0}}) {
            const QUrl source = journalPhotoSource(request);
            EXPECT_EQ(source.scheme(), "image");
            EXPECT_EQ(source.host(), "journal-photo");
            // Strips the scheme and host and the leading slash, leaving the id as the provider
            // receives it.
            const QString id = source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
            EXPECT_EQ(parseJournalPhotoId(id), request) << path.toStdString();
        }
    }
    // Each malformed id parses to nullopt: empty, missing fields, an unknown fit, a non-numeric
    // field, a value the parser refuses, or an empty path.
    for (const char* id : {"", "cover", "cover/10", "zoom/0/a", "cover/x/a", "cover/900/a", "cover/10/"})
        EXPECT_EQ(parseJournalPhotoId(QString::fromLatin1(id)), std::nullopt) << id;
}

struct Response {
    QImage image;
    QString error;
};

class JournalPhotoProviderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    QString media(const QString& relative) const { return temp.filePath("journal-media/" + relative); }

    Response request(const QString& path, QSize size = {40, 40}, PhotoFit fit = PhotoFit::cover)
    {
        // The response and its texture factory are owned by unique_ptrs. The image is taken only
        // when a factory is returned; a failed response leaves it null with errorString set.
        std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(journalPhotoId({path, fit, 0}), size));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        EXPECT_TRUE(finished.wait(timeoutMs));
        Response out{{}, response->errorString()};
        if (std::unique_ptr<QQuickTextureFactory> factory{response->textureFactory()})
            out.image = factory->image();
        return out;
    }

    QTemporaryDir temp;
    // The provider is given the media folder, and the cases below expect paths outside it to be
    // refused.
    JournalPhotoProvider provider{temp.filePath("journal-media")};
};

TEST_F(JournalPhotoProviderTest, DecodesAPhotoOnceAndAgainWhenItsFileChanges)
{
    const QString path = media("2026-03-01/1_a.jpg");
    writeImage(path, filled({80, 40}, Qt::red));

    const Response first = request(path);
    ASSERT_EQ(first.error, QString());
    EXPECT_EQ(first.image.size(), QSize(40, 40));
    EXPECT_TRUE(looksRed(first.image.pixel(20, 20)));

    const Response again = request(path);
    // Equal cacheKeys mean the very same QImage data came back, not a second decode of equal
    // pixels.
    EXPECT_EQ(again.image.cacheKey(), first.image.cacheKey()) << "served from the cache";
    EXPECT_NE(request(path, {20, 20}).image.cacheKey(), first.image.cacheKey()) << "another size is another image";

    writeImage(path, filled({80, 40}, Qt::blue));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Moves the modification time ten seconds on, so the rewritten file's time stamp differs from
    // the cached one even where file times are coarse.
    ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(10), QFileDevice::FileModificationTime));
    file.close();

    const Response changed = request(path);
    ASSERT_EQ(changed.error, QString());
    EXPECT_NE(changed.image.cacheKey(), first.image.cacheKey());
    EXPECT_TRUE(looksBlue(changed.image.pixel(20, 20)));
}

struct UnshownPhoto {
    const char* name;
    friend void PrintTo(const UnshownPhoto& c, std::ostream* out) { *out << c.name; }
    // Runs inside the test with the temporary folder, so files are created per case.
    std::function<QString(const QString& temp)> prepare; // gives the path asked for
    const char* error;                                   // contained in the error text
};

class UnshownPhotoTest : public JournalPhotoProviderTest, public ::testing::WithParamInterface<UnshownPhoto> {};

TEST_P(UnshownPhotoTest, IsAnError)
{
    const Response response = request(GetParam().prepare(temp.path()));
    EXPECT_TRUE(response.image.isNull());
    EXPECT_TRUE(response.error.contains(QLatin1String(GetParam().error))) << response.error.toStdString();
}

// Failure causes: a missing file, bytes that are not an image, a directory, a file outside the
// media folder, a path that climbs out with "..", the media folder itself, and a relative path.
INSTANTIATE_TEST_SUITE_P(
    Causes, UnshownPhotoTest,
    ::testing::Values(UnshownPhoto{"Missing", [](const QString& temp) { return temp + "/journal-media/gone.jpg"; },
                                   "No such photo"},
                      UnshownPhoto{"NotAnImage",
                                   [](const QString& temp) {
                                       writeBytes(temp + "/journal-media/a.jpg", "not a photo at all");
                                       return temp + "/journal-media/a.jpg";
                                   },
                                   "Cannot decode"},
                      UnshownPhoto{"AFolder",
                                   [](const QString& temp) {
                                       QDir().mkpath(temp + "/journal-media/2026-03-01");
                                       return temp + "/journal-media/2026-03-01";
                                   },
                                   "No such photo"},
                      UnshownPhoto{"OutsideTheMediaFolder",
                                   [](const QString& temp) {
                                       writeImage(temp + "/outside.jpg", filled({8, 8}, Qt::red));
                                       return temp + "/outside.jpg";
                                   },
                                   "Not a journal photo"},
                      UnshownPhoto{"ClimbingOut",
                                   [](const QString& temp) {
                                       writeImage(temp + "/outside.jpg", filled({8, 8}, Qt::red));
                                       return temp + "/journal-media/../outside.jpg";
                                   },
                                   "Not a journal photo"},
                      UnshownPhoto{"TheMediaFolderItself", [](const QString& temp) { return temp + "/journal-media"; },
                                   "Not a journal photo"},
                      UnshownPhoto{"Relative", [](const QString&) { return QStringLiteral("journal-media/a.jpg"); },
                                   "Not a journal photo"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Zoom and pan of the large view

class JournalPhotoViewportTest : public ::testing::Test {
protected:
    // At zoom 1 the photo fills the 400×300 frame, so photoPointAt divides by those sizes.
    void SetUp() override { viewport.setFrameSize({400, 300}); }

    // Where the photo point under `frame` lies, in the photo's own units (0…1).
    QPointF photoPointAt(QPointF frame) const
    {
        // Inverts frame = offset + zoom × photo point.
        const QPointF onPhoto = (frame - viewport.offset()) / viewport.zoom();
        return {onPhoto.x() / 400, onPhoto.y() / 300};
    }

    JournalPhotoViewport viewport;
};

TEST_F(JournalPhotoViewportTest, ZoomKeepsThePointUnderTheAnchorWithinTheBounds)
{
    const QPointF anchor(100, 200);
    const QPointF before = photoPointAt(anchor);
    // Zooming about the anchor moves the offset so the photo point under (100, 200) stays there.
    viewport.zoomAt(2, anchor);
    EXPECT_DOUBLE_EQ(viewport.zoom(), 2);
    EXPECT_NEAR(photoPointAt(anchor).x(), before.x(), 1e-9);
    EXPECT_NEAR(photoPointAt(anchor).y(), before.y(), 1e-9);

    // Requests beyond the bounds are clamped to maximumZoom and minimumZoom rather than refused.
    viewport.zoomAt(100, anchor);
    EXPECT_DOUBLE_EQ(viewport.zoom(), JournalPhotoViewport::maximumZoom);
    viewport.zoomAt(0.001, anchor);
    EXPECT_DOUBLE_EQ(viewport.zoom(), JournalPhotoViewport::minimumZoom);
    EXPECT_EQ(viewport.offset(), QPointF(0, 0)) << "at zoom 1 the photo fills the frame";
}

TEST_F(JournalPhotoViewportTest, APanNeverShowsBeyondThePhotosEdges)
{
    viewport.panBy({50, 50});
    EXPECT_EQ(viewport.offset(), QPointF(0, 0)) << "nothing to pan at zoom 1";

    // Trace: zoom 2 about the origin makes the photo 800×600 in a 400×300 frame, so the offset may
    // run from -400 to 0 across and -300 to 0 down; -1000 clamps to the far corner and +5000 back
    // to 0.
    viewport.zoomAt(2, {0, 0});
    viewport.panBy({-150, -100});
    EXPECT_EQ(viewport.offset(), QPointF(-150, -100));
    viewport.panBy({-1000, -1000});
    EXPECT_EQ(viewport.offset(), QPointF(-400, -300)) << "the far corner at the frame's";
    viewport.panBy({5000, 5000});
    EXPECT_EQ(viewport.offset(), QPointF(0, 0));
}

TEST_F(JournalPhotoViewportTest, GesturesReportTotalsSinceTheyBegan)
{
    viewport.beginGesture();
    // pinchTo takes the total scale since beginGesture: 1.5 then 2 ends at 2, not 3.
    viewport.pinchTo(1.5, {200, 150});
    viewport.pinchTo(2, {200, 150});
    EXPECT_DOUBLE_EQ(viewport.zoom(), 2);

    viewport.beginGesture();
    viewport.dragTo({-30, -20});
    viewport.dragTo({-50, -40});
    // The pinch about the centre left the offset at (200 - 400, 150 - 300) = (-200, -150); dragTo
    // also takes totals, so only the last drag of (-50, -40) counts.
    EXPECT_EQ(viewport.offset(), QPointF(-200 - 50, -150 - 40));
}

TEST_F(JournalPhotoViewportTest, KeysWheelAndANewFrame)
{
    // Plus and Equal zoom in one step, Minus zooms out one, 0 resets to 1; other keys return false
    // and leave the view unchanged.
    EXPECT_TRUE(viewport.pressKey(Qt::Key_Plus));
    EXPECT_DOUBLE_EQ(viewport.zoom(), JournalPhotoViewport::zoomStep);
    EXPECT_TRUE(viewport.pressKey(Qt::Key_Equal));
    EXPECT_TRUE(viewport.pressKey(Qt::Key_Minus));
    EXPECT_DOUBLE_EQ(viewport.zoom(), JournalPhotoViewport::zoomStep);
    EXPECT_TRUE(viewport.pressKey(Qt::Key_0));
    EXPECT_DOUBLE_EQ(viewport.zoom(), 1);
    EXPECT_FALSE(viewport.pressKey(Qt::Key_A));

    // A wheel delta of 240 is two notches of 120, so two zoom steps.
    viewport.wheel({0, 240}, {200, 150});
    EXPECT_DOUBLE_EQ(viewport.zoom(), JournalPhotoViewport::zoomStep * JournalPhotoViewport::zoomStep);
    const QPointF centred = viewport.offset();
    EXPECT_TRUE(viewport.pressKey(Qt::Key_Right));
    EXPECT_EQ(viewport.offset(), centred - QPointF(JournalPhotoViewport::panStep, 0)) << "shows more of the right";

    // A new frame size resets zoom to 1 and the offset to 0.
    viewport.setFrameSize({300, 300});
    EXPECT_DOUBLE_EQ(viewport.zoom(), 1);
    EXPECT_EQ(viewport.offset(), QPointF(0, 0));
}

TEST_F(JournalPhotoViewportTest, AZoomedViewAsksForASharperCopyWithinItsBound)
{
    EXPECT_DOUBLE_EQ(viewport.detailScale(), 1);
    viewport.zoomAt(1.3, {});
    EXPECT_DOUBLE_EQ(viewport.detailScale(), 2);
    viewport.zoomAt(2, {});
    EXPECT_DOUBLE_EQ(viewport.detailScale(), 4);

    viewport.setFrameSize({720, 520});
    viewport.setDevicePixelRatio(2);
    viewport.zoomAt(4, {});
    // The sharper copy is capped so the frame width × device pixel ratio × detailScale stays
    // within maximumDetailPixels, yet is still above 2.
    EXPECT_LE(720 * 2 * viewport.detailScale(), JournalPhotoViewport::maximumDetailPixels);
    EXPECT_GT(viewport.detailScale(), 2);
}

TEST(JournalPhotoViewport, FitsInsideWithoutEnlarging)
{
    // Trace: 1600×800 into 720×520 scales by 720 / 1600 = 0.45, giving 720×360; 600×1200 scales by
    // 520 / 1200, giving 260×520; 300×200 already fits and keeps its size.
    EXPECT_EQ(JournalPhotoViewport::fitInside({1600, 800}, {720, 520}), QSizeF(720, 360));
    EXPECT_EQ(JournalPhotoViewport::fitInside({600, 1200}, {720, 520}), QSizeF(260, 520));
    EXPECT_EQ(JournalPhotoViewport::fitInside({300, 200}, {720, 520}), QSizeF(300, 200));
}

// ---------------------------------------------------------------------------
// The thumbnail and the large view as scenes

// A folder below the media folder of the application-support directory, where
// the engine's provider shows photos from.
class MediaFolder {
public:
    MediaFolder()
    {
        // The media folder is created first, because QTemporaryDir needs its parent to exist; the
        // XXXXXX becomes a unique suffix, and the folder is removed with this object.
        QDir().mkpath(JournalPhotoProvider::appMediaFolder());
        folder_ = std::make_unique<QTemporaryDir>(JournalPhotoProvider::appMediaFolder() + "/scene-XXXXXX");
    }
    QString filePath(const QString& name) const { return folder_->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

struct ThumbnailCase {
    const char* name;
    friend void PrintTo(const ThumbnailCase& c, std::ostream* out) { *out << c.name; }
    enum Kind { photo, missingFile, noPath } kind;
};

class JournalThumbnailSceneTest : public ::testing::TestWithParam<ThumbnailCase> {
protected:
    void show()
    {
        // noPath leaves the path empty; missingFile names a file that is never written.
        QString path;
        if (GetParam().kind == ThumbnailCase::photo) {
            path = media.filePath("2026-03-01/1_a.jpg");
            writeImage(path, halves({300, 200}, Qt::red, Qt::blue));
        } else if (GetParam().kind == ThumbnailCase::missingFile) {
            path = media.filePath("2026-03-01/gone.jpg");
        }
        // The engine is prepared and the properties set before setSource, so the component has
        // both when it is created.
        ui::prepareEngine(*view.engine());
        view.setInitialProperties({{"path", path}, {"fileName", "Beach day.jpg"}});
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Varn/Ui/qml/journal/JournalThumbnail.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        view.resize(92, 92);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    QQuickItem* item(const QString& name) const { return test::scene::find(view.contentItem(), name); }

    // The shown text "Missing", if any.
    bool showsMissing() const
    {
        QQuickItem* tile = item("journal-missing-tile");
        if (tile == nullptr || !tile->isVisible())
            return false;
        // Looks only among the children of the tile's first child, so it depends on how the tile
        // is laid out.
        const QList<QQuickItem*> children = tile->childItems().value(0)->childItems();
        return std::any_of(children.begin(), children.end(), [](QQuickItem* child) {
            return child->property("text").toString() == "Missing" && child->isVisible();
        });
    }

    MediaFolder media;
    QQuickView view;
};

TEST_P(JournalThumbnailSceneTest, ShowsThePhotoOrMissingAndOpensOnlyAShownPhoto)
{
    show();
    QObject* root = view.rootObject();
    QSignalSpy opened(root, SIGNAL(opened()));
    QSignalSpy removeRequested(root, SIGNAL(removeRequested()));
    const bool photo = GetParam().kind == ThumbnailCase::photo;

    if (photo) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return root->property("ready").toBool(); }, timeoutMs));
        QQuickItem* image = item("journal-thumbnail-image");
        // The source size equals the 92×92 view, so the photo is requested at its drawn size.
        EXPECT_EQ(image->property("sourceSize").toSize(), QSize(92, 92));
        EXPECT_FALSE(showsMissing());
        EXPECT_EQ(test::scene::accessibleName(view.rootObject()), "Photo Beach day.jpg");
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return showsMissing(); }, timeoutMs));
        EXPECT_EQ(test::scene::accessibleName(view.rootObject()), "Missing photo Beach day.jpg");
    }

    // The point (46, 60) is on the tile away from the remove button, and it opens only a photo
    // that is shown.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(46, 60));
    EXPECT_EQ(opened.count(), photo ? 1 : 0);
    EXPECT_EQ(removeRequested.count(), 0);

    QQuickItem* remove = item("journal-thumbnail-remove");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(test::scene::accessibleName(remove), "Remove photo Beach day.jpg");
    // Clicks the remove button's centre in scene coordinates; the unchanged opened count shows
    // that removing does not also open.
    const QPoint centre = remove->mapToScene(QPointF(remove->width() / 2, remove->height() / 2)).toPoint();
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(removeRequested.count(), 1);
    EXPECT_EQ(opened.count(), photo ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, JournalThumbnailSceneTest,
                         ::testing::Values(ThumbnailCase{"Photo", ThumbnailCase::photo},
                                           ThumbnailCase{"MissingFile", ThumbnailCase::missingFile},
                                           ThumbnailCase{"NoPath", ThumbnailCase::noPath}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JournalPhotoViewerScene, ShowsThePhotoWithinItsBoxZoomsAndCloses)
{
    MediaFolder media;
    const QString path = media.filePath("2026-03-01/1_wide.jpg");
    writeImage(path, halves({1600, 800}, Qt::red, Qt::blue));

    QQmlEngine engine;
    ui::prepareEngine(engine);
    QQmlComponent component(&engine);
    // Inline QML wraps the viewer with an alias, so the test can reach it through the root's
    // "viewer" property.
    component.setData("import QtQuick\nimport Varn.Ui\nItem { property alias viewer: viewer\n"
                      "JournalPhotoViewer { id: viewer } }",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(1100, 800);
    auto* rootItem = qobject_cast<QQuickItem*>(root.get());
    // The root is parented to the window's content item so it is drawn in that window.
    rootItem->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QObject* viewer = root->property("viewer").value<QObject*>();
    QMetaObject::invokeMethod(viewer, "show", Q_ARG(QVariant, path), Q_ARG(QVariant, "Wide.jpg"));
    QQuickItem* image = test::scene::laidOut(window, "journal-photo-image", timeoutMs);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->property("status").toInt() == 1; }, timeoutMs)); // Image.Ready
    EXPECT_EQ(viewer->property("title").toString(), "Wide.jpg");

    QQuickItem* frame = test::scene::find(window.contentItem(), "journal-photo-frame");
    // 720×360 is what fitInside gives for the 1600×800 photo in 720×520 in the test above.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->size() == QSizeF(720, 360); }, timeoutMs))
        << frame->width() << "x" << frame->height();

    frame->forceActiveFocus();
    QTest::keyClick(&window, Qt::Key_Plus);
    // One Plus press with the frame focused widens the image by zoomStep.
    EXPECT_DOUBLE_EQ(image->width(), 720 * JournalPhotoViewport::zoomStep);

    test::scene::click(window, "journal-photo-close", timeoutMs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer->property("visible").toBool(); }, timeoutMs));
}

} // namespace
