/*
 * Moves a linear progress value between 0 and 1 each frame, bends it by the chosen easing and
 * writes the blended scale to the object. The play methods set just the direction and enable the
 * component, so a tween reversed halfway goes back from where it is.
 */
#include "platform/hud/hud_scale_tween.h"

#include <cmath>

#include "platform/core/engine.h"

namespace eng {

void HudScaleTween::Describe(ClassBuilder<HudScaleTween>& c) {
  c.Field("from", &HudScaleTween::from)
      .Field("to", &HudScaleTween::to)
      .Field("duration", &HudScaleTween::duration)
      .Field("delay", &HudScaleTween::delay)
      .Field("style", &HudScaleTween::style)
      .Field("method", &HudScaleTween::method)
      .Field("ignoreTimeScale", &HudScaleTween::ignoreTimeScale)
      .Method("PlayForward", &HudScaleTween::PlayForward)
      .Method("PlayReverse", &HudScaleTween::PlayReverse)
      .Method("ResetToBeginning", &HudScaleTween::ResetToBeginning);
}

void HudScaleTween::PlayForward() {
  forward_ = true;
  SetEnabled(true);
}

void HudScaleTween::PlayReverse() {
  forward_ = false;
  SetEnabled(true);
}

void HudScaleTween::ResetToBeginning() {
  // In reverse the start is factor 1, which is the `to` scale.
  factor_ = forward_ ? 0.0f : 1.0f;
  delayLeft_ = -1;
  Apply();
}

void HudScaleTween::OnFrame() {
  if (IsFinished()) return;
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (delayLeft_ < 0) delayLeft_ = delay;
  if (delayLeft_ > 0) {
    // Time left over from the delay goes into the tween: a 0.5 s frame with 0.2 s of delay left
    // advances it by 0.3 s.
    const float used = std::fmin(dt, delayLeft_);
    delayLeft_ -= used;
    dt -= used;
    if (delayLeft_ > 0) return;
  }
  const float step = duration > 1e-6f ? dt / duration : 1.0f;
  factor_ += forward_ ? step : -step;
  if (style == kOnce) {
    factor_ = math::Clamp01(factor_);
  } else if (style == kLoop) {
    // Subtracting the floor wraps both ways: 1.25 becomes 0.25, and -0.25 becomes 0.75.
    if (factor_ > 1) factor_ -= std::floor(factor_);
    if (factor_ < 0) factor_ -= std::floor(factor_);
  } else {
    // Back and forth: reflect at the ends.
    while (factor_ > 1 || factor_ < 0) {
      // 1.3 turns into 0.7 going backward. A long frame may reflect more than once: 2.3 gives
      // -0.3, then 0.3 going forward.
      if (factor_ > 1) {
        factor_ = 2 - factor_;
        forward_ = false;
      } else {
        factor_ = -factor_;
        forward_ = true;
      }
    }
  }
  Apply();
}

void HudScaleTween::Apply() {
  // Easing works on a copy, so factor_ stays linear in time.
  float t = factor_;
  switch (method) {
    case kEaseIn: t = 1 - std::cos(t * kPi * 0.5f); break;
    case kEaseOut: t = std::sin(t * kPi * 0.5f); break;
    case kEaseInOut: t = 0.5f - 0.5f * std::cos(t * kPi); break;
    default: break;
  }
  GetTransform().SetLocalScale(Vector3::Lerp(from, to, t));
}

}  // namespace eng
