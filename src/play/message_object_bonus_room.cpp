/*
 * Entering the trigger asks the text holder for the sign with this id and lights the icon; leaving
 * hides the text and dims the icon. The two halves are independent, so a sign without an icon
 * still shows its text.
 */
#include "play/message_object_bonus_room.h"

#include "platform/tween/tween.h"
#include "play/send_general_message.h"

namespace fk {

namespace {
constexpr float kGlowScale = 1.5f;
constexpr float kGlowSeconds = 0.25f;
constexpr float kGlowAlpha = 0.75f, kRestAlpha = 0.25f;
}  // namespace

void MessageObjectBonusRoom::Describe(eng::ClassBuilder<MessageObjectBonusRoom>& c) {
  c.Field("lm", &MessageObjectBonusRoom::lm).Field("id", &MessageObjectBonusRoom::id).Field("icon", &MessageObjectBonusRoom::icon);
}

void MessageObjectBonusRoom::OnTriggerEnter(eng::Collider&) {
  if (SignTexts* manager = lm.Get()) manager->SendOutMessage(id);
  if (eng::SpriteRenderer* glow = icon.Get()) {
    glow->GetMaterial().SetColor({1, 1, 1, kGlowAlpha});
    // The bounce up to 1.5 takes a quarter of a second, and the pulse is started without waiting
    // for it.
    eng::Tween::Scale(&glow->Object(), eng::Vector3(kGlowScale, kGlowScale, kGlowScale), kGlowSeconds)
        .SetEase(eng::Ease::OutBounce);
    StartIconPulse(*glow);
  }
}

void MessageObjectBonusRoom::OnTriggerExit(eng::Collider&) {
  if (SignTexts* manager = lm.Get()) manager->HideMessage();
  if (eng::SpriteRenderer* glow = icon.Get()) StopIconGlow(*glow, &glow->Object(), kRestAlpha);
}

}  // namespace fk
