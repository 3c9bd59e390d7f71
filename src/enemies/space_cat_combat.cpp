// The SpaceCat's fighting: contacts, melee, the fire check and the laser shot, pressing switches
// and computers, the zapper, the sonic stun, the refresh, defeat and its sounds.
#include "common/mission_task_type.h"
#include "common/object_names.h"
#include "common/tags.h"
#include "enemies/enemy_reports.h"
#include "enemies/space_cat.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/tween/tween.h"
#include "play/game_controller.h"
#include "play/level_manager.h"

namespace fk {

namespace {

// Handles what interrupts the cat's walk: contacts, shots, switches, electricity, stuns, refresh
// and defeat. Most handlers test status for states they must not interrupt, then set their own and
// start an animation or routine. When an action ends, its Done method or routine returns status to
// idle and calls UpdateCurrentWP, which picks the way again. Flags such as playerContact and
// hittingZapper are set by the trigger events and read by the actions that last as long as the
// contact.
constexpr float kFindPlayerPause = 0.1f;
constexpr float kFireCheckPause = 0.25f;
constexpr float kStunTime = 5;
constexpr float kZapPull = 0.9f;  // the gap to the zapper's x shrinks to this each step
constexpr float kRefreshPause = 0.5f;
constexpr float kStepPitchMin = 0.8f, kStepPitchMax = 1.2f;
// The line of fire: ground, the player and blockers.
const uint32_t kFireMask = (1u << 8) | (1u << 9) | (1u << 28);
const eng::Vector3 kLightStunned{-1.68f, -0.79f, 1.69f}, kLightRecovered{1.97f, -1.5f, 1.69f};
constexpr float kLightMove = 0.5f, kLightDown = 0.5f, kLightBack = 4;

const eng::Name kFlipSwitch("FlipSwitch");


}  // namespace

void SpaceCat::OnEnable() {
  FindPlayerIfUnknown();
  // Restarts the loop only for a cat that StopResting has already set going; one still waiting
  // stays asleep.
  if (pathCheckingActive && status != EnemyStatus::defeated && !pathLoop_.IsRunning()) {
    pathLoop_ = StartRoutine(UpdatePath());
  }
  // attackedTimer holds an end time, not a remaining time, so a stun whose end has passed in the
  // meantime finishes at once.
  if (attacked && !stunRoutine_.IsRunning()) stunRoutine_ = StartRoutine(StunRoutine());
}

void SpaceCat::FindPlayerIfUnknown() {
  // Called from OnEnable and RefreshRequest, so a search already running must not get a second one
  // beside it.
  if (!player && !playerSearch_.IsRunning()) playerSearch_ = StartRoutine(FindPlayer());
}

eng::Routine SpaceCat::FindPlayer() {
  // Tests the field each time round, so the search also ends when the player is set from
  // elsewhere.
  while (!player) {
    if (eng::SceneObject* p = eng::Find(names::kPlayer)) {
      player = p;
      break;
    }
    co_await eng::WaitSeconds{kFindPlayerPause};
  }
}

// ---- contacts of the body collider --------------------------------------------------------------

void SpaceCat::OnTriggerEnter(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kPlayer)) {
    // Recorded even if no attack can start now, because DoneAttacking and the physics step decide
    // by it.
    playerContact = true;
    // Shooting and lookAround are not listed, so touching the player breaks them off for a melee
    // attack.
    if (!InStatus({EnemyStatus::transporting, EnemyStatus::attacking, EnemyStatus::zapped, EnemyStatus::attacked,
                   EnemyStatus::defeated})) {
      status = EnemyStatus::attacking;
      eng::CrossFade(myAnim.Get(), "attacking", 0.1f);
    }
  } else if (o.CompareTag(tags::kSwitches)) {
    PressSwitch(o);
  } else if (o.CompareTag(tags::kLava)) {
    TouchZapper(o);
  }
}

void SpaceCat::OnTriggerExit(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kPlayer)) {
    playerContact = false;
  } else if (o.CompareTag(tags::kLava)) {
    hittingZapper = false;
  } else if (o.CompareTag(tags::kPlatformEdge)) {
    onEdge = false;
    // Walking off the pad's end: turn back.
    if (status != EnemyStatus::walking) return;
    for (const auto& ref : edgeScripts) {
      const Transporter* pad = ref.Get();
      if (pad != nullptr && &pad->Object() == &o) {
        // Turns back only a cat leaving outward: edgeType 1 with direction 1 reverses to -1. A cat
        // leaving the same pad with direction -1 is heading inward and walks on.
        if (pad->edgeType == direction) TurnAround();
        break;
      }
    }
  }
}

// ---- melee -----------------------------------------------------------------------------------------

void SpaceCat::DoneAttacking() {
  // While contact lasts, the attack repeats and status stays attacking.
  if (playerContact) {
    eng::CrossFade(myAnim.Get(), "attacking", 0.1f);
    return;
  }
  // These states end by themselves and make their own decision afterwards.
  if (InStatus({EnemyStatus::transporting, EnemyStatus::zapped, EnemyStatus::attacked, EnemyStatus::defeated})) return;
  // Needed before UpdateCurrentWP, since StartWalking refuses a cat that is still attacking.
  if (status == EnemyStatus::attacking) status = EnemyStatus::idle;
  UpdateCurrentWP(nullptr);
}

// ---- shooting ----------------------------------------------------------------------------------------

void SpaceCat::PlayerInRange() {
  playerInRange = true;
  StartRoutine(CanFireNow());
}

// CanFireNow sees this at its next check, up to a quarter of a second later.
void SpaceCat::PlayerOutOfRange() { playerInRange = false; }

eng::Routine SpaceCat::CanFireNow() {
  while (playerInRange) {
    const bool free = !InStatus({EnemyStatus::transporting, EnemyStatus::attacking, EnemyStatus::shooting,
                                 EnemyStatus::lookAround, EnemyStatus::zapped, EnemyStatus::attacked,
                                 EnemyStatus::defeated});
    const eng::SceneObject* p = player.Get();
    // timeUntilReloaded is a point in time, not a countdown; it starts at 0, so the first shot
    // need not wait for a reload.
    if (free && p != nullptr && eng::Time::time() > timeUntilReloaded) {
      const float s = p->GetTransform().Position().x > ControllerPosition().x ? 1.0f : -1.0f;
      const float d = static_cast<float>(direction);
      const eng::Vector2 at = GetTransform().Position().XY();
      bool inLine = false;
      // Three level rays go toward the player's side, at the cat's height and one unit above and
      // below. One that meets the player first is enough; ground or a blocker in front closes that
      // line.
      for (float dy : {0.0f, 1.0f, -1.0f}) {
        const eng::RaycastHit hit = eng::Physics::Raycast(at + eng::Vector2(s * d, s * dy), {s, 0},
                                                          eng::kInfiniteDistance, kFireMask);
        if (hit && hit.collider->Object().GetName() == names::kPlayer) inLine = true;
      }
      if (inLine) {
        status = EnemyStatus::shooting;
        // Turns the cat toward the player before the shot, since FireLaser derives the beam's
        // angle from direction.
        direction = static_cast<int>(s);
        Face();
        eng::CrossFade(myAnim.Get(), "shootingLow", 0.1f);
        // Counted from the start of the shot: with a reload of 2, a shot at time 10 allows the
        // next at the first check after 12.
        timeUntilReloaded = eng::Time::time() + reloadDuration;
      }
    }
    co_await eng::WaitSeconds{kFireCheckPause};
  }
}

void SpaceCat::FireLaser() {
  // A stun that arrives between the shooting pose and the beam cancels the beam.
  if (attacked) return;
  eng::SceneObject* beam = laser.Get();
  if (beam == nullptr) return;
  if (const eng::SceneObject* gun = gunPosition.Get()) beam->GetTransform().SetPosition(gun->GetTransform().Position());
  // When direction equals flipped, their product, the scale Face sets, is 1 and the beam keeps
  // angle 0. Otherwise it is turned by 180 degrees.
  beam->GetTransform().SetLocalEulerAngles({0, 0, direction == flipped ? 0.0f : 180.0f});
  if (eng::AudioSource* voice = myAudio.Get(); voice != nullptr && phaserSound) {
    voice->pitch = 1;
    voice->PlayOneShot(phaserSound);
  }
  // Shown last, so the beam appears already placed and turned.
  beam->SetActive(true);
}

void SpaceCat::DoneShooting() {
  // If something else took over during the shot, that state must not be reset to idle.
  if (status != EnemyStatus::shooting) return;
  status = EnemyStatus::idle;
  UpdateCurrentWP(nullptr);
}

void SpaceCat::FindLaser(eng::ObjectRef laserObject) { laser = laserObject; }

// ---- switches and computers --------------------------------------------------------------------------

void SpaceCat::PressSwitch(eng::SceneObject& target) {
  if (InStatus({EnemyStatus::transporting, EnemyStatus::attacking, EnemyStatus::shooting, EnemyStatus::lookAround,
                EnemyStatus::zapped, EnemyStatus::attacked, EnemyStatus::defeated})) {
    return;
  }
  // Both names are accepted because an instance created from a prefab gets "(Clone)" added to its
  // name.
  const bool switcher = target.GetName() == "switchGroup" || target.GetName() == "switchGroup(Clone)";
  if (switcher) {
    // A cat that merely passes a switcher on its way to another goal leaves it alone.
    if (currentTarget != Targets::switcher) return;
    target.SendMessage(kFlipSwitch, false);
    status = EnemyStatus::pressingSwitch;
    // Sets the animator to normal speed for the press.
    if (eng::Animator* anim = myAnim.Get()) anim->speed = 1;
    eng::CrossFade(myAnim.Get(), "hitSwitch", 0.2f);
    return;
  }
  // Any other object with the switch tag is treated as the computer and pressed only while a door
  // is open.
  if (!doorOpen) return;
  target.SendMessage(kFlipSwitch, false);
  status = EnemyStatus::pressingSwitch;
  // The errand is done, so the player is the target again until UpdatePath finds its next route.
  currentTarget = Targets::player;
  eng::CrossFade(myAnim.Get(), "hitSwitch", 0.2f);
}

void SpaceCat::DonePressingButton() {
  if (InStatus({EnemyStatus::transporting, EnemyStatus::zapped, EnemyStatus::attacked, EnemyStatus::defeated})) return;
  // Leaves other states as they are; a press cut short by an attack, for example, stays attacking.
  if (status == EnemyStatus::pressingSwitch) status = EnemyStatus::idle;
  UpdateCurrentWP(nullptr);
}

// ---- the zapper ----------------------------------------------------------------------------------------

void SpaceCat::TouchZapper(eng::SceneObject& zapper) {
  // Attacking and shooting are not listed, so electricity interrupts both.
  if (InStatus({EnemyStatus::transporting, EnemyStatus::zapped, EnemyStatus::attacked, EnemyStatus::defeated})) return;
  hittingZapper = true;
  status = EnemyStatus::zapped;
  eng::CrossFade(myAnim.Get(), "zapped", 0.1f);
  if (!zappedPreviously) {
    // Only the first catch scores.
    ReportEnemyDefeated(lm);
    if (GameController* controller = ControllerOf(lm)) controller->AddToScore(scoreValue);
    SubmitMissionItem(lm, MissionTaskType::CatchSpaceCatsWithElectricity, 1);
  }
  // RefreshRequest does not clear this, so a refreshed cat scores no second time.
  zappedPreviously = true;
  zapperPos = zapper.GetTransform().Position();
  StartRoutine(Zap());
}

eng::Routine SpaceCat::Zap() {
  const float end = eng::Time::time() + zappedDuration;
  if (eng::AudioSource* voice = myAudio.Get(); voice != nullptr && zappedSound) {
    voice->clip = zappedSound;
    voice->pitch = 1;
    voice->Play();
  }
  // Ends when the time is up or when OnTriggerExit reports that the cat has left the electricity,
  // whichever comes first.
  while (eng::Time::time() <= end && hittingZapper) {
    if (eng::SceneObject* controller = myController.Get()) {
      eng::Vector3 p = controller->GetTransform().Position();
      // Closes a tenth of the gap per step: with the zapper at x 10 and the cat at 12, the gap
      // goes 2, 1.8, 1.62, so the cat never overshoots. Height is untouched.
      p.x = zapperPos.x + (p.x - zapperPos.x) * kZapPull;
      controller->GetTransform().SetPosition(p);
    }
    co_await eng::NextPhysicsStep{};
  }
  // The sound was started as the source's clip, so it is stopped here in case the cat got free
  // before it ended.
  if (eng::AudioSource* voice = myAudio.Get()) voice->Stop();
  if (status == EnemyStatus::zapped) {
    status = EnemyStatus::idle;
    UpdateCurrentWP(nullptr);
  } else if (!InStatus({EnemyStatus::transporting, EnemyStatus::attacked, EnemyStatus::defeated})) {
    UpdateCurrentWP(nullptr);
  }
}

// ---- the sonic stun ------------------------------------------------------------------------------------

void SpaceCat::Attacked() {
  // Electricity takes precedence: a sonic hit during it has no effect.
  if (status == EnemyStatus::zapped) return;
  attacked = true;
  attackedTimer = eng::Time::time() + kStunTime;
  // The hit may land in the middle of a teleport, which shows the glow and hides the body; both
  // are put back here.
  if (eng::SpriteRenderer* glow = transporterGlow.Get()) glow->Object().SetActive(false);
  if (eng::SceneObject* geo = myGeo.Get()) geo->SetActive(true);
  if (status == EnemyStatus::attacked) return;  // a second hit only extends the stun
  eng::CrossFade(myAnim.Get(), "hitBySonicAttack", 0.1f);
  DisableColliders();
  status = EnemyStatus::attacked;
  if (eng::SceneObject* light = bottomLight.Get()) {
    // The light starts down after 0.5 seconds and arrives at 1, then starts back at 4 and arrives
    // at 4.5, just before a single stun ends at 5. A second hit does not move these times.
    eng::Tween::LocalMove(light, kLightStunned, kLightMove).SetDelay(kLightDown);
    eng::Tween::LocalMove(light, kLightRecovered, kLightMove).SetDelay(kLightBack);
  }
  // Counted once per cat for the mission; a refresh leaves the flag set.
  if (!sonicAttacked) {
    sonicAttacked = true;
    SubmitMissionItem(lm, MissionTaskType::SonicAttackSpaceCats, 1);
  }
  stunRoutine_ = StartRoutine(StunRoutine());
}

eng::Routine SpaceCat::StunRoutine() {
  while (attackedTimer >= eng::Time::time()) co_await eng::NextFrame{};
  attacked = false;
  // Comes before the decision, so that contacts work again when the cat moves on.
  EnableColliders();
  if (InStatus({EnemyStatus::transporting, EnemyStatus::zapped, EnemyStatus::defeated})) co_return;
  // UpdateCurrentWP does nothing for a cat in the attacked state, so that state is left first.
  if (status == EnemyStatus::attacked) status = EnemyStatus::idle;
  UpdateCurrentWP(nullptr);
}

// ---- refresh and defeat -----------------------------------------------------------------------------------

void SpaceCat::RefreshRequest() {
  // A resting cat is already being refreshed, and a waiting one has not been woken yet.
  if (status == EnemyStatus::resting || status == EnemyStatus::waiting) return;
  eng::Log::Info("*** REFRESHING THE CAT NOW");
  DisableColliders();
  if (eng::SpriteRenderer* glow = transporterGlow.Get()) glow->Object().SetActive(false);
  // The cat is moved with its collider off, so the pad's exit contact is not relied on to clear
  // this.
  onEdge = false;
  if (eng::SceneObject* geo = myGeo.Get()) geo->SetActive(true);
  if (eng::SceneObject* controller = myController.Get(); controller != nullptr && resetPosition) {
    controller->GetTransform().SetPosition(resetPosition->GetTransform().Position());
  }
  // A teleport broken off by the refresh would otherwise leave this false, and TransportRequest
  // would refuse from then on.
  transportComplete = true;
  if (eng::Animator* anim = myAnim.Get()) anim->Play("idle");
  status = EnemyStatus::resting;
  // The refresh ends a stun, also one whose routine stopped while the segment was hidden, so
  // that the cat fires and can be stunned again.
  StopRoutine(stunRoutine_);
  attacked = false;
  attackedTimer = 0;
  FindPlayerIfUnknown();
  StartRoutine(RefreshRoutine());
}

eng::Routine SpaceCat::RefreshRoutine() {
  while (!player) co_await eng::NextFrame{};
  // Forgets the old pads; otherwise StartWalking would take its direction from a pad the cat is no
  // longer at.
  currentEdgeValue = kNoEdge;
  contactedEdge = kNoContact;
  // Lowered so that StopResting below gets past its check; a loop that is still running is not
  // doubled there.
  pathCheckingActive = false;
  co_await eng::WaitSeconds{kRefreshPause};
  EnableColliders();
  StopResting();
}

void SpaceCat::EnemyDefeated() {
  if (status == EnemyStatus::defeated) return;
  // An action in progress is allowed to finish before the defeat takes hold.
  if (InStatus({EnemyStatus::transporting, EnemyStatus::attacking, EnemyStatus::shooting, EnemyStatus::zapped})) {
    StartRoutine(DefeatWhenFree());
    return;
  }
  Defeat();
}

eng::Routine SpaceCat::DefeatWhenFree() {
  while (InStatus({EnemyStatus::transporting, EnemyStatus::attacking, EnemyStatus::shooting, EnemyStatus::zapped})) {
    co_await eng::NextPhysicsStep{};
  }
  // Several requests may be waiting at once; the first to get here defeats the cat and the others
  // find it done.
  if (status != EnemyStatus::defeated) Defeat();
}

void SpaceCat::Defeat() {
  // UpdatePath sees this status at the start of its next round and ends.
  status = EnemyStatus::defeated;
  eng::CrossFade(myAnim.Get(), "idle", 0.1f);
}

// ---- colliders, sounds, pause -------------------------------------------------------------------------------

void SpaceCat::DisableColliders() {
  if (eng::Collider* collider = myCollider.Get()) collider->SetEnabled(false);
}

void SpaceCat::EnableColliders() {
  if (eng::Collider* collider = myCollider.Get()) collider->SetEnabled(true);
}

void SpaceCat::PlayFootstepSound() {
  // Footsteps use the same audio source as the zap sound, so they stay silent while it plays.
  if (status == EnemyStatus::zapped) return;
  const eng::AudioClip& step = eng::Random::Range(0, 2) == 0 ? footstepASound : footstepBSound;
  eng::Voice(myAudio.Get(), step, kStepPitchMin, kStepPitchMax);
}

// Starts the walk only; the path loop begins with StopResting.
void SpaceCat::WakeUp() { StartWalking(); }

void SpaceCat::PauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->Pause();
}

void SpaceCat::UnpauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->UnPause();
}

}  // namespace fk
