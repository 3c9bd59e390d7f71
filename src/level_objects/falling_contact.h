#pragma once
// What a falling hazard does to what it meets; shared by falling lava and falling blocks.

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace fk::falling {

// How far the player is pushed along x by a falling object at objectX: beside it by 3.4 units on
// the player's side, or overridePosition x 3.4 when that is set.
float PushFor(int overridePosition, float playerX, float objectX);
// The direction an enemy is squished to: -1 when the object is to the enemy's right.
int SquishDirection(float objectX, float enemyX);
// Whether a blocker lets its object go: its collider switched off, or taken out of play with its
// object (the plug a breakable block hides when it breaks).
bool BlockerGone(const eng::Collider& blocker);
// "IncomingDamage"(10, push) to the player's object.
void HurtPlayer(eng::SceneObject& player, int overridePosition, float objectX);

// A falling object's solid collider and its trigger both report a trigger contact with the same
// other trigger; this counts the contacts per other collider so that each touch acts once.
class FirstTouch {
 public:
  // True when this enter starts a touch with `other`.
  bool Enter(const eng::Collider& other);
  void Exit(const eng::Collider& other);

 private:
  std::vector<std::pair<eng::Ref<eng::Collider>, int>> touching_;
};

}  // namespace fk::falling
