#pragma once

#include "model/enums.h"
#include "ui/theme/color/tonal_spot_scheme.h"

#include <cstdint>

namespace varn {

// The paper tones the application is themed in, in this order.
enum class LaunchThemeTone { cream, peach, sage };

std::uint32_t launchThemeSeed(LaunchThemeTone tone);

// `peach` → peach, `sage` → sage, every other paper tone → cream.
LaunchThemeTone launchThemeToneFor(PaperTone tone);

// The tonal-spot scheme of the tone's seed with the tone's own colours put in
// for the roles it chooses itself; the other roles keep the generated colours.
ColorScheme launchColorScheme(LaunchThemeTone tone, Brightness brightness);

} // namespace varn
