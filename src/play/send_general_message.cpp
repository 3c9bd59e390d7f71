/*
 * Turns trigger events on an info sign into message-box text, tutorial steps and an icon effect.
 * Entering and leaving run the same three parts: the text and the tutorial steps answer only to an
 * object named "Player", the icon to whatever collider comes. The pulse is a chain of tweens that
 * restarts itself and ends when its shared id is killed, so StartIconPulse and StopIconGlow belong
 * together as a pair.
 */
#include "play/send_general_message.h"

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "common/tween_ids.h"
#include "platform/physics/collider.h"
#include "platform/tween/component_tweens.h"
#include "platform/tween/tween.h"
#include "play/game_controller.h"
#include "play/tutorial_level.h"

namespace fk {

namespace {

constexpr const char* kHitEffectBlend = "_HitEffectBlend";
constexpr float kPulseSeconds = 0.5f;
constexpr float kPulsePeak = 0.01f;
constexpr float kGlowScale = 1.3f;
constexpr float kGlowSeconds = 0.25f;
constexpr float kGlowAlpha = 2, kRestAlpha = 0.5f;

const eng::Name kHideCredits("HideCredits");

// One round is a rise of 0.5 s and a fall that waits those 0.5 s, so the two run back to back; the
// fall's completion starts the next round. The closure holds a Ref, not a pointer, and looks the
// icon up again each round, so the chain ends once the icon is gone. Both tweens need the id, or a
// kill would leave half a round running.
void Pulse(eng::Ref<eng::SpriteRenderer> ref) {
  eng::SpriteRenderer* icon = ref.Get();
  if (icon == nullptr) return;
  eng::tween::MaterialFloat(icon, kHitEffectBlend, kPulsePeak, kPulseSeconds).SetId(std::string(tween_ids::kRamping));
  eng::tween::MaterialFloat(icon, kHitEffectBlend, 0, kPulseSeconds)
      .SetDelay(kPulseSeconds)
      .SetId(std::string(tween_ids::kRamping))
      .OnComplete([ref] { Pulse(ref); });
}

}  // namespace

void StartIconPulse(eng::SpriteRenderer& icon) { Pulse(eng::Ref<eng::SpriteRenderer>(&icon)); }

// The kill comes first, so that no pulse tween works against the fade to 0. That fade carries no
// id, so the next sign's kill cannot stop it half way. A null `scaled` skips the shrink only.
void StopIconGlow(eng::SpriteRenderer& icon, eng::SceneObject* scaled, float alpha) {
  eng::Tween::Kill(std::string(tween_ids::kRamping));
  eng::tween::MaterialFloat(&icon, kHitEffectBlend, 0, kPulseSeconds);
  icon.GetMaterial().SetColor({1, 1, 1, alpha});
  if (scaled) eng::Tween::Scale(scaled, eng::Vector3(1, 1, 1), kGlowSeconds).SetEase(eng::Ease::OutBounce);
}

void SendGeneralMessage::Describe(eng::ClassBuilder<SendGeneralMessage>& c) {
  c.Field("generalMessage", &SendGeneralMessage::generalMessage)
      .Field("message", &SendGeneralMessage::message)
      .Field("specialItem", &SendGeneralMessage::specialItem)
      .Field("icon", &SendGeneralMessage::icon)
      .Field("iconObject", &SendGeneralMessage::iconObject)
      .Field("tutorialScript", &SendGeneralMessage::tutorialScript);
}

// The setting is read on each call, so the text tells the state at that moment; a stored value
// other than "on", or none, reads as OFF. The doubled backslashes leave a backslash and an n in
// the string, which the message box turns into a line break.
std::string SendGeneralMessage::SpecialItemText(int item) {
  switch (item) {
    case 4:
      return Read(keys::kMusic) == "on" ? "IN GAME MUSIC\\n\\nThe in game music\\nis currently ON."
                                        : "IN GAME MUSIC\\n\\nThe in game music\\nis currently OFF.";
    case 5:
      return Read(keys::kAudio) == "on" ? "IN GAME SOUND\\n\\nThe in game sound\\nis currently ON."
                                        : "IN GAME SOUND\\n\\nThe in game sound\\nis currently OFF.";
    case 6: return "CREDITS\\nWant to see the names\\nof the people who\\nmade this game possible?";
    case 7: return "SCREEN RESOLUTION\\n\\nChange the Resolution\\nof the screen.";
    default: return {};
  }
}

ShowGeneralMessage* SendGeneralMessage::Box() {
  // A sign in a level segment is made from a template and cannot point into the scene: it
  // writes to the play scene's message box.
  if (!generalMessage) {
    // A box found here is kept in the field, so the search runs once per sign. Without a game
    // controller the result stays null and the callers skip the text.
    if (eng::SceneObject* o = eng::Find(names::kGameController)) {
      if (auto* gc = o->GetComponent<GameController>()) generalMessage = gc->showGeneralMessage;
    }
  }
  return generalMessage.Get();
}

void SendGeneralMessage::OnTriggerEnter(eng::Collider& other) {
  ShowGeneralMessage* box = other.Object().GetName() == "Player" ? Box() : nullptr;
  if (other.Object().GetName() == "Player") {
    if (box) {
      box->HideMessage();
      box->ShowMessage(message, false);
      // Replaces the sign's own message at once: with item 4 only the music text stays. An empty
      // result, as for items 0 to 3, leaves the message standing.
      const std::string special = SpecialItemText(specialItem);
      if (!special.empty()) box->ShowMessage(special, false);
    }
    // Outside the box test, so the tutorial steps go on even when there is no message box.
    if (TutorialLevel* tutorial = tutorialScript.Get()) {
      if (specialItem == 1) tutorial->ShowArrowInJungle();
      if (specialItem == 2) tutorial->NowHidingInJungle();
      if (specialItem == 3) tutorial->HideArrow();
    }
  }
  if (eng::SpriteRenderer* glow = icon.Get()) {
    glow->GetMaterial().SetColor({1, 1, 1, kGlowAlpha});
    if (iconObject) {
      eng::Tween::Scale(iconObject.Get(), eng::Vector3(kGlowScale, kGlowScale, kGlowScale), kGlowSeconds)
          .SetEase(eng::Ease::OutBounce);
    }
    StartIconPulse(*glow);
  }
}

void SendGeneralMessage::OnTriggerExit(eng::Collider& other) {
  ShowGeneralMessage* box = other.Object().GetName() == "Player" ? Box() : nullptr;
  if (other.Object().GetName() == "Player") {
    if (TutorialLevel* tutorial = tutorialScript.Get()) {
      if (specialItem == 1) tutorial->ShowArrowInJungle();
      if (specialItem == 2) tutorial->ExitingHidingSpace();
      if (specialItem == 3) tutorial->HideArrow();
    }
  }
  if (other.Object().GetName() == "Player" && box) {
    box->HideMessage();
    // The icon's object has to carry the receiver of HideCredits, as the message is sent with
    // RequireReceiver.
    if (specialItem == 6 && icon) {
      icon->Object().SendMessage(kHideCredits, {}, eng::SendOptions::RequireReceiver);
    } else if (specialItem == 7) {
      box->ShowMessage(SpecialItemText(7), false);  // the resolution text stays on screen
    }
  }
  if (eng::SpriteRenderer* glow = icon.Get()) StopIconGlow(*glow, iconObject.Get(), kRestAlpha);
}

}  // namespace fk
