/*
 * Lists the font files compiled into the program's resources, each paired with the family it
 * registers as. Only the icon font is marked as not a text face.
 */
#include "bundled_assets.h"

namespace varn {

QList<BundledFontFace> bundledFontFaces()
{
    // Prepends the resource prefix to each file and defaults text to true, so only the final entry
    // passes false.
    const auto face = [](const char* file, const char* family, bool text = true) {
        return BundledFontFace{QStringLiteral(":/varn/assets/") + QLatin1String(file), QLatin1String(family), text};
    };
    return {
        face("fonts/DMSans-Regular.ttf", "DMSans"),
        face("fonts/DMSans-Italic.ttf", "DMSans"),
        face("fonts/DMSans-Medium.ttf", "DMSans"),
        face("fonts/DMSans-SemiBold.ttf", "DMSans"),
        face("fonts/DMSans-Bold.ttf", "DMSans"),
        face("fonts/DMSans-ExtraBold.ttf", "DMSans"),
        face("fonts/Fraunces-Regular.ttf", "Fraunces"),
        face("fonts/Fraunces-SemiBold.ttf", "Fraunces"),
        face("fonts/Fraunces-Bold.ttf", "Fraunces"),
        face("fonts/Kalam-Light.ttf", "Kalam"),
        face("fonts/Kalam-Regular.ttf", "Kalam"),
        face("fonts/Kalam-Bold.ttf", "Kalam"),
        face("icons/MaterialSymbolsRounded.ttf", "Material Symbols Rounded", false),
    };
}

}  // namespace varn
