#pragma once
// A collectable (a gem of one of the four colours, or a food can). Cans wait where they hang;
// gems are ejected from their pools by "AnimateGem", fly on a fixed arc while spinning, rest
// 8 s where they land (blinking in the last 2 s) and go back to their pool unless the player
// takes them first. A pickup is counted by the GameController by the object's name.

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class GameController;
class LevelManager;

class RewardController : public eng::Component {
 public:
  // ---- fields as the scene sets them ----
  eng::Ref<GameController> gc;  // found at creation from "gameController"
  eng::Ref<LevelManager> lm;    // set on a segment's cans
  eng::Ref<eng::Collider> myCollider;
  eng::Ref<eng::SpriteRenderer> myRenderer;
  eng::ObjectRef altQTC;  // shown while flying, blinking and being taken
  eng::Ref<eng::AudioSource> myAudio;
  int scoreValue = 0;           // points when taken, >= 0
  float objectScaleUp = 1.25f;  // factor of its scale in the pop when taken
  eng::Vector2 GemMotion;    // displacement per physics step while flying
  // Base speeds of a thrown gem: without them a gem would hang where it was thrown, never land
  // and never time out, so a gem that sets none falls under this pull and these limits.
  eng::Vector2 gemSpeed{0, -0.02f};     // change of GemMotion per physics step
  eng::Vector2 gemTopSpeed{0.1f, 0.3f};  // per-axis limit of GemMotion

  // ---- state ----
  int turnDirection = 1;
  float turnValue = 0;
  bool freefalling = false;
  float delayTimer = 0;
  bool timeOutActive = false;
  float timeout = 0;
  bool flashOn = true;
  float flashTimer = 0;

  // ---- operations ----
  // Ejection direction -3 to 4 (see the table in the source); others keep the motion.
  void AnimateGem(int direction);
  void DisableColliders();
  void EnableColliders();
  // Back into the pool: hidden and deactivated.
  void HideItem();

  bool Flying() const { return freefalling; }
  eng::Vector2 BaseSpeed() const { return baseSpeed_; }
  eng::Vector2 BaseTopSpeed() const { return baseTopSpeed_; }

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(RewardController)

 private:
  void Land();
  void PickUp();
  void ShowAlt(bool shown);
  // Back to how its pool holds it: no lifetime, blink, spin or flight.
  void ResetLife();

  // Every ejection starts from the values the item was created with.
  eng::Vector2 baseSpeed_;
  eng::Vector2 baseTopSpeed_;
};

}  // namespace fk
