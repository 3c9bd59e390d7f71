/*
 * Counts two shake values down to 0 in a routine, a wait first and then one step per frame.
 */
#include "play/camera_shake.h"

#include <algorithm>

namespace fk {

namespace {
constexpr float kDelaySeconds = 1, kCountDownSeconds = 1;
}  // namespace

void CameraShake::Describe(eng::ClassBuilder<CameraShake>& c) { c.Method("ShakeCamera", &CameraShake::ShakeCamera); }

void CameraShake::ShakeCamera(eng::Vector2 theShake) { StartRoutine(CountDown(theShake)); }

eng::Routine CameraShake::CountDown(eng::Vector2 theShake) {
  co_await eng::WaitSeconds{kDelaySeconds};
  const float start = eng::Time::time();
  while (true) {
    // Halfway through, left is 0.5. The clamp gives exactly 0 at the end, and that 0 is stored
    // before the routine returns.
    const float left = std::clamp(1 - (eng::Time::time() - start) / kCountDownSeconds, 0.0f, 1.0f);
    shakeStrength = theShake.x * left;
    shakeVibrato = theShake.y * left;
    if (left <= 0) co_return;
    co_await eng::NextFrame{};
  }
}

}  // namespace fk
