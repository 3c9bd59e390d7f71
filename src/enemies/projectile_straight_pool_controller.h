#pragma once
// The scene's pool of exactly 15 straight projectiles ("projectileStraightPoolController"),
// reused in turn: the sixteenth shot recalls the oldest even while it still flies. The pool
// stands at the world origin, so a projectile's local position is its world position.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace fk {

class ProjectileStraightPoolController : public eng::Component {
  FK_COMPONENT(ProjectileStraightPoolController)
 public:
  static constexpr int kPoolSize = 15;

  eng::ObjectRef projectile;  // the template
  std::vector<eng::ObjectRef> projectileObjectPool;

  // x, y: start position; z: speed in units per physics step, signed.
  void GenerateProjectile(eng::Vector3 info);
  int LastSlot() const { return lastSlot_; }

  void OnStart() override;

 private:
  void FillPool();
  int lastSlot_ = -1;
};

}  // namespace fk
