#pragma once
// The player creature, the Fuzzlet, on the object "Player". It rides the platformer framework
// (body controller, character core, walk, jump, wall-cling and wall-jump abilities, input hub)
// and adds the game's side: status, presentation (animation by movement mode, the edge-lean
// pose and shadow, walk shake, purrs, landings, outfit pieces), the report of the segment
// reached, death and the exit, contacts by tag, squishing, damage, the sonic attack, the shield
// and the per-frame handling of the bindings.
//
// The level-play controller is reached through its fields and operations; a scene without one
// (tutorials, the editor's test play) skips every call into it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/controllers.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/physics/collider.h"
#include "platform/platformer/body_controller.h"
#include "platform/platformer/character_core.h"
#include "platform/platformer/input_hub.h"
#include "platform/platformer/jump_ability.h"
#include "platform/platformer/movement_mode.h"
#include "platform/platformer/one_shot_sound_player.h"
#include "platform/platformer/walk_ability.h"
#include "platform/platformer/wall_jump_ability.h"
#include "platform/render/light_2d.h"
#include "platform/render/sprite_renderer.h"
#include "play/level_player.h"

namespace fk {

class GameController;
class SonicAttack;

class PlayerController : public eng::Component, public eng::OneShotSoundPlayer, public LevelPlayer {
  FK_COMPONENT(PlayerController)

 public:
  enum class PlayerStatus : int { active = 0, transporting = 1, damaged = 2, dead = 3, squishingApe = 4 };

  // The animator layer of the short poses (hurt, death, shield, squish, sonic attack) drawn
  // over the movement states; its "none" state has no art of its own.
  static constexpr int kPoseLayer = 1;

  // Sound slots of fuzzletSounds.
  static constexpr int kPurrSound = 0, kHurtSound = 1, kPickupSound = 2, kBigLandingSound = 3, kLandingSound = 4,
                       kWalkRumbleSound = 5, kJumpSound = 6;
  static constexpr int kFurTufts = 16;

  // ---- fields as the scene sets them ----
  PlayerStatus status = PlayerStatus::active;
  eng::MovementMode animState = eng::MovementMode::None;
  float damageDuration = 2;  // seconds

  eng::Ref<eng::BodyController> bodyControllerScript;
  eng::Ref<eng::CharacterCore> characterScript;
  eng::Ref<eng::WalkAbility> horizMoveScript;
  eng::Ref<eng::JumpAbility> jumpScript;
  eng::Ref<eng::WallJumpAbility> wallJumpScript;
  eng::Ref<eng::InputHub> inputManagerScript;
  eng::Ref<GameController> gc;  // found by name "gameController" at start when not set
  eng::ObjectRef tutorial;      // the tutorial level's object, in tutorial scenes only
  eng::Ref<Controllers> controllers;

  eng::ObjectRef playerSprite;
  eng::Ref<eng::Animator> anim;
  eng::ObjectRef shadow;
  std::vector<eng::ObjectRef> furTufts, redFurTufts;  // 16 each
  std::vector<eng::AudioClip> fuzzletSounds;           // 7 slots
  eng::Ref<eng::AudioSource> myAudio;
  eng::Ref<eng::AudioSource> myAudioOneShot;
  eng::AudioClip enterPortalSound;
  eng::AudioClip shieldSound, sonicAttackSound, deathSound;  // over whatever the one-shot voice plays
  eng::Ref<eng::AudioListener> myListener;
  eng::Ref<eng::Collider> myCollider;

  std::vector<eng::ObjectRef> hatObject;        // outfits 1 to 20
  std::vector<eng::ObjectRef> mouthObject;      // 8
  std::vector<eng::ObjectRef> accessoryObject;  // 6
  std::vector<eng::Ref<eng::SpriteRenderer>> coloredOutfits;  // 6

  // Abilities and lights.
  eng::Ref<SonicAttack> sonicAttack;
  eng::ObjectRef shield;
  eng::Ref<eng::Light2D> lightColor, lightColorAccessory;

  // Effect templates: the death puff, made once where the player dies, and the dust of a landing
  // from a fall, made at the first such landing and replayed at the feet on every later one.
  eng::ObjectRef deathPuff, landingDust;

  // Touch pads and buttons.
  eng::ObjectRef jumpInput, motionInput, jumpAltInput, motionAltInput;
  eng::ObjectRef sonicButton, shieldButton;

  // ---- state others read and write ----
  std::array<float, 2> lastPosY{};  // [0] y at the last physics step, [1] the one before
  float nextPurr = -1;
  bool hitWall = false;
  bool bigFall = false;
  float dropTime = 0;
  bool leaning = false;
  eng::Vector3 offsetTarget;  // sprite x, y offset and roll in degrees
  bool ignoreHits = false;
  bool shieldOn = false;
  bool disableShield = false;
  bool sonicAttackRequest = false, shieldRequest = false;
  bool tutorialSonicPressed = false, tutorialShieldPressed = false;
  bool switchActive = false;
  // Copies of the keyboard keys, taken at start.
  int k_left = kNoKey, k_right = kNoKey, k_up = kNoKey, k_down = kNoKey, k_jump = kNoKey;
  int k_shields = kNoKey, k_sonic = kNoKey, k_zoom = kNoKey, k_menu = kNoKey;

  // ---- operations ----
  void PlaySoundOneShot(int soundID, float pitch, float time, float volume, bool stopAudio) override;
  void PlaySound(int soundID, float pitch, float time, float volume);
  void PlayEnterPortalSound();
  void PauseAudio();
  void UnpauseAudio();
  void SetNextPurr(eng::Vector2 purrTime);
  void DoJump(float duration);
  void DieNow();
  void ExitLevel(float xPos);
  void DisablePlayer() override;
  void SetCaged(bool caged) override;
  void ReEnableMoveScript();
  void ReturningFromBonusRoom();
  void TurnOffDamageFlicker();
  void EndApeSquishedStatus();
  void SetStatusToActive();
  void BackToActive();
  void JumpingNow();
  void PlayJumpSound();
  // Starts a pose on the pose layer; nothing replaces the death pose but "none".
  void PlayPose(std::string_view pose);
  void AdjustPlayer(float y);
  void ResetFur();
  void EndIgnoreHits();
  void ShowNormalFur();

  // Hazards and enemies.
  void HitByLaser();
  void IncomingDamage(eng::Vector2 newDamage);
  void DeathByRisingLava();
  void DisableShieldNow();
  void SonicAttackRequest();
  void ShieldRequest();
  void TutorialSonicPressed();
  void TutorialShieldPressed();
  // The damage period; its argument is not read.
  eng::Routine TakeDamage(int theDamage);

  // The segment reached at height y.
  static int SegmentAt(float y);
  // The edge-lean row of a ground-contact pattern: sprite target, lean, shadow x factor (times
  // the facing sign) and shadow width.
  struct LeanRow {
    eng::Vector3 target;
    bool leaning;
    float shadowX;
    float shadowScale;
  };
  static LeanRow LeanFor(int groundContacts);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  void ModeChanged(eng::MovementMode m);
  void IdleStep();
  void ApplyFacing();
  void FollowLeanTarget();
  void WalkShakeBegin(bool first);
  void WalkShakeStop();
  void ShowOutfit();
  void ArrangeTouchControls();
  void StartGamepadCheck();
  eng::Routine GamepadCheck();
  void PlayLandingDust();
  void ShowFur(bool red);
  void FlipFur();
  void PlayOver(const eng::AudioClip& clip);  // a one-shot over the one-shot voice
  void Freeze();  // the contact collider, body and character off
  void SubmitMission(int code) const;
  void SendAnalytics(const char* ending) const;
  bool Fired(int binding, bool keyUpCheck = false) const;

  // Contacts and abilities.
  void ContactEntry(eng::Collider& other);
  void SquishGlommer(eng::SceneObject& enemy);
  void SquishSandWorm(eng::SceneObject& enemy);
  void TrappedApe(eng::SceneObject& enemy);
  void Squish(eng::SceneObject& enemy);
  void ThrowGem(int colour, eng::Vector3 at, int direction);
  void StartDamage();
  void HandleInput();
  void FireProjectile();
  void StartShield();
  void StartTutorialRoutine();
  eng::Routine ShieldRoutine();
  eng::Routine TutorialPowerUps();

  // A copy (from a template) owns none of the original's routines, nor its landing dust in play.
  template <typename T>
  struct Own {
    T handle;
    Own() = default;
    Own(const Own&) {}
    Own& operator=(const Own&) { return *this; }
  };
  Own<eng::RoutineHandle> shieldRoutine_;
  Own<eng::RoutineHandle> tutorialRoutine_;
  Own<eng::ObjectRef> landingDust_;
};

}  // namespace fk
