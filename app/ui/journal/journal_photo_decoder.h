#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace varn {

// How a photo fills the size it is drawn at.
enum class PhotoFit {
    cover,  // fills all of it; what overflows is cut evenly from both sides
    inside, // lies within it, keeping its shape
};

// What to ask the image reader for, in the file's own orientation (before its
// EXIF rotation): the size to decode to and the part of that to keep.
struct PhotoDecodePlan {
    QSize scaledSize; // invalid: the stored size
    QRect clipRect;   // null: all of it

    friend bool operator==(const PhotoDecodePlan&, const PhotoDecodePlan&) = default;
};

// The plan for a picture of `stored` pixels drawn at `wanted` pixels (both in
// the file's orientation). A picture is never enlarged: one smaller than
// `wanted` is decoded at its own size (cover still cuts it to the wanted
// shape). A dimension of `wanted` that is not positive does not bound; then
// cover fits like inside.
PhotoDecodePlan photoDecodePlan(QSize stored, QSize wanted, PhotoFit fit);

struct DecodedPhoto {
    QImage image; // null on failure
    QString error;
};

// Decodes the photo at `path` for drawing at `pixels` (device pixels), upright
// as its EXIF orientation says, decoding no more pixels than that needs: a
// JPEG is scaled down while it is decoded, so even a photo too large to decode
// whole is shown. With `cornerFraction` > 0 the corners are cut round, with a
// radius of that fraction of the result's shorter side, and left transparent.
// Runs on any thread.
DecodedPhoto decodeJournalPhoto(const QString& path, QSize pixels, PhotoFit fit, double cornerFraction = 0);

} // namespace varn
