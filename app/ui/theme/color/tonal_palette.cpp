/*
 * Stores a hue wrapped into [0, 360) and a chroma, and turns each requested tone into a colour
 * through argbFromHct.
 */
#include "ui/theme/color/tonal_palette.h"

#include "ui/theme/color/hct.h"

namespace varn {

TonalPalette::TonalPalette(double hue, double chroma) : hue_(sanitizeDegrees(hue)), chroma_(chroma) {}

std::uint32_t TonalPalette::tone(double tone) const { return argbFromHct(hue_, chroma_, tone); }

} // namespace varn
