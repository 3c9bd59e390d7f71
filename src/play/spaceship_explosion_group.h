#pragma once
// The end of the final boss level when its countdown runs out: switched on by the level-play
// controller, it zooms its own camera in on the spaceship, stretches the ship, sets off the
// explosion, shrinks the ship away and stops its particles, while the planet behind turns.

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace fk {

class SpaceshipExplosionGroup : public eng::Component {
  FK_COMPONENT(SpaceshipExplosionGroup)

 public:
  eng::Ref<eng::Camera> myCamera;  // the scene's view of the ship; its orthographic size is zoomed
  eng::ObjectRef spaceship;
  eng::ObjectRef explosion;  // switched on when the ship has stretched
  std::vector<eng::Ref<eng::ParticleSystem>> particles;  // their emission stops with the ship
  eng::ObjectRef planet;     // turns about z, one degree per second of game time

  void StretchShip();
  void ShrinkShip();

  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace fk
