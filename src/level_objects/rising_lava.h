#pragma once
// A standalone body of lava that shakes for a second and then rises for good. It is separate
// from the level's own lava climb.

#include "platform/core/engine.h"
#include "platform/core/routine.h"

namespace fk {

class RisingLava : public eng::Component {
 public:
  float lavaSpeed = 0.05f;  // rise per physics step
  bool flowing = false;
  float startTime = 0;      // game time (seconds) the lava first ran
  eng::ObjectRef shakeObject;  // made when the lava first runs; the shake is copied from it

  // Shakes for a second, then lets the lava rise.
  void PrepareFlow();

  void OnStart() override;
  void OnPhysicsStep() override;

  FK_COMPONENT(RisingLava)

 private:
  eng::Routine FollowShake();
};

}  // namespace fk
