/*
 * Starts short visual effects from component callbacks and lets tweens or the clock carry them to
 * their end. The fading label and the light flash take a time in OnStart and compute their value
 * from it in physics steps until half a second has passed; the others hand their motion to tweens
 * or an animator. ParticlePlayer and DamageSmoke also schedule, by registered name, a method that
 * switches their own object off, so that switching it on again replays the effect. Both smoke
 * effects share one fade and one check of their lists.
 */
#include "level_objects/burst_effects.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/random.h"
#include "platform/tween/component_tweens.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
// Keeps the colour channels at white, so a material that starts white changes in alpha alone.
const eng::Color kClearWhite{1, 1, 1, 0};

// The puff lists are set in scene data; a short list is reported once instead of read past.
bool PuffListsFit(const eng::SceneObject& owner, const char* what, size_t puffs, size_t renderers,
                  size_t wanted) {
  // Longer lists pass; the callers read just the first `wanted` entries.
  if (puffs >= wanted && renderers >= wanted) return true;
  eng::Log::Error(std::string(what) + " on '" + owner.GetName() + "': needs " + std::to_string(wanted) +
                  " puffs and renderers, has " + std::to_string(puffs) + " and " + std::to_string(renderers));
  return false;
}

// Holds for 0.5 s and fades for 0.25 s, so it ends together with the 0.75 s puff tweens. A null
// renderer is skipped.
void FadeOut(eng::Renderer* r) {
  if (r) eng::tween::MaterialColor(r, kClearWhite, 0.25f).SetDelay(0.5f);
}
}  // namespace

void StartText::Describe(eng::ClassBuilder<StartText>& c) { c.Field("mySprite", &StartText::mySprite).Required(); }

void StartText::OnStart() {
  endTime = eng::Time::time() + 0.5f;
  if (auto* label = mySprite.Get()) label->SetColor({1, 1, 1, 0});
}

void StartText::OnPhysicsStep() {
  const float now = eng::Time::time();
  if (now > endTime) return;
  // Alpha rises as the time left shrinks: 0.5 s left gives 0, 0.25 s gives 0.5 and 0 s gives 1.
  if (auto* label = mySprite.Get())
    label->SetColor({1, 1, 1, 1 - 2 * std::clamp(endTime - now, 0.0f, 1.0f)});
}

void TextFlyIn::Describe(eng::ClassBuilder<TextFlyIn>&) {}

void TextFlyIn::OnStart() {
  eng::SceneObject* self = &Object();
  // Set before the tween is made, so the text grows from nothing. The shake begins at 0.3 s, while
  // the 0.75 s bounce is still running.
  GetTransform().SetLocalScale({0, 0, 0});
  eng::Tween::Scale(self, 1.0f, 0.75f).SetEase(eng::Ease::OutBounce);
  eng::Tween::ShakePosition(self, 0.5f, 20.0f, 30, 90, false, true).SetDelay(0.3f);
}

void ParticlePlayer::Describe(eng::ClassBuilder<ParticlePlayer>& c) {
  c.Field("myParticle", &ParticlePlayer::myParticle).Required().Method("TurnOff", &ParticlePlayer::TurnOff);
}

void ParticlePlayer::OnEnable() {
  if (auto* anim = myParticle.Get()) {
    // Replays whatever state layer 0 is in, from its beginning. With an empty name there is no
    // replay, but the switch-off below is still scheduled.
    const std::string state = anim->CurrentState(0);
    if (!state.empty()) anim->Play(state, 0, 0.0f);
  }
  // A replay within the lifetime gets the whole lifetime: the earlier switch-off would cut it short.
  static const eng::Name kTurnOff("TurnOff");
  CancelInvoke(kTurnOff);
  Invoke(kTurnOff, kLifetime);
}

void ParticlePlayer::TurnOff() { Object().SetActive(false); }

void BeamOutController::Describe(eng::ClassBuilder<BeamOutController>& c) {
  c.Field("transporterGlow", &BeamOutController::transporterGlow).Required();
}

void BeamOutController::OnStart() {
  auto* glow = transporterGlow.Get();
  if (!glow) return;
  // Puts the material at 0 first, so the tween covers the full way to 1 in 1.5 s.
  glow->GetMaterial().SetFloat("_Teleport", 0);
  eng::tween::MaterialFloat(glow, "_Teleport", 1, 1.5f);
}

void BeamUpLight::Describe(eng::ClassBuilder<BeamUpLight>& c) {
  c.Field("lightScript", &BeamUpLight::lightScript).Required();
}

void BeamUpLight::OnStart() { startTime = eng::Time::time(); }

void BeamUpLight::OnPhysicsStep() {
  // The first step leaves the light as the scene set it; later steps still measure from startTime.
  if (!firstStepDone) {
    firstStepDone = true;
    return;
  }
  const float elapsed = eng::Time::time() - startTime;
  if (elapsed > 0.5f) return;
  // The radius grows from 0.2 to 1.2 in the first 1/30 s and then holds: 0.02 s gives 0.6 + 0.2 =
  // 0.8. After half a second it is no longer written and keeps its last value.
  if (auto* light = lightScript.Get()) light->SetRadius(std::clamp(elapsed * 30, 0.0f, 1.0f) + 0.2f);
}

void DamageSmoke::Describe(eng::ClassBuilder<DamageSmoke>& c) {
  c.Field("smallSmoke", &DamageSmoke::smallSmoke)
      .Required()
      .Field("smallSmokeMaterial", &DamageSmoke::smallSmokeMaterial)
      .Method("ResetSmoke", &DamageSmoke::ResetSmoke);
}

void DamageSmoke::OnEnable() {
  struct Puff {
    eng::Vector3 start;
    // Local y reached after 0.35 s and at the end, 0.75 s. A peak below the start, as for puffs 2
    // and 3, makes the puff go down from the outset.
    float peak, floor;
  };
  static const Puff kPuffTable[kPuffs] = {
      {{-0.25f, 0.5f, 0}, 3, -1},     {{0.25f, 0.5f, 0}, 3, -1},     {{0.25f, 0.25f, 0}, -1, -4},
      {{-0.25f, 0.25f, 0}, -1, -4},   {{-0.25f, 0.5f, 0}, 1.5f, -2.5f}, {{0.25f, 0.5f, 0}, 1.5f, -2.5f},
      {{0.25f, 0.25f, 0}, -2, -5},    {{-0.25f, 0.25f, 0}, -2, -5},
  };
  static const eng::Name kResetSmoke("ResetSmoke");
  // Scheduled ahead of the list check, so an object with short lists is switched off as well.
  Invoke(kResetSmoke, 1.0f);
  if (!PuffListsFit(Object(), "DamageSmoke", smallSmoke.size(), smallSmokeMaterial.size(), kPuffs)) return;

  for (int i = 0; i < kPuffs; ++i) {
    eng::SceneObject* puff = smallSmoke[static_cast<size_t>(i)].Get();
    eng::Renderer* mat = smallSmokeMaterial[static_cast<size_t>(i)].Get();
    if (!puff) continue;
    // Tweens left from an earlier burst would go on writing position, rotation and colour over the
    // values reset below.
    eng::Tween::KillTweensOf(puff);
    if (mat) eng::Tween::KillTweensOf(mat);
    puff->SetActive(true);
    puff->GetTransform().SetLocalEulerAngles({0, 0, 0});
    // The last burst faded this material to clear; without the reset the puff would stay
    // invisible.
    if (mat) mat->GetMaterial().SetColor(eng::Color::White());
    const float turn = static_cast<float>(eng::Random::Range(200, 500));
    eng::Tween::Rotate(puff, {0, 0, turn}, 0.75f, eng::RotateMode::FullTurns);
    FadeOut(mat);

    float x = 0;
    // Puffs 0, 2 and 4 drift left, 6 and the odd ones right. Puff 4 uses the integer range, so its
    // target is a whole number.
    switch (i) {
      case 0: case 2: x = eng::Random::Range(-5.0f, -0.5f); break;
      case 4: x = static_cast<float>(eng::Random::Range(-2, 0)); break;
      case 6: x = eng::Random::Range(0.0f, 2.0f); break;
      default: x = eng::Random::Range(0.5f, 5.0f); break;
    }
    const Puff& p = kPuffTable[i];
    puff->GetTransform().SetLocalPosition(p.start);
    eng::Tween::LocalMoveX(puff, x, 0.75f);
    // Two y moves in sequence form the arc: 0.35 s slowing towards the peak, then 0.4 s speeding
    // up towards the floor. Together they last as long as the x move.
    eng::Tween::LocalMoveY(puff, p.peak, 0.35f).SetEase(eng::Ease::OutSine);
    eng::Tween::LocalMoveY(puff, p.floor, 0.4f).SetDelay(0.35f).SetEase(eng::Ease::InSine);
  }
}

// Runs 1 s after the enable, a quarter of a second after the tweens have ended.
void DamageSmoke::ResetSmoke() {
  for (size_t i = 0; i < smallSmoke.size() && i < 4; ++i)
    if (auto* puff = smallSmoke[i].Get()) puff->SetActive(false);
  Object().SetActive(false);
}

void DeathSmoke::Describe(eng::ClassBuilder<DeathSmoke>& c) {
  c.Field("mainSmoke", &DeathSmoke::mainSmoke)
      .Required()
      .Field("mainSmokeMaterial", &DeathSmoke::mainSmokeMaterial)
      .Required()
      .Field("smallSmoke", &DeathSmoke::smallSmoke)
      .Required()
      .Field("smallSmokeMaterial", &DeathSmoke::smallSmokeMaterial)
      .Required();
}

void DeathSmoke::OnEnable() {
  if (auto* main = mainSmoke.Get()) {
    eng::Tween::Scale(main, 1.5f, 0.5f).SetEase(eng::Ease::OutSine);
    eng::Tween::Rotate(main, {0, 0, 360}, 0.75f, eng::RotateMode::FullTurns);
  }
  FadeOut(mainSmokeMaterial.Get());
  // Checked after the main puff has started, so short lists cost only the small puffs.
  if (!PuffListsFit(Object(), "DeathSmoke", smallSmoke.size(), smallSmokeMaterial.size(), kSmallPuffs)) return;
  static const eng::Vector3 kCorners[kSmallPuffs] = {{-2, 2, 1}, {2, 2, 1}, {2, -2, 1}, {-2, -2, 1}};
  for (size_t i = 0; i < kSmallPuffs; ++i) {
    if (auto* puff = smallSmoke[i].Get()) {
      eng::Tween::LocalMove(puff, kCorners[i], 0.75f);
      eng::Tween::Rotate(puff, {0, 0, -360}, 0.75f, eng::RotateMode::FullTurns);
    }
    // Outside the puff check: a renderer fades even when its puff object is not set.
    FadeOut(smallSmokeMaterial[i].Get());
  }
}

}  // namespace fk
