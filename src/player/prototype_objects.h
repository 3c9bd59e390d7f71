#pragma once
// Small prototype components that act only where a scene places them: a bouncing ball that
// breaks tiles and the goal that ends on it, a thrown arrow and a bouncing one, an axis mover,
// and two field-only shells.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/tilemap.h"

namespace fk {

class LevelManager;

// Flies off at creation and removes each tile of its tilemap that it hits.
class Ball : public eng::Component {
  FK_COMPONENT(Ball)

 public:
  eng::Vector2 initialVelocity{1, 10};  // units per second: x the widest sideways pick, y downward
  eng::ObjectRef tilemapObject;
  eng::Ref<eng::Tilemap> tilemap;

  void OnCreate() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
};

// A ball entering this trigger reloads the first scene of the build.
class GameEnd : public eng::Component {
  FK_COMPONENT(GameEnd)

 public:
  void OnTriggerEnter(eng::Collider& other) override;
};

// A thrown arrow: flies under its acceleration, points along its flight, gone after 10 s.
class Arrow : public eng::Component {
  FK_COMPONENT(Arrow)

 public:
  eng::Vector3 v{20, 20, 0};   // velocity, units per second
  eng::Vector3 a{0, -10, 0};   // acceleration, units per second squared
  bool right = true;

  // The rotation whose forward is `forward` and whose up is as near `up` as it can be.
  static eng::Quaternion LookRotation(eng::Vector3 forward, eng::Vector3 up);

  void OnCreate() override;
  void OnFrame() override;
};

// Bounces up-right and back for ever.
class ArrowBounce : public eng::Component {
  FK_COMPONENT(ArrowBounce)

 public:
  eng::Vector3 originalPosition;

  void OnCreate() override;

 private:
  void Bounce();
};

// Moves by two named axes, kept within 0 to 1 in x and y.
class Movement : public eng::Component {
  FK_COMPONENT(Movement)

 public:
  std::string Hor = "Horizontal";
  std::string Ver = "Vertical";
  float speed = 5;  // units per second at full axis

  void OnFrame() override;
};

class TempMoveButton : public eng::Component {
  FK_COMPONENT(TempMoveButton)

 public:
  float moveDir = 0;  // -1 left, 0 none, +1 right
};

class PurchaseItem : public eng::Component {
  FK_COMPONENT(PurchaseItem)

 public:
  int purchaseItem = 0, purchasePrice = 0, rewardValue = 0;  // item number, price and reward in gems, >= 0
  eng::Ref<LevelManager> lm;
};

}  // namespace fk
