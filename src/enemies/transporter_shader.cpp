/*
 * Plays a one-second beam effect as coroutines that update once per frame. Beaming in lowers
 * _Teleport from 1 to 0 on one sprite while the shadow appears; beaming out raises _Distortion
 * from 0 to 1 on a list of renderers while the shadow fades. Progress comes from the clock, so
 * frame rate does not change the duration.
 */
#include "enemies/transporter_shader.h"

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace fk {

namespace {
constexpr float kBeamSeconds = 1.0f;
constexpr const char* kTeleport = "_Teleport";
constexpr const char* kDistortion = "_Distortion";

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

void Transporter_Shader::Describe(eng::ClassBuilder<Transporter_Shader>& c) {
  c.Field("beamingIn", &Transporter_Shader::beamingIn)
      .Field("teleporterScript", &Transporter_Shader::teleporterScript)
      .Field("myMaterials", &Transporter_Shader::myMaterials)
      .Field("palletShadow", &Transporter_Shader::palletShadow)
      .Method("StartBeamingIn", &Transporter_Shader::StartBeamingIn)
      .Method("StartBeamingOut", &Transporter_Shader::StartBeamingOut);
}

void Transporter_Shader::OnCreate() {
  // Sets the same values as the first frame of StartBeamingIn, so the object does not show up
  // fully formed before that routine runs.
  if (!beamingIn) return;
  if (eng::SpriteRenderer* effect = teleporterScript.Get()) effect->SetAlpha(1);
  SetTeleportAmount(1);
  SetShadowAlpha(0);
}

void Transporter_Shader::SetTeleportAmount(float amount) {
  if (eng::SpriteRenderer* effect = teleporterScript.Get()) effect->GetMaterial().SetFloat(kTeleport, amount);
}

void Transporter_Shader::SetShadowAlpha(float alpha) {
  // Writes white along with the alpha, replacing any tint the shadow had.
  if (eng::SpriteRenderer* shadow = palletShadow.Get()) shadow->SetColor({1, 1, 1, alpha});
}

eng::Routine Transporter_Shader::StartBeamingIn() {
  const float end = eng::Time::time() + kBeamSeconds;
  for (;;) {
    // The seconds left serve directly as the fraction, which works only while kBeamSeconds is 1.
    // With 0.75 s left, the amount is 0.75 and the shadow alpha 0.25.
    const float amount = Clamp01(end - eng::Time::time());
    SetTeleportAmount(amount);
    SetShadowAlpha(1 - amount);
    // Checked after the update, so the last pass writes exactly 0 and 1 before ending.
    if (eng::Time::time() >= end) break;
    co_await eng::NextFrame{};
  }
}

eng::Routine Transporter_Shader::StartBeamingOut() {
  const float end = eng::Time::time() + kBeamSeconds;
  for (;;) {
    // Here end - 1 is the start time, again relying on a one-second beam: 0.25 s in, distortion is
    // 0.25 and shadow alpha 0.75.
    const float distortion = Clamp01(eng::Time::time() - end + 1);
    for (const auto& ref : myMaterials) {
      if (eng::Renderer* renderer = ref.Get()) renderer->GetMaterial().SetFloat(kDistortion, distortion);
    }
    SetShadowAlpha(Clamp01(end - eng::Time::time()));
    if (eng::Time::time() >= end) break;
    co_await eng::NextFrame{};
  }
}

}  // namespace fk
