#pragma once

#include <cstdint>

namespace varn {

enum class Brightness { light, dark };

// The colour roles of a Material Design 3 colour scheme, as 32-bit ARGB.
struct ColorScheme {
    std::uint32_t primary;
    std::uint32_t onPrimary;
    std::uint32_t primaryContainer;
    std::uint32_t onPrimaryContainer;
    std::uint32_t primaryFixed;
    std::uint32_t primaryFixedDim;
    std::uint32_t onPrimaryFixed;
    std::uint32_t onPrimaryFixedVariant;
    std::uint32_t secondary;
    std::uint32_t onSecondary;
    std::uint32_t secondaryContainer;
    std::uint32_t onSecondaryContainer;
    std::uint32_t secondaryFixed;
    std::uint32_t secondaryFixedDim;
    std::uint32_t onSecondaryFixed;
    std::uint32_t onSecondaryFixedVariant;
    std::uint32_t tertiary;
    std::uint32_t onTertiary;
    std::uint32_t tertiaryContainer;
    std::uint32_t onTertiaryContainer;
    std::uint32_t tertiaryFixed;
    std::uint32_t tertiaryFixedDim;
    std::uint32_t onTertiaryFixed;
    std::uint32_t onTertiaryFixedVariant;
    std::uint32_t error;
    std::uint32_t onError;
    std::uint32_t errorContainer;
    std::uint32_t onErrorContainer;
    std::uint32_t surface;
    std::uint32_t onSurface;
    std::uint32_t surfaceDim;
    std::uint32_t surfaceBright;
    std::uint32_t surfaceContainerLowest;
    std::uint32_t surfaceContainerLow;
    std::uint32_t surfaceContainer;
    std::uint32_t surfaceContainerHigh;
    std::uint32_t surfaceContainerHighest;
    std::uint32_t onSurfaceVariant;
    std::uint32_t outline;
    std::uint32_t outlineVariant;
    std::uint32_t shadow;
    std::uint32_t scrim;
    std::uint32_t inverseSurface;
    std::uint32_t onInverseSurface;
    std::uint32_t inversePrimary;
    std::uint32_t surfaceTint;

    bool operator==(const ColorScheme&) const = default;
};

// The Material Design 3 "tonal spot" scheme of a seed colour (the scheme that
// "from seed colour" gives, 2021 tones, standard contrast): calm palettes
// around the seed's hue, a tertiary palette turned 60° from it.
ColorScheme tonalSpotScheme(std::uint32_t seed, Brightness brightness);

} // namespace varn
