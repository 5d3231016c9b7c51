/*
 * Decodes journal photos at the size they are shown. photoDecodePlan works out a scaled size and a
 * clip rectangle. decodeJournalPhoto hands that plan to QImageReader, so scaling and clipping
 * happen during reading. When the reader cannot report a size in advance, it plans again on the
 * decoded image and applies the plan afterwards with carriedOut. Rounded corners are painted last.
 */
#include "ui/journal/journal_photo_decoder.h"

#include <QDir>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace varn {
namespace {

int rounded(double value) { return static_cast<int>(std::lround(value)); }

// For readers that cannot tell the size before decoding: the plan carried out
// on the whole picture afterwards.
QImage carriedOut(QImage image, const PhotoDecodePlan& plan)
{
    // An invalid scaledSize means no scaling, and a null clipRect means no clipping.
    if (plan.scaledSize.isValid())
        image = image.scaled(plan.scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!plan.clipRect.isNull())
        image = image.copy(plan.clipRect);
    return image;
}

QImage withRoundCorners(const QImage& image, double radius)
{
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The image is used as the brush texture, so only the rounded rectangle is drawn and the
    // corners stay transparent.
    painter.setBrush(QBrush(image));
    painter.drawRoundedRect(QRectF(out.rect()), radius, radius);
    return out;
}

} // namespace

PhotoDecodePlan photoDecodePlan(QSize stored, QSize wanted, PhotoFit fit)
{
    // An empty stored size gives an empty plan, so the image is read as it is.
    if (stored.isEmpty())
        return {};
    const double storedWidth = stored.width();
    const double storedHeight = stored.height();

    if (fit == PhotoFit::cover && wanted.width() > 0 && wanted.height() > 0) {
        // Cover takes the larger ratio so both sides fill. Stored 4000x3000 with wanted 400x400
        // gives scale 0.1333, scaled 533x400, and a 400x400 clip at (66, 0).
        const double scale = std::max(wanted.width() / storedWidth, wanted.height() / storedHeight);
        if (scale < 1) {
            // The max keeps rounding from leaving the scaled image smaller than the clip.
            const QSize scaled(std::max(wanted.width(), rounded(storedWidth * scale)),
                               std::max(wanted.height(), rounded(storedHeight * scale)));
            return {
                scaled,
                QRect(QPoint((scaled.width() - wanted.width()) / 2, (scaled.height() - wanted.height()) / 2), wanted)};
        }
        // Too small to cover without enlarging: the largest centred part of the wanted shape.
        const QSize part(std::min(stored.width(), rounded(storedHeight * wanted.width() / wanted.height())),
                         std::min(stored.height(), rounded(storedWidth * wanted.height() / wanted.width())));
        if (part == stored)
            return {};
        return {QSize(),
                QRect(QPoint((stored.width() - part.width()) / 2, (stored.height() - part.height()) / 2), part)};
    }

    // Fit only ever shrinks, and a wanted side of zero or less is not a limit. Stored 4000x3000
    // with wanted 800x0 gives 800x600.
    double scale = 1;
    if (wanted.width() > 0)
        scale = std::min(scale, wanted.width() / storedWidth);
    if (wanted.height() > 0)
        scale = std::min(scale, wanted.height() / storedHeight);
    if (scale >= 1)
        return {};
    return {QSize(std::max(1, rounded(storedWidth * scale)), std::max(1, rounded(storedHeight * scale))), QRect()};
}

DecodedPhoto decodeJournalPhoto(const QString& path, QSize pixels, PhotoFit fit, double cornerFraction)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Size and clip apply before the EXIF rotation, in the file's orientation.
    const QSize stored = reader.size();
    // With a 90-degree turn the file's width and height swap on screen, so the wanted size is
    // transposed to match the stored orientation.
    const bool turned = (reader.transformation() & QImageIOHandler::TransformationRotate90) != 0;
    const PhotoDecodePlan plan = photoDecodePlan(stored, turned ? pixels.transposed() : pixels, fit);
    if (plan.scaledSize.isValid())
        reader.setScaledSize(plan.scaledSize);
    if (!plan.clipRect.isNull())
        reader.setScaledClipRect(plan.clipRect);

    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("Cannot decode %1: %2").arg(QDir::toNativeSeparators(path), reader.errorString())};
    if (!stored.isValid()) {
        // autoTransform has already turned the decoded image, so `pixels` is used untransposed
        // here.
        const PhotoDecodePlan late = photoDecodePlan(image.size(), pixels, fit);
        image = carriedOut(std::move(image), late);
    }
    if (cornerFraction > 0)
        image = withRoundCorners(image, cornerFraction * std::min(image.width(), image.height()));
    return {std::move(image), {}};
}

} // namespace varn
