/*
 * Derives a whole ColorScheme from one seed colour. Only the seed's hue is used: six palettes are
 * built around it at fixed chromas, and each role is one tone of one palette, with one tone for
 * light mode and another for dark. Two seeds with the same hue therefore give the same scheme,
 * whatever their chroma and tone.
 */
#include "ui/theme/color/tonal_spot_scheme.h"

#include "ui/theme/color/hct.h"
#include "ui/theme/color/tonal_palette.h"

namespace varn {

ColorScheme tonalSpotScheme(std::uint32_t seed, Brightness brightness)
{
    // The seed's own chroma and tone are thrown away here; only its hue goes into the palettes.
    const double hue = Hct::fromArgb(seed).hue;
    const TonalPalette primary(hue, 36.0);
    const TonalPalette secondary(hue, 16.0);
    // The sum can pass 360; the TonalPalette constructor wraps it, so a seed hue of 330 gives a
    // tertiary hue of 30.
    const TonalPalette tertiary(hue + 60.0, 24.0);
    const TonalPalette neutral(hue, 6.0);
    const TonalPalette neutralVariant(hue, 8.0);
    // The error palette ignores the seed, so every seed gets the same error colours.
    const TonalPalette error(25.0, 84.0);

    // Every role is one tone of one palette, a tone for light and one for dark.
    // These tones already meet the standard contrast between each colour and
    // what it is drawn on, so no role needs moving for contrast.
    const bool dark = brightness == Brightness::dark;
    // The lambda captures `dark` by value, so each role reads both of its tones but uses only the
    // one for this brightness.
    const auto tone = [dark](const TonalPalette& palette, double lightTone, double darkTone) {
        return palette.tone(dark ? darkTone : lightTone);
    };

    ColorScheme scheme{};
    scheme.primary = tone(primary, 40, 80);
    scheme.onPrimary = tone(primary, 100, 20);
    scheme.primaryContainer = tone(primary, 90, 30);
    scheme.onPrimaryContainer = tone(primary, 30, 90);
    // The fixed roles pass the same tone for both modes, so they do not change between light and
    // dark.
    scheme.primaryFixed = tone(primary, 90, 90);
    scheme.primaryFixedDim = tone(primary, 80, 80);
    scheme.onPrimaryFixed = tone(primary, 10, 10);
    scheme.onPrimaryFixedVariant = tone(primary, 30, 30);
    scheme.inversePrimary = tone(primary, 80, 40);
    // surfaceTint copies primary; launchColorScheme replaces it with its table value.
    scheme.surfaceTint = scheme.primary;

    scheme.secondary = tone(secondary, 40, 80);
    scheme.onSecondary = tone(secondary, 100, 20);
    scheme.secondaryContainer = tone(secondary, 90, 30);
    scheme.onSecondaryContainer = tone(secondary, 30, 90);
    scheme.secondaryFixed = tone(secondary, 90, 90);
    scheme.secondaryFixedDim = tone(secondary, 80, 80);
    scheme.onSecondaryFixed = tone(secondary, 10, 10);
    scheme.onSecondaryFixedVariant = tone(secondary, 30, 30);

    scheme.tertiary = tone(tertiary, 40, 80);
    scheme.onTertiary = tone(tertiary, 100, 20);
    scheme.tertiaryContainer = tone(tertiary, 90, 30);
    scheme.onTertiaryContainer = tone(tertiary, 30, 90);
    scheme.tertiaryFixed = tone(tertiary, 90, 90);
    scheme.tertiaryFixedDim = tone(tertiary, 80, 80);
    scheme.onTertiaryFixed = tone(tertiary, 10, 10);
    scheme.onTertiaryFixedVariant = tone(tertiary, 30, 30);

    scheme.error = tone(error, 40, 80);
    scheme.onError = tone(error, 100, 20);
    scheme.errorContainer = tone(error, 90, 30);
    scheme.onErrorContainer = tone(error, 30, 90);

    scheme.surface = tone(neutral, 98, 6);
    scheme.onSurface = tone(neutral, 10, 90);
    scheme.surfaceDim = tone(neutral, 87, 6);
    scheme.surfaceBright = tone(neutral, 98, 24);
    scheme.surfaceContainerLowest = tone(neutral, 100, 4);
    scheme.surfaceContainerLow = tone(neutral, 96, 10);
    scheme.surfaceContainer = tone(neutral, 94, 12);
    scheme.surfaceContainerHigh = tone(neutral, 92, 17);
    scheme.surfaceContainerHighest = tone(neutral, 90, 22);
    scheme.inverseSurface = tone(neutral, 20, 90);
    scheme.onInverseSurface = tone(neutral, 95, 20);
    // Shadow and scrim are tone 0 of the neutral palette in both modes, not picked through the
    // lambda.
    scheme.shadow = neutral.tone(0);
    scheme.scrim = neutral.tone(0);

    scheme.onSurfaceVariant = tone(neutralVariant, 30, 80);
    scheme.outline = tone(neutralVariant, 50, 60);
    scheme.outlineVariant = tone(neutralVariant, 80, 30);
    return scheme;
}

} // namespace varn
