#pragma once
// An older shake receiver kept on some camera objects: it answers "ShakeCamera" by counting the
// given strength and vibrato down to 0 over a second after a second's wait. Nothing reads the
// two values, so it moves nothing.

#include "platform/core/engine.h"

namespace fk {

class CameraShake : public eng::Component {
 public:
  float shakeStrength = 0;
  float shakeVibrato = 0;

  void ShakeCamera(eng::Vector2 theShake);

  FK_COMPONENT(CameraShake)

 private:
  eng::Routine CountDown(eng::Vector2 theShake);
};

}  // namespace fk
