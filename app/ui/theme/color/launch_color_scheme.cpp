/*
 * Builds the application's colour scheme for each of three paper tones by generating the
 * tonal-spot scheme of the tone's seed and then overwriting a fixed set of roles with the colours
 * in the light or dark table. Both tables list the same roles, and each `byTone` array is indexed
 * by the LaunchThemeTone value, so its three entries must stay in the enum's order: cream, peach,
 * sage. Roles the tables leave out keep their generated values: the fixed roles, the tertiary and
 * error containers, surfaceDim, surfaceBright, the inverse roles, shadow and scrim.
 * launchThemeToneFor narrows the wider PaperTone set down to these three tones.
 */
#include "ui/theme/color/launch_color_scheme.h"

#include <array>
#include <cstddef>
#include <span>

namespace varn {

namespace {

// A role that each tone sets itself, with its colour for cream, peach and sage.
struct ToneRole {
    // The ColorScheme field this row writes; launchColorScheme assigns to it through
    // `scheme.*row.role`.
    std::uint32_t ColorScheme::*role;
    // Read as `byTone[static_cast<std::size_t>(tone)]`, so entry 0 is cream, 1 is peach and 2 is
    // sage.
    std::array<std::uint32_t, 3> byTone;
};

// The tones' own colours in light mode. The lowest and the middle surface
// container share a colour, as do the low and the high one, and primary and
// secondary are both the seed: a warm, flat paper look.
constexpr ToneRole lightRoles[] = {
    {&ColorScheme::primary, {0xFF985035, 0xFF98483F, 0xFF456044}},
    {&ColorScheme::onPrimary, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
    {&ColorScheme::primaryContainer, {0xFFEAD8C3, 0xFFF0D1C4, 0xFFD3DFC8}},
    {&ColorScheme::onPrimaryContainer, {0xFF352B24, 0xFF352B24, 0xFF352B24}},
    {&ColorScheme::secondary, {0xFF985035, 0xFF98483F, 0xFF456044}},
    {&ColorScheme::onSecondary, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
    {&ColorScheme::secondaryContainer, {0xFFEAD8C3, 0xFFF0D1C4, 0xFFD3DFC8}},
    {&ColorScheme::onSecondaryContainer, {0xFF352B24, 0xFF352B24, 0xFF352B24}},
    {&ColorScheme::tertiary, {0xFF795B35, 0xFF795B35, 0xFF795B35}},
    {&ColorScheme::onTertiary, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
    {&ColorScheme::surface, {0xFFF7F0E5, 0xFFFCF0E9, 0xFFEFF3E9}},
    {&ColorScheme::surfaceContainerLowest, {0xFFFFFCF6, 0xFFFFF9F5, 0xFFFAFBF6}},
    {&ColorScheme::surfaceContainerLow, {0xFFEEE4D6, 0xFFF3E1D7, 0xFFE2E9DA}},
    {&ColorScheme::surfaceContainer, {0xFFFFFCF6, 0xFFFFF9F5, 0xFFFAFBF6}},
    {&ColorScheme::surfaceContainerHigh, {0xFFEEE4D6, 0xFFF3E1D7, 0xFFE2E9DA}},
    {&ColorScheme::surfaceContainerHighest, {0xFFEAD8C3, 0xFFF0D1C4, 0xFFD3DFC8}},
    {&ColorScheme::onSurface, {0xFF352B24, 0xFF352B24, 0xFF352B24}},
    {&ColorScheme::onSurfaceVariant, {0xFF66594D, 0xFF66594D, 0xFF66594D}},
    {&ColorScheme::outline, {0xFFD4C4AF, 0xFFD9BDB1, 0xFFBDCBB4}},
    {&ColorScheme::outlineVariant, {0xFFD4C4AF, 0xFFD9BDB1, 0xFFBDCBB4}},
    {&ColorScheme::error, {0xFFA33F32, 0xFFA33F32, 0xFFA33F32}},
    {&ColorScheme::onError, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}},
    // Surfaces are not tinted by the primary colour when raised.
    {&ColorScheme::surfaceTint, {0x00000000, 0x00000000, 0x00000000}},
};

// The tones' own colours in dark mode. Dark cream has a green secondary.
constexpr ToneRole darkRoles[] = {
    {&ColorScheme::primary, {0xFFFFB596, 0xFFFFB4A8, 0xFFB9D6A4}},
    {&ColorScheme::onPrimary, {0xFF472016, 0xFF4F1713, 0xFF233721}},
    {&ColorScheme::primaryContainer, {0xFF6C3F2E, 0xFF713A32, 0xFF385334}},
    {&ColorScheme::onPrimaryContainer, {0xFFFFDBCA, 0xFFFFDAD3, 0xFFD6EFC8}},
    {&ColorScheme::secondary, {0xFFB9D4AD, 0xFFF0B39F, 0xFFB8D2A7}},
    {&ColorScheme::onSecondary, {0xFF1E351E, 0xFF421F18, 0xFF223621}},
    {&ColorScheme::secondaryContainer, {0xFF334A31, 0xFF5E332A, 0xFF354B30}},
    {&ColorScheme::onSecondaryContainer, {0xFFD6EFCA, 0xFFFFDACC, 0xFFD3EACA}},
    {&ColorScheme::tertiary, {0xFFD8BD88, 0xFFD8BD88, 0xFFD8BD88}},
    {&ColorScheme::onTertiary, {0xFF342815, 0xFF342815, 0xFF342815}},
    {&ColorScheme::surface, {0xFF16110F, 0xFF180F0E, 0xFF10150F}},
    {&ColorScheme::surfaceContainerLowest, {0xFF0C0908, 0xFF0C0908, 0xFF0C0908}},
    {&ColorScheme::surfaceContainerLow, {0xFF1E1714, 0xFF211615, 0xFF171E14}},
    {&ColorScheme::surfaceContainer, {0xFF281E1A, 0xFF2B1C1A, 0xFF202A1C}},
    {&ColorScheme::surfaceContainerHigh, {0xFF32251F, 0xFF352321, 0xFF2A3524}},
    {&ColorScheme::surfaceContainerHighest, {0xFF3D2C24, 0xFF402B28, 0xFF34402E}},
    {&ColorScheme::onSurface, {0xFFF5E5D7, 0xFFFBE5E1, 0xFFE6F2DF}},
    {&ColorScheme::onSurfaceVariant, {0xFFD7BFB0, 0xFFE4BFBA, 0xFFC2D0BD}},
    {&ColorScheme::outline, {0xFF806252, 0xFF8B5E58, 0xFF5D7458}},
    {&ColorScheme::outlineVariant, {0xFF4C3930, 0xFF573C37, 0xFF3B4C37}},
    {&ColorScheme::error, {0xFFFFB4A8, 0xFFFFB4A8, 0xFFFFB4A8}},
    {&ColorScheme::onError, {0xFF561F1A, 0xFF561F1A, 0xFF561F1A}},
    {&ColorScheme::surfaceTint, {0x00000000, 0x00000000, 0x00000000}},
};

} // namespace

// Each seed is the same value as that tone's light `primary` row, so the generated palettes and
// the light primary share one hue.
std::uint32_t launchThemeSeed(LaunchThemeTone tone)
{
    switch (tone) {
    case LaunchThemeTone::peach:
        return 0xFF98483F;
    case LaunchThemeTone::sage:
        return 0xFF456044;
    case LaunchThemeTone::cream:
        // Cream leaves the switch and takes the shared return below, which also gives any value
        // outside the enum a result.
        break;
    }
    return 0xFF985035;
}

// PaperTone has more values than LaunchThemeTone; cream, paperNocturne and berryTea all leave the
// switch and fall to the cream return.
LaunchThemeTone launchThemeToneFor(PaperTone tone)
{
    switch (tone) {
    case PaperTone::peach:
        return LaunchThemeTone::peach;
    case PaperTone::sage:
        return LaunchThemeTone::sage;
    case PaperTone::cream:
    case PaperTone::paperNocturne:
    case PaperTone::berryTea:
        break;
    }
    return LaunchThemeTone::cream;
}

// Example: sage in dark mode generates tonalSpotScheme(0xFF456044, dark) and then writes column 2
// of darkRoles, so `primary` becomes 0xFFB9D6A4 while `inversePrimary`, which no table lists,
// keeps its generated colour.
ColorScheme launchColorScheme(LaunchThemeTone tone, Brightness brightness)
{
    ColorScheme scheme = tonalSpotScheme(launchThemeSeed(tone), brightness);
    // Any brightness other than light takes the dark table.
    const std::span<const ToneRole> rows =
        brightness == Brightness::light ? std::span(lightRoles) : std::span(darkRoles);
    // The table is applied after generation, so its colours always win over the generated ones for
    // the roles it lists.
    for (const ToneRole& row : rows)
        scheme.*row.role = row.byTone[static_cast<std::size_t>(tone)];
    return scheme;
}

} // namespace varn
