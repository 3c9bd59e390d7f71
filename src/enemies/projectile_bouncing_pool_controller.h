#pragma once
// The scene's pool of bouncing projectiles ("projectileBouncingPoolController"): a scene-set
// number of copies, of which only free (inactive) ones are used; with none free a shot is lost.
// The pool stands at the world origin.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace fk {

class ProjectileBouncingPoolController : public eng::Component {
  FK_COMPONENT(ProjectileBouncingPoolController)
 public:
  eng::ObjectRef projectile;  // the template
  int projectilePool = 0;     // pool size
  std::vector<eng::ObjectRef> projectileObjectPool;

  // x, y: start position; z: speed in units per physics step, signed.
  void GenerateProjectile(eng::Vector3 info);

  void OnStart() override;

 private:
  void FillPool();
  bool filled_ = false;
};

}  // namespace fk
