/*
 * Toggles only the renderer on each physics step, so the object itself stays active; z of exactly
 * 0 stays visible.
 */
#include "player/fuzzlet_sprite_controller.h"

#include "platform/core/transform.h"

namespace fk {

void FuzzletSpriteController::Describe(eng::ClassBuilder<FuzzletSpriteController>& c) {
  c.Field("mySprite", &FuzzletSpriteController::mySprite);
}

void FuzzletSpriteController::OnPhysicsStep() {
  if (eng::SpriteRenderer* sprite = mySprite.Get()) sprite->SetEnabled(GetTransform().Position().z <= 0);
}

}  // namespace fk
