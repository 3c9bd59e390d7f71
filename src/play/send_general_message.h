#pragma once
// An info sign: while the player stands in its trigger its text shows in the message box; the
// icon glows and pulses while anything stands in it. Special items 4 to 7 drive the walk-in menu
// level's signs; 1 to 3 belong to the jungle tutorial.

#include <string>

#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"
#include "play/show_general_message.h"

namespace fk {

class TutorialLevel;

class SendGeneralMessage : public eng::Component {
 public:
  eng::Ref<ShowGeneralMessage> generalMessage;  // unset: the play scene's message box
  std::string message;
  int specialItem = 0;  // 0 plain; 1-3 jungle-tutorial steps, 4 music, 5 sound, 6 credits, 7 resolution
  eng::Ref<eng::SpriteRenderer> icon;
  eng::ObjectRef iconObject;
  eng::Ref<TutorialLevel> tutorialScript;  // the jungle tutorial, for special items 1 to 3

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  // The text special item 4 to 7 shows on entering (empty for the others).
  static std::string SpecialItemText(int item);

  FK_COMPONENT(SendGeneralMessage)

 private:
  ShowGeneralMessage* Box();
};

// The icon pulse of the info signs: "_HitEffectBlend" up and down every second until a leave
// kills the tweens with id "Ramping" (every sign's pulse at once).
void StartIconPulse(eng::SpriteRenderer& icon);
void StopIconGlow(eng::SpriteRenderer& icon, eng::SceneObject* scaled, float alpha);

}  // namespace fk
