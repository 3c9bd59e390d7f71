#pragma once
// A bonus-room info sign: shows its text from the room's LevelManager while anything stands in
// its trigger, with the icon glowing and pulsing.

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "play/level_manager.h"

namespace fk {

class MessageObjectBonusRoom : public eng::Component {
 public:
  eng::Ref<LevelManager> lm;
  int id = 0;  // index into lm.textMessageInfo
  eng::Ref<eng::SpriteRenderer> icon;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  FK_COMPONENT(MessageObjectBonusRoom)
};

}  // namespace fk
