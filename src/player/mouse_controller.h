#pragma once
// A point-and-click prototype figure: a left click on the ground sends it walking there, a right
// click plays an attack and throws an arrow from its hand a moment later.

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace fk {

class MouseController : public eng::Component {
  FK_COMPONENT(MouseController)

 public:
  eng::ObjectRef arrow;       // the arrow template (carries an Arrow)
  eng::ObjectRef hand;        // where arrows start
  float arrowDelay = 0.4f;    // seconds from the right click to the throw
  int ground = -1;            // layer bits a left click may land on
  eng::Vector3 targetPosition;  // where it walks; its own position until the first click
  float speed = 5;            // units per second
  bool lookRight = true;
  eng::Ref<eng::Animator> animator;

  void OnStart() override;
  void OnFrame() override;

 private:
  eng::Routine ThrowArrow(bool right);
};

}  // namespace fk
