#pragma once
// One-shot effects that run by themselves on their objects: texts that fade or fly in, a
// particle animation that switches itself off, a teleport glow, a light flash, and the hit and
// death smoke puffs.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/light_2d.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

// Fades its label in over half a second, one physics step at a time.
class StartText : public eng::Component {
  FK_COMPONENT(StartText)
 public:
  eng::Ref<eng::HudWidget> mySprite;
  float endTime = 0;

  void OnStart() override;
  void OnPhysicsStep() override;
};

class TextFlyIn : public eng::Component {
  FK_COMPONENT(TextFlyIn)
 public:
  void OnStart() override;
};

// Replays its animation each time it is enabled and switches its object off again after; enabled
// again before that, it replays from the start and stays on for a whole lifetime.
class ParticlePlayer : public eng::Component {
  FK_COMPONENT(ParticlePlayer)
 public:
  static constexpr float kLifetime = 0.66f;
  eng::Ref<eng::Animator> myParticle;

  void OnEnable() override;
  void TurnOff();
};

class BeamOutController : public eng::Component {
  FK_COMPONENT(BeamOutController)
 public:
  eng::Ref<eng::SpriteRenderer> transporterGlow;  // its material's "_Teleport" is the glow amount
  void OnStart() override;
};

class BeamUpLight : public eng::Component {
  FK_COMPONENT(BeamUpLight)
 public:
  eng::Ref<eng::Light2D> lightScript;
  float startTime = 0;
  bool firstStepDone = false;

  void OnStart() override;
  void OnPhysicsStep() override;
};

// The hit puff: eight puffs burst outward and fall; every enable is a fresh burst.
class DamageSmoke : public eng::Component {
  FK_COMPONENT(DamageSmoke)
 public:
  static constexpr int kPuffs = 8;
  std::vector<eng::ObjectRef> smallSmoke;
  std::vector<eng::Ref<eng::Renderer>> smallSmokeMaterial;

  void OnEnable() override;
  void ResetSmoke();
};

// The death puff: a main puff swells while four small ones fly to the corners. Plays once per
// object (a second enable starts from where the first ended).
class DeathSmoke : public eng::Component {
  FK_COMPONENT(DeathSmoke)
 public:
  static constexpr int kSmallPuffs = 4;
  eng::ObjectRef mainSmoke;
  eng::Ref<eng::Renderer> mainSmokeMaterial;
  std::vector<eng::ObjectRef> smallSmoke;
  std::vector<eng::Ref<eng::Renderer>> smallSmokeMaterial;

  void OnEnable() override;
};

}  // namespace fk
