#pragma once

#include <cstdint>

namespace varn {

// A colour described as people see it: hue and chroma of CAM16 under the
// default viewing conditions (sRGB white, an average grey background, an
// average surround) and tone, the L* of CIELAB. Equal tones are equally light
// whatever the hue, which is what lets a scheme promise contrast by tone alone.
struct Hct {
    double hue = 0;    // degrees in [0, 360)
    double chroma = 0; // 0 for greys; the sRGB maximum depends on hue and tone
    double tone = 0;   // 0 black … 100 white

    static Hct fromArgb(std::uint32_t argb);
};

// The opaque sRGB colour with the given hue and tone whose chroma comes closest
// to `chroma`: exactly it when sRGB can show it, otherwise the most colourful
// colour of that hue and tone that sRGB has.
std::uint32_t argbFromHct(double hue, double chroma, double tone);

// CIELAB L* of a colour, and the grey of a given L*.
double lstarFromArgb(std::uint32_t argb);
std::uint32_t argbFromLstar(double lstar);

// The angle taken into [0, 360).
double sanitizeDegrees(double degrees);

} // namespace varn
