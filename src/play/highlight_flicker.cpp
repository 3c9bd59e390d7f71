#include "play/highlight_flicker.h"

#include <cmath>

#include "platform/core/random.h"

namespace fk {

namespace {

constexpr float kFlickerHue = 0.1f;
constexpr float kFlickerMaxSaturation = 0.5f;
constexpr float kFlickerMinValue = 0.75f;
constexpr float kFlickerMinCycle = 0.5f, kFlickerMaxCycle = 1.0f;
constexpr float kBackgroundFlickerAlpha = 0.4f;

eng::Color FromHsv(float h, float s, float v) {
  const float sector = h * 6.0f;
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

eng::Color FlickerTarget() {
  const float saturation = eng::Random::Range(0.0f, kFlickerMaxSaturation);
  const float value = eng::Random::Range(kFlickerMinValue, 1.0f);
  return FromHsv(kFlickerHue, saturation, value);
}

}  // namespace

eng::Routine RunHighlightFlicker(std::vector<eng::Ref<eng::Tilemap>> highlights, eng::Ref<eng::Tilemap> background) {
  if (highlights.empty()) co_return;
  eng::Tilemap* first = highlights.front().Get();
  eng::Color from = first ? first->GetColor() : eng::Color::White();
  eng::Color to = FlickerTarget();
  float length = eng::Random::Range(kFlickerMinCycle, kFlickerMaxCycle);
  float end = eng::Time::time() + length;
  while (true) {
    const float now = eng::Time::time();
    if (now > end) {
      from = to;
      to = FlickerTarget();
      length = eng::Random::Range(kFlickerMinCycle, kFlickerMaxCycle);
      end = now + length;
    }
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
