/*
 * Plays the shot as a coroutine in which each co_await lets one physics step pass: first the base
 * is scaled, then the tip together with the spark, then the object is hidden.
 */
#include "menus/laser_scene_03.h"

#include "platform/core/scene_object.h"

namespace fk {

void Laser_Scene03::Describe(eng::ClassBuilder<Laser_Scene03>& c) {
  c.Field("laserBase", &Laser_Scene03::laserBase)
      .Field("laserTip", &Laser_Scene03::laserTip)
      .Field("sparkObject", &Laser_Scene03::sparkObject);
}

// Start runs once, so a second showing does not replay the shot.
void Laser_Scene03::OnStart() { StartRoutine(Shoot()); }

eng::Routine Laser_Scene03::Shoot() {
  co_await eng::NextPhysicsStep{};
  if (eng::SceneObject* base = laserBase.Get()) base->GetTransform().SetLocalScale({1, 1, 1});
  co_await eng::NextPhysicsStep{};
  if (eng::SceneObject* tip = laserTip.Get()) tip->GetTransform().SetLocalScale({0.5f, 1, 1});
  eng::SetActive(sparkObject, true);
  co_await eng::NextPhysicsStep{};
  // The wait before this gives the tip and spark a step of their own.
  Object().SetActive(false);
}

}  // namespace fk
