#include "enemies/transporter_shader.h"

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace fk {

namespace {
constexpr double kBeamSeconds = 1.0;
constexpr const char* kTeleport = "_Teleport";
constexpr const char* kDistortion = "_Distortion";

float Clamp01(double v) { return static_cast<float>(v < 0 ? 0 : (v > 1 ? 1 : v)); }
double Now() { return eng::Engine::Current().GameTime(); }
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
  if (!beamingIn) return;
  if (eng::SpriteRenderer* effect = teleporterScript.Get()) effect->SetAlpha(1);
  SetTeleportAmount(1);
  SetShadowAlpha(0);
}

void Transporter_Shader::SetTeleportAmount(float amount) {
  if (eng::SpriteRenderer* effect = teleporterScript.Get()) effect->GetMaterial().SetFloat(kTeleport, amount);
}

void Transporter_Shader::SetShadowAlpha(float alpha) {
  if (eng::SpriteRenderer* shadow = palletShadow.Get()) shadow->SetColor({1, 1, 1, alpha});
}

eng::Routine Transporter_Shader::StartBeamingIn() {
  const double end = Now() + kBeamSeconds;
  for (;;) {
    const float amount = Clamp01(end - Now());
    SetTeleportAmount(amount);
    SetShadowAlpha(1 - amount);
    if (Now() >= end) break;
    co_await eng::NextFrame{};
  }
}

eng::Routine Transporter_Shader::StartBeamingOut() {
  const double end = Now() + kBeamSeconds;
  for (;;) {
    const float distortion = Clamp01(Now() - end + 1);
    for (const auto& ref : myMaterials) {
      if (eng::Renderer* renderer = ref.Get()) renderer->GetMaterial().SetFloat(kDistortion, distortion);
    }
    SetShadowAlpha(Clamp01(end - Now()));
    if (Now() >= end) break;
    co_await eng::NextFrame{};
  }
}

}  // namespace fk
