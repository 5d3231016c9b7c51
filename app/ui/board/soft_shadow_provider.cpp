/*
 * Builds a black, blurred rounded-rectangle image for QML to use as a soft shadow, served as
 * "corner/blur" through an image provider. The shape is drawn with a margin of three standard
 * deviations around it. Its alpha values are then blurred by three pairs of horizontal and
 * vertical box blurs, which approximate a Gaussian, and written back as black pixels.
 */
#include "ui/board/soft_shadow_provider.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace varn {
namespace {

// The standard deviation a blur radius stands for, as design tools convert it.
double sigmaFor(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }

// One box blur of the alpha values along rows (stride 1) or columns (stride width).
void boxBlur(std::vector<float>& alpha, int width, int height, int radius, bool rows)
{
    // One call handles either every row or every column of the buffer, so a pair of calls blurs
    // both directions.
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    std::vector<float> line(static_cast<std::size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const auto at = [&](int i) -> float& {
            return alpha[static_cast<std::size_t>(rows ? l * width + i : i * width + l)];
        };
        // Each line is copied first, because the loop below overwrites the values it still has to
        // read.
        for (int i = 0; i < length; ++i)
            line[static_cast<std::size_t>(i)] = at(i);
        // The window starts centred on index 0. Positions outside the line count as zero, so the
        // edges fade toward transparent.
        double sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[static_cast<std::size_t>(i)] : 0;
        for (int i = 0; i < length; ++i) {
            // The divisor is always 2r + 1, even where the window runs off the line. With r = 1, a
            // pixel becomes (a[i-1] + a[i] + a[i+1]) / 3.
            at(i) = static_cast<float>(sum / (2 * radius + 1));
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            if (leaving >= 0)
                sum -= line[static_cast<std::size_t>(leaving)];
            if (entering < length)
                sum += line[static_cast<std::size_t>(entering)];
        }
    }
}

} // namespace

// A blur radius of 10 gives sigma 10 × 0.57735 + 0.5 ≈ 6.27, so the margin is ceil(18.82) = 19. A
// blur of 0 gives a margin of 0.
int softShadowMargin(double blurRadius) { return static_cast<int>(std::ceil(3 * sigmaFor(blurRadius))); }

QImage softShadowImage(double cornerRadius, double blurRadius)
{
    const int margin = softShadowMargin(blurRadius);
    const int corner = static_cast<int>(std::ceil(cornerRadius));
    // Margin and corner on each side plus a stretchable middle.
    const int side = 2 * (margin + corner) + 2 * margin + 2;
    QImage shape(side, side, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // The rectangle is inset by the margin on every side, leaving room for the blur to spread
        // into transparent pixels.
        painter.drawRoundedRect(QRectF(margin, margin, side - 2 * margin, side - 2 * margin), cornerRadius,
                                cornerRadius);
    }
    std::vector<float> alpha(static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            alpha[static_cast<std::size_t>(y * side + x)] = static_cast<float>(qAlpha(shape.pixel(x, y)));
    }
    // Three box blurs approach a Gaussian of the same spread.
    const double sigma = sigmaFor(blurRadius);
    // This is the box half-width that makes three passes approximate sigma. For sigma ≈ 6.27,
    // (√158.4 − 1) / 2 ≈ 5.79, which rounds to 6.
    const int box = std::max(0, static_cast<int>(std::round((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    // When the box is 0, for example with blur 0, no pass runs and the antialiased shape is
    // returned sharp.
    for (int pass = 0; pass < 3 && box > 0; ++pass) {
        boxBlur(alpha, side, side, box, true);
        boxBlur(alpha, side, side, box, false);
    }
    QImage result(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int a =
                std::clamp(static_cast<int>(std::lround(alpha[static_cast<std::size_t>(y * side + x)])), 0, 255);
            // Colour channels are zero, so the premultiplied pixel is valid for any alpha.
            result.setPixel(x, y, qRgba(0, 0, 0, a));
        }
    }
    return result;
}

SoftShadowProvider::SoftShadowProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage SoftShadowProvider::requestImage(const QString& source, QSize* size, const QSize&)
{
    // "8/10" gives corner 8 and blur 10. A missing or unparsable part reads as 0.
    const QStringList parts = source.split(QLatin1Char('/'));
    const double corner = parts.value(0).toDouble();
    const double blur = parts.value(1).toDouble();
    // Both values are clamped to the range 0 to 64. The requested size is ignored, and the
    // reported size is the built image's.
    QImage image = softShadowImage(std::clamp(corner, 0.0, 64.0), std::clamp(blur, 0.0, 64.0));
    if (size)
        *size = image.size();
    return image;
}

} // namespace varn
