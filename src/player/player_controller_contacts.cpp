// PlayerController: contacts by tag, squishing, the damage period, the hazard entries, the sonic
// attack, the shield, the per-frame bindings and the touch arrangement.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/mission_task_type.h"
#include "common/screen_shape.h"
#include "common/stored_keys.h"
#include "common/tags.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "play/camera_controller.h"
#include "play/camera_controller_vertical.h"
#include "platform/system/system_services.h"
#include "play/game_controller.h"
#include "play/tutorial_level.h"
#include "player/player_controller.h"
#include "player/sonic_attack.h"

namespace fk {

namespace {

using eng::MovementMode;
using Status = PlayerController::PlayerStatus;

// ---- squishing ----
constexpr float kGlommerAbove = 0.5f;  // the enemy's centre may be this far above the last y
constexpr float kSquishSide = 0.5f;    // dx below this throws right and squishes to side 1
constexpr int kGlommerScore = 50, kSandWormScore = 100, kTrappedApeScore = 150;
constexpr float kSquishStatusSeconds = 1;
constexpr int kRedGem = 0, kBlueGem = 2, kYellowGem = 3;
const eng::Vector3 kGemOffset{0, 1, 0};
// One gem flies for each entry, so a trapped ape yields four; the sign and size go to SpawnGem as
// its direction.
constexpr std::array<int, 4> kApeGemDirections{-1, -2, 1, 2};

// ---- damage ----
constexpr float kFurFlipSeconds = 0.1f;
constexpr float kHurtPitchMin = 0.95f, kHurtPitchMax = 1.05f;

// ---- abilities ----
constexpr float kSpriteScaleUnit = 0.28f;  // the sprite's x scale per facing unit
constexpr float kPurrBlend = 0.1f;
// The shield is steady for 3 s, then blinks for about 2 s in cycles of 0.2 s hidden and 0.2 s
// shown, roughly five cycles. It protects through both parts, about 5 s in all.
constexpr float kShieldSeconds = 3, kShieldBlinkSeconds = 2, kShieldBlinkPhase = 0.2f;
constexpr float kLightRange = 10;

// ---- touch layout ----
const eng::Vector3 kSonicButtonDefault{347, -128, 0}, kSonicButtonNarrow{250, -128, 0};
const eng::Vector3 kShieldButtonDefault{532, -128, 0}, kShieldButtonNarrow{414, -128, 0};
constexpr float kGamepadCheckSeconds = 1;

// ---- analytics ----
constexpr const char* kSonicEnding = "_SonicAttackUsed";
constexpr const char* kShieldEnding = "_ShieldUsed";

const eng::Name kSquished("Squished");
const eng::Name kAttacking("Attacking");
const eng::Name kGettingEatenByPlant("GettingEatenByPlant");
const eng::Name kFlipSwitch("FlipSwitch");
const eng::Name kEnterPortal("EnterPortal");
const eng::Name kPlayerOutOfRange("PlayerOutOfRange");
const eng::Name kTakeDamage("TakeDamage");
const eng::Name kEndApeSquishedStatus("EndApeSquishedStatus");
const eng::Name kShowSquishSmoke("ShowSquishSmoke");
const eng::Vector2 kHitCameraShake{0.5f, 8};

// Enemies are told apart by object name as well as by tag: the name carries the state they are in,
// so the contact code depends on these exact spellings.
constexpr std::string_view kPlantTrapAttacking = "plantTrapAttacking";
constexpr std::string_view kSandwormIdle = "sandwormIdle";
constexpr std::string_view kApeTrapped = "apeTrapped";

bool IsLava(const std::string& tag) { return tag == tags::kLava || tag == tags::kLavaFlow || tag == tags::kLavaRising; }

// Either light may be absent; the other still takes the colour.
void SetLights(const eng::Ref<eng::Light2D>& a, const eng::Ref<eng::Light2D>& b, eng::Color colour) {
  if (eng::Light2D* l = a.Get()) l->color = colour;
  if (eng::Light2D* l = b.Get()) l->color = colour;
}

}  // namespace

// ---- contacts --------------------------------------------------------------------------------

void PlayerController::OnTriggerEnter(eng::Collider& other) { ContactEntry(other); }

void PlayerController::OnTriggerStay(eng::Collider& other) {
  // Nothing is repeated during a damage period, the light shading below included, which holds its
  // last value until the period ends.
  if (status == Status::damaged) return;
  const std::string& tag = other.Object().GetTag();
  // Switches and computers act on entry only. Passed on from here, the flip message to a switch
  // would be sent again for as long as the player stands in it.
  if (tag == tags::kSwitches || tag == tags::kComputer) return;
  if (tag == tags::kLavaLight) {
    // Grey by distance in the plane: white at the light, black from 10 units away.
    const eng::Vector2 d = GetTransform().Position().XY() - other.Object().GetTransform().Position().XY();
    // At 2.5 units the grey is 1 - 2.5/10 = 0.75. The clamp keeps a distance of 15 at 0 instead of
    // letting it go negative.
    const float v = 1 - std::clamp(d.Length(), 0.0f, kLightRange) / kLightRange;
    SetLights(lightColor, lightColorAccessory, {v, v, v, 1});
    return;
  }
  // A hazard or enemy still touched when a damage period ends acts again at once.
  ContactEntry(other);
}

void PlayerController::OnTriggerExit(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  const std::string& tag = o.GetTag();
  if (tag == tags::kSwitches) {
    switchActive = false;
  } else if (tag == tags::kGunTarget) {
    o.BroadcastMessage(kPlayerOutOfRange);
  } else if (tag == tags::kLavaLight) {
    SetLights(lightColor, lightColorAccessory, {0, 0, 0, 1});
  }
}

void PlayerController::ContactEntry(eng::Collider& other) {
  // While the player is transporting no contact counts, not even the portal, which OnTriggerStay
  // would otherwise report again and so repeat the bonus room request.
  if (status == Status::transporting) return;
  eng::SceneObject& o = other.Object();
  const std::string& tag = o.GetTag();
  GameController* controller = gc.Get();
  if (tag == tags::kProjectiles) {
    // A damaged player leaves the projectile in flight. A shielded one still uses it up: it is
    // switched off here before TakeDamage refuses the hit.
    if (status != Status::damaged) {
      o.SetActive(false);
      StartDamage();
    }
  } else if (IsLava(tag)) {
    // A dead player passes this test too, but TakeDamage returns at once for that status, so no
    // second death follows.
    if (status == Status::active || status == Status::dead || status == Status::squishingApe) StartDamage();
  } else if (tag == tags::kPlantTrap) {
    // A trap already attacking is left alone. Otherwise it is told of the player even during a
    // damage period, when only the new hit is skipped.
    if (o.GetName() != kPlantTrapAttacking) {
      if (status != Status::damaged) StartDamage();
      o.SendMessageUpwards(kAttacking, eng::ObjectRef(&Object()));
    }
  } else if (tag == tags::kGlommer) {
    SquishGlommer(o);
  } else if (tag == tags::kSandWorm) {
    SquishSandWorm(o);
  } else if (tag == tags::kApe || tag == tags::kSpaceCat) {
    TrappedApe(o);
  } else if (tag == tags::kLavaTrigger) {
    if (controller != nullptr) controller->RaiseLavaNow();
  } else if (tag == tags::kTutorial) {
    if (controller != nullptr) controller->LoadTutorial();
  } else if (tag == tags::kComputer) {
    // The latch lets one computer contact through; further entries are ignored until switchActive
    // is cleared.
    if (!switchActive) {
      switchActive = true;
      o.SendMessage(kFlipSwitch, true, eng::SendOptions::RequireReceiver);
    }
  } else if (tag == tags::kSwitches) {
    o.SendMessage(kFlipSwitch, true, eng::SendOptions::RequireReceiver);
  } else if (tag == tags::kPortal) {
    o.SendMessage(kEnterPortal);
    if (controller != nullptr) {
      // The main gameplay object being inactive is what marks the bonus room, so the same portal
      // tag serves both directions. With no such object set, the player counts as outside and an
      // entry is requested.
      const eng::SceneObject* main = controller->mainGameplayObject.Get();
      const bool inBonusRoom = main != nullptr && !main->ActiveInHierarchy();
      if (inBonusRoom) {
        controller->ExitBonusRoomRequest();
      } else {
        controller->EnterBonusRoomRequest();
      }
    }
  }
}

void PlayerController::SquishGlommer(eng::SceneObject& enemy) {
  const eng::Vector3 e = enemy.GetTransform().Position();
  // The height compared is that of the last physics step, not the present one. With a last y of 3,
  // a Glommer centred below 3.5 is squished and one at 3.5 or higher bites. A player clinging to a
  // wall is bitten at any height.
  if (e.y < lastPosY[0] + kGlommerAbove && animState != MovementMode::WallClinging) {
    Squish(enemy);
    if (GameController* controller = gc.Get()) {
      controller->AddToScore(kGlommerScore);
      SubmitMission(static_cast<int>(MissionTaskType::SquishGlommers));
    }
    return;
  }
  // Whatever the status: the Glommer bites even a damaged player.
  enemy.SendMessageUpwards(kAttacking, GetTransform().Position().x);
  // For a player already damaged or shielded this changes nothing, since TakeDamage does its own
  // refusing; only the bite message above has gone out.
  StartDamage();
}

void PlayerController::SquishSandWorm(eng::SceneObject& enemy) {
  const eng::Vector3 e = enemy.GetTransform().Position();
  const eng::BodyController* body = bodyControllerScript.Get();
  const bool onGround = body != nullptr && body->collisionState.onGround;
  // On the ground, only a movement mode still at Jumping or Falling counts, which is the moment of
  // landing; walking into the worm does not. In the air, every mode but wall-clinging counts.
  const bool fromAbove = (onGround && (animState == MovementMode::Jumping || animState == MovementMode::Falling)) ||
                         (!onGround && animState != MovementMode::WallClinging);
  // Stricter than for the Glommer: the last y must be above the worm's centre with no half-unit
  // allowance, and the worm must be in its idle state.
  if (lastPosY[0] > e.y && enemy.GetName() == kSandwormIdle && fromAbove) {
    Squish(enemy);
    if (GameController* controller = gc.Get()) {
      controller->AddToScore(kSandWormScore);
      SubmitMission(static_cast<int>(MissionTaskType::SquishSandWorms));
    }
    return;
  }
  // Tested after the squish, so a damaged player can still squish a worm but is not attacked by
  // one.
  if (status == Status::damaged) return;
  enemy.SendMessageUpwards(kAttacking, GetTransform().Position().x);
  StartDamage();
}

void PlayerController::TrappedApe(eng::SceneObject& enemy) {
  if (enemy.GetName() == kApeTrapped) {
    // Counts in any status.
    if (GameController* controller = gc.Get()) {
      controller->AddToScore(kTrappedApeScore);
      SubmitMission(static_cast<int>(MissionTaskType::FeedApesToPlantTraps));
    }
    // The jump count starts afresh, so the player can jump again straight from the ape.
    if (eng::JumpAbility* jump = jumpScript.Get()) jump->ResetJumpCount();
    enemy.SendMessageUpwards(kGettingEatenByPlant);
    PlayPose("squish");
    // This status does not protect: TakeDamage refuses damaged and dead players but not this one.
    // The delayed call below is what ends it, after one second.
    status = Status::squishingApe;
    Invoke(kEndApeSquishedStatus, kSquishStatusSeconds);
    const eng::Vector3 at = enemy.GetTransform().Position() + kGemOffset;
    // The colours start at blue, so unlike Squish this never throws the red gem. Each direction
    // gets its own random colour.
    for (int direction : kApeGemDirections) ThrowGem(eng::Random::Range(kBlueGem, kYellowGem + 1), at, direction);
    return;
  }
  if (status == Status::damaged) return;
  const float x = GetTransform().Position().x;
  // The attack goes both up and down the hierarchy, so it reaches a handler on a parent or on a
  // child of the touched collider. The player's x tells the ape which side to strike.
  enemy.SendMessageUpwards(kAttacking, x);
  enemy.BroadcastMessage(kAttacking, x);
  StartDamage();
}

void PlayerController::ThrowGem(int colour, eng::Vector3 at, int direction) {
  // The controller has precedence; the tutorial level stands in only when there is none. With
  // neither, no gem appears.
  if (GameController* controller = gc.Get()) {
    controller->SpawnGem(colour, at, direction);
  } else if (eng::SceneObject* t = tutorial.Get()) {
    if (TutorialLevel* level = t->GetComponent<TutorialLevel>()) level->SpawnGem(colour, at, direction);
  }
}

void PlayerController::Squish(eng::SceneObject& enemy) {
  const eng::Vector3 e = enemy.GetTransform().Position();
  const float dx = GetTransform().Position().x - e.x;
  // With the enemy at x 4, a player at 4.2 gives dx 0.2, so the gem goes 2 and the side is 1. At
  // 4.8, dx is 0.8 and they become -2 and -1. At exactly 0.5 the gem goes -2 while the side is 0.
  ThrowGem(eng::Random::Range(kRedGem, kYellowGem + 1), e + kGemOffset, dx < kSquishSide ? 2 : -2);
  const int side = dx < kSquishSide ? 1 : (dx > kSquishSide ? -1 : 0);
  enemy.SendMessageUpwards(kSquished, side);
  PlayPose("squish");
  if (GameController* controller = gc.Get()) {
    // The effect is placed one unit below the enemy's centre. In a tutorial the smoke message
    // below carries the same point, with z added.
    controller->AddEnemiesHit(eng::Vector2(e.x, e.y - 1));
  } else if (eng::SceneObject* t = tutorial.Get()) {
    t->SendMessage(kShowSquishSmoke, eng::Vector3(e.x, e.y - 1, e.z));
  }
}

// ---- damage ----------------------------------------------------------------------------------

void PlayerController::StartDamage() { StartRoutine(TakeDamage(0)); }

// The status is the lock against overlapping hits: it is tested at the top and set before the
// first wait, so a second copy of this routine finds it damaged and ends.
eng::Routine PlayerController::TakeDamage(int) {
  // A dead player takes no more hits: the death must stay the only one.
  if (ignoreHits || status == Status::damaged || status == Status::dead || shieldOn) co_return;
  if (GameController* controller = gc.Get()) {
    // This comes before the pose and the status, because a fatal hit changes the status to dead
    // inside the call and both steps below depend on that.
    controller->AddPlayerHit();
    // Only one camera shakes: the vertical one if the controller has it, otherwise the following
    // one.
    if (Camera_Controller_Vertical* vertical = controller->cameraScriptVertical.Get()) {
      vertical->ShakeCamera(kHitCameraShake);
    } else if (Camera_Controller* follow = controller->cameraScript.Get()) {
      follow->ShakeCamera(kHitCameraShake);
    }
  }
  PlaySoundOneShot(kHurtSound, eng::Random::Range(kHurtPitchMin, kHurtPitchMax), 0, 1, true);
  PlayPose("hurt");  // a fatal hit keeps the death pose
  // A fatal hit has run DieNow above; the player stays dead through the flicker.
  if (status != Status::dead) status = Status::damaged;
  const float end = eng::Time::time() + damageDuration;
  // Starting at the present time makes the first flip immediate. With the 2 s default and 0.1 s
  // between flips there are at most about 20, fewer at low frame rates.
  float nextFlip = eng::Time::time();
  while (eng::Time::time() < end) {
    if (eng::Time::time() >= nextFlip) {
      FlipFur();
      nextFlip = eng::Time::time() + kFurFlipSeconds;
    }
    co_await eng::NextFrame{};
  }
  // The flicker may stop on either colour, so the normal fur is set outright instead of flipped
  // once more.
  ShowFur(false);
  const GameController* controller = gc.Get();
  // Health is asked as well as status, so a player with none left is not made active again.
  // Without a controller there is no health to ask and the player recovers.
  if (status != Status::dead && (controller == nullptr || controller->playerHealth > 0)) status = Status::active;
}

void PlayerController::HitByLaser() {
  if (status != Status::damaged) StartDamage();
}

void PlayerController::IncomingDamage(eng::Vector2 newDamage) {
  // The push is sideways only: the sender puts it in y.
  eng::Transform& t = GetTransform();
  // A newDamage of (3, -2) moves the player 2 units left; x is not read. The push comes before the
  // hit is judged, so a shielded player is shoved as well.
  t.SetPosition(t.Position() + eng::Vector3(newDamage.y, 0, 0));
  StartDamage();
}

void PlayerController::DeathByRisingLava() {
  GameController* controller = gc.Get();
  if (controller == nullptr || controller->playerHealth <= 0) return;
  controller->playerHealth = 1;  // so that an effective hit kills
  StartDamage();
}

// ---- abilities -------------------------------------------------------------------------------

void PlayerController::DisableShieldNow() {
  // Protection ends at once through shieldOn. The running ShieldRoutine is not stopped here; it
  // sees disableShield at its next check and finishes by itself.
  shieldOn = false;
  disableShield = true;
  eng::SetActive(shield, false);
}

// Requests are only noted here. HandleInput reads them on its next pass and clears them whether or
// not it could act.
void PlayerController::SonicAttackRequest() { sonicAttackRequest = true; }
void PlayerController::ShieldRequest() { shieldRequest = true; }
// Unlike the requests above, these stay set until TutorialPowerUps carries them out.
void PlayerController::TutorialSonicPressed() { tutorialSonicPressed = true; }
void PlayerController::TutorialShieldPressed() { tutorialShieldPressed = true; }

// Without a bindings object nothing fires, so the -1 that callers pass in that case never reaches
// Joystick.
bool PlayerController::Fired(int binding, bool keyUpCheck) const {
  const Controllers* c = controllers.Get();
  return c != nullptr && c->Joystick(binding, keyUpCheck);
}

void PlayerController::OnFrame() { HandleInput(); }

void PlayerController::HandleInput() {
  const Controllers* c = controllers.Get();
  GameController* controller = gc.Get();
  if (controller != nullptr && Fired(c ? c->j_zoom : -1)) {
    if (Camera_Controller* follow = controller->cameraScript.Get()) follow->ToggleZoom();
  }

  eng::InputHub* hub = inputManagerScript.Get();
  // Zeroed on every frame without a touch, so the last touch does not keep steering.
  if (hub != nullptr && !hub->touchActive) hub->touchX = 0;

  const SonicAttack* projectile = sonicAttack.Get();
  const bool flying = projectile != nullptr && projectile->Flying();
  // The controller holds the count, so nothing is spent or fired here without one;
  // TutorialPowerUps covers tutorials, where attacks cost nothing.
  if ((Fired(c ? c->j_sonic : -1) || sonicAttackRequest) && projectile != nullptr && !flying &&
      controller != nullptr && controller->sonicAttackCount > 0) {
    controller->sonicAttackUsed = true;
    controller->sonicAttackCount -= 1;
    controller->ShakeSonicAttackIcon(true);
    SubmitMission(static_cast<int>(MissionTaskType::UseSonicAttacks));
    // Written after the decrease, so the store holds what is left: with 3 attacks, firing one
    // stores 2.
    Write(keys::kSonicAttack, controller->sonicAttackCount);
    SendAnalytics(kSonicEnding);
    if (eng::Animator* a = anim.Get()) a->CrossFade("purr", kPurrBlend);
    FireProjectile();
  }
  // Dropped even when refused, so a press while the projectile is flying does not fire another as
  // soon as it is free.
  sonicAttackRequest = false;

  // shieldOn stays true through the blinking, so a second shield cannot be spent before the first
  // has run out.
  if ((Fired(c ? c->j_shields : -1) || shieldRequest) && !shieldOn && controller != nullptr &&
      controller->shieldCount > 0) {
    controller->shieldUsed = true;
    controller->shieldCount -= 1;
    controller->ShakeShieldIcon(true);
    SubmitMission(static_cast<int>(MissionTaskType::UseShields));
    // Must precede StartShield: a flag left over from DisableShieldNow would end both loops of
    // ShieldRoutine at once and waste the shield.
    disableShield = false;
    StartShield();
    Write(keys::kShield, controller->shieldCount);
    SendAnalytics(kShieldEnding);
  }
  shieldRequest = false;

  // Everything above also works from touch requests alone; the jump bindings below need the object
  // itself.
  if (c == nullptr) return;
  if (Fired(c->j_jump, false)) {
    // A press while clinging goes to the wall jump only, and is not passed to the ordinary jump
    // even if the wall-jump ability is absent.
    if (animState == MovementMode::WallClinging) {
      if (eng::WallJumpAbility* w = wallJumpScript.Get()) w->WallJumpNow();
    } else if (eng::JumpAbility* j = jumpScript.Get()) {
      j->StartJump();
    }
  }
  // The release is checked apart from the press and in any mode, so a jump is cut off even if the
  // mode changed while the button was held.
  if (Fired(c->j_jump, true)) {
    if (eng::JumpAbility* j = jumpScript.Get()) j->StopJump();
  }
}

void PlayerController::FireProjectile() {
  SonicAttack* projectile = sonicAttack.Get();
  eng::SceneObject* sprite = playerSprite.Get();
  if (projectile == nullptr || sprite == nullptr) return;
  projectile->Object().SetActive(true);
  PlayPose("sonicAttack");
  PlayOver(sonicAttackSound);
  // The sprite's x scale carries the facing: 0.28 gives 1 and -0.28 gives -1. The cast drops the
  // fraction, so a scale smaller than 0.28 in size would give direction 0.
  const int direction = static_cast<int>(sprite->GetTransform().LocalScale().x / kSpriteScaleUnit);
  projectile->FireSonicAttack(direction, sprite->GetTransform().Position());
}

void PlayerController::StartShield() {
  // One shield period at a time: a new one replaces a period still winding down.
  StopRoutine(shieldRoutine_.handle);
  // Without the stop above, an old routine waking from a blink wait after disableShield was
  // cleared would carry on, and at its end switch off the new shield.
  shieldRoutine_.handle = StartRoutine(ShieldRoutine());
}

eng::Routine PlayerController::ShieldRoutine() {
  eng::SetActive(shield, true);
  // A shield raised again as the player is enabled is not a new one.
  if (!shieldOn) {
    PlayPose("shield");
    PlayOver(shieldSound);
  }
  shieldOn = true;
  const float end = eng::Time::time() + kShieldSeconds;
  while (eng::Time::time() < end && !disableShield) co_await eng::NextFrame{};
  // Counted from the end of the steady part. The time is tested once per cycle, so the last blink
  // may run a little past the 2 s.
  const float blinkEnd = eng::Time::time() + kShieldBlinkSeconds;
  while (eng::Time::time() < blinkEnd && !disableShield) {
    eng::SetActive(shield, false);
    co_await eng::WaitSeconds{kShieldBlinkPhase};
    if (disableShield) break;  // a shield ended while hidden stays hidden
    eng::SetActive(shield, true);
    co_await eng::WaitSeconds{kShieldBlinkPhase};
  }
  // Every way out of the loops comes here, so protection and the visible shield end together;
  // after DisableShieldNow this merely repeats what is already so.
  shieldOn = false;
  eng::SetActive(shield, false);
}

void PlayerController::StartTutorialRoutine() {
  // Enabling and the first start both ask for it: one copy is enough.
  if (tutorialRoutine_.handle.IsRunning()) return;
  tutorialRoutine_.handle = StartRoutine(TutorialPowerUps());
}

eng::Routine PlayerController::TutorialPowerUps() {
  // Ends when the tutorial object is gone, and at once in a scene that has none.
  while (tutorial) {
    const Controllers* c = controllers.Get();
    const SonicAttack* projectile = sonicAttack.Get();
    if ((Fired(c ? c->j_sonic : -1) || tutorialSonicPressed) && projectile != nullptr && !projectile->Flying()) {
      if (eng::Animator* a = anim.Get()) a->CrossFade("purr", kPurrBlend);
      tutorialSonicPressed = false;
      FireProjectile();
    }
    // No count is lowered or stored. A press made while a shield is up stays pending and raises
    // the next one when it ends.
    if ((Fired(c ? c->j_shields : -1) || tutorialShieldPressed) && !shieldOn) {
      tutorialShieldPressed = false;
      StartShield();
    }
    co_await eng::NextFrame{};
  }
}

void PlayerController::SubmitMission(int code) const {
  if (GameController* controller = gc.Get()) controller->SubmitMissionItem(static_cast<MissionTaskType>(code), 1);
}

void PlayerController::SendAnalytics(const char* ending) const {
  const GameController* controller = gc.Get();
  if (controller == nullptr) return;
  const std::string mode = Read(keys::kGameMode);
  const char* prefix = nullptr;
  if (mode == "normal") prefix = "PT_normal_Level_";
  else if (mode == "hard") prefix = "PT_hard_Level_";
  else if (mode == "speedRun") prefix = "PT_speedRun_Level_";
  // Any other game mode sends no event.
  if (prefix == nullptr) return;
  // Mode "hard" in world 3 with a shield gives "PT_hard_Level_3_ShieldUsed".
  eng::SystemServices::Current().AnalyticsEvent(prefix + std::to_string(controller->activeWorld) + ending);
}

// ---- touch arrangement -----------------------------------------------------------------------

void PlayerController::ArrangeTouchControls() {
  // Any stored side but "right" swaps to the alternate pads; for "right" the scene's own
  // arrangement is left as it is.
  if (Read(keys::kJumpTouchSide) != "right") {
    eng::SetActive(jumpInput, false);
    eng::SetActive(motionInput, false);
    eng::SetActive(jumpAltInput, true);
    eng::SetActive(motionAltInput, true);
  }
  const eng::Resolution screen = eng::SystemServices::Current().ScreenSize();
  const bool narrow = IsNarrowScreen(screen.width, screen.height);
  if (eng::SceneObject* b = sonicButton.Get()) {
    // A stored position wins over both defaults; the screen shape matters only when there is none.
    // Then x is 250 on a narrow screen and 347 otherwise.
    b->GetTransform().SetLocalPosition(ReadOr(keys::kSonicButton, narrow ? kSonicButtonNarrow : kSonicButtonDefault));
  }
  if (eng::SceneObject* b = shieldButton.Get()) {
    b->GetTransform().SetLocalPosition(ReadOr(keys::kShieldButton, narrow ? kShieldButtonNarrow : kShieldButtonDefault));
  }
}

void PlayerController::StartGamepadCheck() { StartRoutine(GamepadCheck()); }

eng::Routine PlayerController::GamepadCheck() {
  // A gamepad in use hides the touch ability buttons; the jump pad's press shows them again.
  while (true) {
    const Controllers* c = controllers.Get();
    eng::SceneObject* shieldObject = shieldButton.Get();
    // The shield button stands for the pair: without it the check ends for good, even if the sonic
    // button exists.
    if (shieldObject == nullptr) co_return;
    // Only a held left or right binding counts as use of the gamepad. The shield button's own
    // active flag avoids hiding buttons that are already hidden.
    if (c != nullptr && (c->JoystickHeld(c->j_left) || c->JoystickHeld(c->j_right)) &&
        shieldObject->ActiveSelf()) {
      shieldObject->SetActive(false);
      eng::SetActive(sonicButton, false);
    }
    // The bindings are sampled once a second, so hiding can lag by that long and a shorter push
    // may go unnoticed.
    co_await eng::WaitSeconds{kGamepadCheckSeconds};
  }
}

}  // namespace fk
