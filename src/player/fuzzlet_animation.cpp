/*
 * Answers animation events by steering the animator that the PlayerController holds; a missing
 * controller or animator is ignored.
 */
#include "player/fuzzlet_animation.h"

#include "player/player_controller.h"

namespace fk {

namespace {
constexpr float kFallBlend = 0.1f;
}

void FuzzletAnimation::Describe(eng::ClassBuilder<FuzzletAnimation>& c) {
  c.Field("pcScript", &FuzzletAnimation::pcScript)
      .Method("JumpEnding", &FuzzletAnimation::JumpEnding)
      .Method("FinishHitWall", &FuzzletAnimation::FinishHitWall);
}

void FuzzletAnimation::JumpEnding() {
  PlayerController* pc = pcScript.Get();
  // An event that arrives after the jump has ended must not put "falling" over the newer
  // animation.
  if (pc == nullptr || pc->animState != eng::MovementMode::Jumping) return;
  if (eng::Animator* a = pc->anim.Get()) a->CrossFade("falling", kFallBlend);
}

void FuzzletAnimation::FinishHitWall() {
  PlayerController* pc = pcScript.Get();
  if (pc == nullptr) return;
  if (eng::Animator* a = pc->anim.Get()) a->Play("idle");
}

}  // namespace fk
