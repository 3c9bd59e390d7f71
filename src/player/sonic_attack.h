#pragma once
// The sonic-attack projectile: one per player, reused. Fired from the creature's sprite, it
// flies one unit per physics step until it meets a wall or an enemy, then leaves its hit effect
// where it stopped and switches its object off (free for the next attack).

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace eng {
class Collider;
}

namespace fk {

class SonicAttack : public eng::Component {
  FK_COMPONENT(SonicAttack)

 public:
  // ---- fields as the scene sets them ----
  int direction = 1;  // +1 right, -1 left
  eng::ObjectRef SonicWallHit;

  // ---- operations ----
  // Takes off from newPos (the sprite) in direction newDir.
  void FireSonicAttack(int newDir, eng::Vector3 newPos);
  bool Flying() const;

  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;

 private:
  void Stop();
};

}  // namespace fk
