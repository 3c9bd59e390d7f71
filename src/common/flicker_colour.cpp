/*
 * Converts HSV to an opaque colour by the six-sector method and draws random pale, warm tones
 * through it.
 */
#include "common/flicker_colour.h"

#include <cmath>

#include "platform/core/random.h"

namespace fk {
namespace {
constexpr float kFlickerHue = 0.1f;
constexpr float kFlickerMaxSaturation = 0.5f;
constexpr float kFlickerMinValue = 0.75f;
}  // namespace

eng::Color FromHsv(float h, float s, float v) {
  h -= std::floor(h);  // hue wraps
  const float sector = h * 6.0f;
  // A tiny negative h can round to exactly 1 in the wrap above; sector is then 6, and % 6 brings
  // it back to case 0.
  const int i = static_cast<int>(std::floor(sector)) % 6;
  const float f = sector - std::floor(sector);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

eng::Color NextFlickerColour() {
  const float saturation = eng::Random::Range(0.0f, kFlickerMaxSaturation);
  const float value = eng::Random::Range(kFlickerMinValue, 1.0f);
  return FromHsv(kFlickerHue, saturation, value);
}

}  // namespace fk
