#pragma once
// Cut scene 2's Fuzzlet: beams in and out of the jungle, jumps and lands, and switches the
// scene from the jungle to the cargo bay and the bridge. Animation events call the handlers.

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class FuzzletCutScene02 : public eng::Component {
  FK_COMPONENT(FuzzletCutScene02)

 public:
  // ---- fields as the scene sets them ----
  eng::ObjectRef fuzzletRotator;  // may be absent
  eng::Ref<eng::Animator> fuzzletAnim;
  eng::Ref<eng::Renderer> teleporter;  // its material's teleport amount is the beam value
  eng::Ref<eng::AudioSource> transporterAudio, fuzzletAudio;
  eng::AudioClip fuzzletJumpSound, fuzzletLandSound;
  bool beamingIn = false;
  eng::ObjectRef fuzzletObject;
  eng::Ref<eng::Animator> myAnim;
  eng::ObjectRef jungleScene, cargoBayScene, bridgeScene, musicObject, fuzzletShadow;
  eng::ObjectRef blackObject;  // may be absent
  eng::Ref<eng::Renderer> blackMaterial;
  eng::ObjectRef tempText, textCamera;
  eng::Ref<eng::SpriteRenderer> palletShadow;  // may be absent

  // ---- animation events ----
  void BeamIn();
  void PlayMusic();
  void PlayJumpAnim();
  void LandingAnim();
  void HideFuzzlet();
  void BeamUp();
  void StartBridgeScene();
  void TurnShadowOn();
  void TurnShadowOff();
  void FlipFuzzlet() {}
  void JumpEnding() {}

  // The cargo bay replaces the jungle (1.5 s after BeamUp; a delayed call, so that it comes
  // even when the actor's own object is hidden by then).
  void StartCargoBayScene();

  // The beam value: 1 beamed away, 0 here.
  void UpdateBeam(float value);

  void OnStart() override;

 private:
  void SetBlackAlpha(float alpha);
  void BeamedIn();
};

}  // namespace fk
