#pragma once
// The warm light flicker of the game's highlight tilemaps (level segments, tutorials, the
// walk-in menu level): a new colour each cycle, of hue 0.1, saturation up to 0.5 and value
// from 0.75.

#include "platform/core/math.h"

namespace fk {

// Hue (wrapping), saturation and value in [0, 1] to an opaque colour.
eng::Color FromHsv(float h, float s, float v);

// The next flicker colour, drawn from the engine's random generator (saturation, then value).
eng::Color NextFlickerColour();

}  // namespace fk
