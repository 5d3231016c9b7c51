#pragma once

#include <cstdint>

namespace varn {

// All tones of one hue at one chroma: the colours a scheme picks its roles
// from. Tones the hue cannot reach at that chroma get the most colourful
// colour sRGB has for them.
class TonalPalette {
public:
    TonalPalette(double hue, double chroma);

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }

    // The colour of tone 0 (black) … 100 (white).
    std::uint32_t tone(double tone) const;

private:
    double hue_;
    double chroma_;
};

} // namespace varn
