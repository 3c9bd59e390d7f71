/*
 * Blends one colour over time and writes it to the highlight tilemaps on every frame, so that they
 * flicker in step; an empty list ends the routine at once.
 */
#include "play/highlight_flicker.h"

#include <cmath>

#include "common/flicker_colour.h"
#include "platform/core/random.h"

namespace fk {

namespace {

constexpr float kFlickerMinCycle = 0.5f, kFlickerMaxCycle = 1.0f;
constexpr float kBackgroundFlickerAlpha = 0.4f;

}  // namespace

eng::Routine RunHighlightFlicker(std::vector<eng::Ref<eng::Tilemap>> highlights, eng::Ref<eng::Tilemap> background) {
  if (highlights.empty()) co_return;
  // The first tilemap's present colour seeds the first fade, so that map starts without a jump in
  // hue; the others take over its colour on the first frame.
  eng::Tilemap* first = highlights.front().Get();
  eng::Color from = first ? first->GetColor() : eng::Color::White();
  eng::Color to = NextFlickerColour();
  float length = eng::Random::Range(kFlickerMinCycle, kFlickerMaxCycle);
  float end = eng::Time::time() + length;
  while (true) {
    const float now = eng::Time::time();
    if (now > end) {
      from = to;
      to = NextFlickerColour();
      length = eng::Random::Range(kFlickerMinCycle, kFlickerMaxCycle);
      end = now + length;
    }
    // Runs from 0 to 1 across a cycle: with a length of 0.8 s and 0.6 s left, t is 1 - 0.6 / 0.8 =
    // 0.25.
    const float t = length > 0 ? 1 - (end - now) / length : 1;
    const eng::Color colour{eng::math::Lerp(from.r, to.r, t), eng::math::Lerp(from.g, to.g, t),
                            eng::math::Lerp(from.b, to.b, t), 1};
    for (const auto& ref : highlights) {
      if (eng::Tilemap* map = ref.Get()) map->SetColor(colour);
    }
    if (eng::Tilemap* backdrop = background.Get()) {
      backdrop->SetColor({colour.r, colour.g, colour.b, kBackgroundFlickerAlpha});
    }
    co_await eng::NextFrame{};
  }
}

}  // namespace fk
