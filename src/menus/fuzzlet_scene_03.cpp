/*
 * Answers handlers registered by name with cross-fades between animations, starting from the fall
 * that OnStart plays. The shadow follows the pose: LandAnim shows it and JumpAnim hides it.
 */
#include "menus/fuzzlet_scene_03.h"

#include "platform/core/scene_object.h"

namespace fk {

namespace {
constexpr float kAnimFadeSeconds = 0.1f;
}

// ScreachNow and PlayCrashSound are registered although their bodies are empty, so the names stay
// bound to a handler.
void Fuzzlet_Scene03::Describe(eng::ClassBuilder<Fuzzlet_Scene03>& c) {
  c.Field("myAnim", &Fuzzlet_Scene03::myAnim)
      .Field("myAudio", &Fuzzlet_Scene03::myAudio)
      .Field("crashSound", &Fuzzlet_Scene03::crashSound)
      .Field("purrSound", &Fuzzlet_Scene03::purrSound)
      .Field("screachSound", &Fuzzlet_Scene03::screachSound)
      .Field("shadow", &Fuzzlet_Scene03::shadow)
      .Field("smokeObject", &Fuzzlet_Scene03::smokeObject)
      .Method("LandAnim", &Fuzzlet_Scene03::LandAnim)
      .Method("JumpAnim", &Fuzzlet_Scene03::JumpAnim)
      .Method("PurrNow", &Fuzzlet_Scene03::PurrNow)
      .Method("ShowSmoke", &Fuzzlet_Scene03::ShowSmoke)
      .Method("ScreachNow", &Fuzzlet_Scene03::ScreachNow)
      .Method("PlayCrashSound", &Fuzzlet_Scene03::PlayCrashSound);
}

void Fuzzlet_Scene03::OnStart() {
  // Starts outright, with no blend, unlike the later changes.
  if (eng::Animator* anim = myAnim.Get()) anim->Play("falling");
}

void Fuzzlet_Scene03::LandAnim() {
  if (eng::Animator* anim = myAnim.Get()) anim->CrossFadeSeconds("jumpLanding", kAnimFadeSeconds);
  // OnStart does not touch the shadow, so during the first fall it is as the scene data sets it.
  eng::SetActive(shadow, true);
}

void Fuzzlet_Scene03::JumpAnim() {
  if (eng::Animator* anim = myAnim.Get()) anim->CrossFadeSeconds("jump", kAnimFadeSeconds);
  eng::SetActive(shadow, false);
}

void Fuzzlet_Scene03::PurrNow() {
  if (eng::Animator* anim = myAnim.Get()) anim->CrossFadeSeconds("purr", kAnimFadeSeconds);
}

void Fuzzlet_Scene03::ShowSmoke() { eng::SetActive(smokeObject, true); }

}  // namespace fk
