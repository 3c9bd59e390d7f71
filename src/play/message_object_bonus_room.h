#pragma once
// A bonus-room info sign: shows its text from its segment's LevelManager or its bonus room while
// anything stands in its trigger, with the icon glowing and pulsing.

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "play/sign_texts.h"

namespace fk {

class MessageObjectBonusRoom : public eng::Component {
 public:
  eng::Ref<SignTexts> lm;  // the segment's LevelManager or the bonus room that holds the texts
  int id = 0;  // index into lm.textMessageInfo
  eng::Ref<eng::SpriteRenderer> icon;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  FK_COMPONENT(MessageObjectBonusRoom)
};

}  // namespace fk
