// A journal thumbnail from a 24-megapixel camera JPEG: the provider's decode
// at the drawn size (92 × 92 at device pixel ratio 2, cut to cover, round
// corners) against the plain full decode of the same file that drawing it
// scaled down would need.
#include "ui/journal/journal_photo_decoder.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace varn;

namespace {

QString photoPath;

// 6000 × 4000: smooth gradients with grain, which JPEG encodes to about the
// size a camera's 24-megapixel photo has.
void writePhoto(const QString& path)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525 + 1013904223; // a fixed sequence: the same photo every run
            const int grain = int(noise >> 28) - 8;
            line[x] = qRgb(std::clamp((x * 255) / 6000 + grain, 0, 255), std::clamp((y * 255) / 4000 + grain, 0, 255),
                           std::clamp(128 + grain * 2, 0, 255));
        }
    }
    QImageWriter writer(path, "jpg");
    writer.setQuality(90);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::fprintf(stderr, "photo: %dx%d, %lld bytes\n", image.width(), image.height(),
                 static_cast<long long>(QFileInfo(path).size()));
}

void BM_JournalThumbnailDecode(benchmark::State& state)
{
    for (auto _ : state) {
        const DecodedPhoto photo = decodeJournalPhoto(photoPath, QSize(184, 184), PhotoFit::cover, 10.0 / 92);
        if (photo.image.isNull())
            state.SkipWithError(qPrintable(photo.error));
        benchmark::DoNotOptimize(photo.image.constBits());
    }
}

// What an Image without a source size does: the whole photo.
void BM_FullDecode(benchmark::State& state)
{
    for (auto _ : state) {
        QImageReader reader(photoPath);
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError(qPrintable(reader.errorString()));
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_JournalThumbnailDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FullDecode)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    photoPath = folder.filePath("photo-24mp.jpg");
    writePhoto(photoPath);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
