#pragma once
// Hides a sprite while it is pushed behind the scene plane (world z above 0).

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class FuzzletSpriteController : public eng::Component {
  FK_COMPONENT(FuzzletSpriteController)

 public:
  eng::Ref<eng::SpriteRenderer> mySprite;

  void OnPhysicsStep() override;
};

}  // namespace fk
