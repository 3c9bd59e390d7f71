#pragma once
// The final boss level's failure: the camera pulls back, the spaceship stretches, flashes into
// its explosion and shrinks away while the planet keeps turning. Runs once, when its object is
// switched on by the countdown running out.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace fk {

class SpaceshipExplosionGroup : public eng::Component {
  FK_COMPONENT(SpaceshipExplosionGroup)

 public:
  eng::Ref<eng::Camera> myCamera;
  eng::ObjectRef spaceship;
  eng::ObjectRef explosion;
  std::vector<eng::Ref<eng::ParticleSystem>> particles;
  eng::ObjectRef planet;

  void OnStart() override;
  void OnPhysicsStep() override;

  void UpdateCameraSize(float size);
  void StretchSpaceship();  // delayed calls
  void ShrinkSpaceship();
};

}  // namespace fk
