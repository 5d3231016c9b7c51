#pragma once

#include <QList>
#include <QString>

namespace varn {

// A font file compiled into the program, and the family name the interface asks for it by.
struct BundledFontFace {
    QString resourcePath;
    QString family;
    // Text faces fall back to the system's colour-emoji font; the icon font has no use for it.
    bool text = true;
};

// Every bundled face: the families "DMSans" (interface), "Fraunces" (display) and "Kalam"
// (handwriting), then the icon font "Material Symbols Rounded", whose icons are written as their
// ligature names ("calendar_today").
QList<BundledFontFace> bundledFontFaces();

}  // namespace varn
