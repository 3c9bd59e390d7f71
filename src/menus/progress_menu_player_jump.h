#pragma once
// The map figure of the progress menu: jumps from the previous level's marker to the next.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace fk {

class ProgressMenuPlayerJump : public eng::Component {
  FK_COMPONENT(ProgressMenuPlayerJump)

 public:
  std::vector<eng::ObjectRef> levelPieces;  // one per level marker, in marker order
  int currentPosition = 0;  // the marker it stands on, an index into levelPieces
  eng::ObjectRef player;
  eng::Ref<eng::Animator> myAnim;
  int direction = 1;  // markers per jump: +1 on to the next

  // Receiver of "JumpRequest": stands on marker |n| and jumps to the next 0.5 s later.
  void JumpRequest(int n);
  void JumpNow();
  void JumpStraightUp(int n);
  void Landed();

 private:
  eng::SceneObject* Piece(int index) const;
  eng::SceneObject* Figure() const;
};

}  // namespace fk
