#pragma once

#include "bundled_assets.h"

#include <QList>
#include <QStringList>

namespace varn {

// Adds the faces to the application's font database, after which:
// - a family the interface asks for resolves to its faces also where the file declares another
//   name ("DMSans" → "DM Sans");
// - the text families fall back to the system's colour-emoji font before any other, so an emoji
//   is drawn in colour rather than as the outline some text fonts carry.
// A face that cannot be loaded is left out with a warning naming it. Returns the interface
// families with at least one loaded face, in the order of `faces`.
QStringList registerFontFaces(const QList<BundledFontFace>& faces);

// Registers the bundled faces once per process (needs the QGuiApplication); later calls return the
// first call's result.
QStringList registerBundledFonts();

} // namespace varn
