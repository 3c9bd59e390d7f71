#pragma once
// A scale tween of the HUD kit: while enabled it moves its object's local scale from `from` to
// `to` over `duration` seconds, once, looping or back and forth, on real time by default so
// that it runs while the game is paused. Enabling it plays it from where it stands.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class HudScaleTween : public Component {
  FK_COMPONENT(HudScaleTween)

 public:
  enum Style : int { kOnce = 0, kLoop = 1, kPingPong = 2 };
  enum Method : int { kLinear = 0, kEaseIn = 1, kEaseOut = 2, kEaseInOut = 3 };

  Vector3 from{1, 1, 1};
  Vector3 to{1, 1, 1};
  float duration = 1;  // seconds from `from` to `to`, > 0
  float delay = 0;     // seconds before it starts, >= 0
  int style = kOnce;   // a Style
  int method = kLinear;  // a Method: the easing
  bool ignoreTimeScale = true;

  // Plays toward `to` from the current point (enables the component).
  void PlayForward();
  void PlayReverse();
  // Back to the start: factor 0, scale `from`, delay waited again; does not play by itself.
  void ResetToBeginning();
  float Factor() const { return factor_; }
  bool IsFinished() const { return style == kOnce && (forward_ ? factor_ >= 1 : factor_ <= 0); }

  void OnFrame() override;

 private:
  void Apply();

  float factor_ = 0;
  float delayLeft_ = -1;  // below 0: the delay has not been started
  bool forward_ = true;
};

}  // namespace eng
