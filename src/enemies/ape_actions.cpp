// The Ape's set-up, waking, attacks on the player, the sonic-attack stun, plant traps, thorn
// vines, mirroring, pause and the level editor's hooks.
#include <algorithm>
#include <cmath>

#include "common/mission_task_type.h"
#include "common/object_names.h"
#include "common/tags.h"
#include "common/stored_keys.h"
#include "enemies/ape.h"
#include "enemies/enemy_reports.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "play/level_manager.h"

namespace fk {

namespace {

constexpr float kFindPlayerPause = 0.1f;
constexpr float kGroundAttackTime = 0.66f;
constexpr float kUpperAttackTime = 0.25f;
// Weight added per physics step, so the attack layer goes from 0 to full in four steps: 0.25, 0.5,
// 0.75, 1.
constexpr float kLayerWeightStep = 0.25f;
constexpr float kAttackReach = 2;  // x distance at which the Ape hits again
constexpr float kPostAttackPause = 1;
constexpr float kStunTime = 5;
constexpr float kHoldTime = 1.5f;     // a plant holds the Ape this long before it breaks free
constexpr float kEscapeTime = 0.3f;
constexpr float kPullToPlant = 0.25f;
constexpr float kJawReach = 1;         // a jaw this much above the Ape's object misses it
// Seconds between the body shrinking to nothing and its object being switched off.
constexpr float kBodyRemoval = 1;
constexpr float kThornTick = 0.25f;
constexpr float kAttackPitchMin = 0.9f, kAttackPitchMax = 1.1f;
constexpr float kPitchMin = 0.8f, kPitchMax = 1.2f;
// Index of the animator layer. It exists only when LayerCount() is above 1, which is tested before
// each use.
constexpr int kUpperBodyLayer = 1;

constexpr std::string_view kPlantTrapName = "plantTrap";
constexpr std::string_view kPlantTrapGroup = "plantTrapGroup";
// Invoke takes a method by its name, so these strings must stay in step with the methods' names.
// The later ones are messages to other objects; "Attacking" goes to the plant here, though the Ape
// has a method of that name too.
const eng::Name kEndAttack("EndAttack");
const eng::Name kPostAttackStartRunning("PostAttackStartRunning");
const eng::Name kEscapeDone("EscapeDone");
const eng::Name kHideBody("HideBody");
const eng::Name kAttackingMessage("Attacking");
const eng::Name kApeEscaped("ApeEscaped");
const eng::Name kEatApe("EatApe");
const eng::Name kTakeDamage("TakeDamage");


// Climbs from o through its parents. An object counts as within itself, and a null o or ancestor
// gives false.
bool IsWithin(const eng::SceneObject* o, const eng::SceneObject* ancestor) {
  for (; o != nullptr; o = o->Parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

}  // namespace

// ---- set-up ----------------------------------------------------------------------------------------

void Ape::OnStart() {
  if (eng::Animator* anim = myAnim.Get()) anim->SetFloat("speed", animSpeed);
  // Taken before any move changes animSpeed: the stun and the escape from a plant go back to this
  // value.
  baseAnimSpeed = animSpeed;
  if (!levelManager) levelManager = eng::Find(names::kLevelEditor);
  currentGameMode = Read(keys::kGameMode);
}

void Ape::OnEnable() {
  if (!player) StartRoutine(FindPlayer());
  ResumeRoutines();
}

// Each test pairs a state that is still under way with a handle that no longer runs, so enabling
// an Ape whose routines are alive starts no second copy.
void Ape::ResumeRoutines() {
  const float now = eng::Time::time();
  if (pathCheckingActive && !pathLoop_.IsRunning()) pathLoop_ = StartRoutine(UpdatePath());
  if (attacked && !stunRoutine_.IsRunning()) stunRoutine_ = StartRoutine(StunRoutine());
  // After Escape() the status stays chewed until EscapeDone, and only caughtUntil_ at -1 shows
  // that the hold is over. Without that test the Ape would escape twice.
  if (status == EnemyStatus::chewed && caughtUntil_ >= 0 && !caughtRoutine_.IsRunning()) {
    // Only the rest of the hold is waited out. Caught at 10 s, the deadline is 11.5: shown again
    // at 11 it is held 0.5 s more, shown at 20 it breaks free at once.
    caughtRoutine_ = StartRoutine(CaughtRoutine(std::max(0.0f, caughtUntil_ - now)));
  }
  if (status == EnemyStatus::stuck && !stuckRoutine_.IsRunning()) {
    stuckRoutine_ = StartRoutine(SitStuck(std::max(0.0f, stuckSeatedUntil_ - now)));
  }
  // An upper-body attack cut off mid-way is over: the layer fades out at once.
  if (layerAttacking_ && !layerAttack_.IsRunning()) {
    layerAttacking_ = false;
    // The routine that would have released this lock is gone. Left set, it would make Attacking()
    // return at once.
    attacking = false;
    if (eng::Animator* anim = myAnim.Get(); anim != nullptr && anim->LayerCount() > kUpperBodyLayer) {
      anim->SetLayerWeight(kUpperBodyLayer, 0);
    }
  }
  // The thorns' next contact starts the damage again.
  if (squishingThornes && !thornRoutine_.IsRunning()) squishingThornes = false;
}

// Searches at once, then every 0.1 s until the player exists. Code that uses player must cope with
// null until then.
eng::Routine Ape::FindPlayer() {
  for (;;) {
    if (eng::SceneObject* p = eng::Find(names::kPlayer)) {
      player = p;
      co_return;
    }
    co_await eng::WaitSeconds{kFindPlayerPause};
  }
}

// ---- waking ------------------------------------------------------------------------------------------

void Ape::WakeUp() { eng::CrossFade(myAnim.Get(), "restingGetUp", 0.1f, 0); }

// Ends the waking that WakeUp() began with the get-up animation. The path loop is started once,
// however often this is called.
void Ape::DoneResting() {
  if (!pathCheckingActive) {
    pathCheckingActive = true;
    pathLoop_ = StartRoutine(UpdatePath());
  }
  // An Ape caught while getting up stays with the plant; its path loop runs already.
  if (status != EnemyStatus::chewed) StartRunning(true, true);
}

// ---- contacts ----------------------------------------------------------------------------------------

void Ape::ContactMade(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kPlayer)) {
    playerContact = true;
    Attacking();
  } else if (o.CompareTag(tags::kPlatformEdge)) {
    onEdge = true;
  } else if (o.CompareTag(tags::kPlantTrap) && o.GetName() == kPlantTrapName && status != EnemyStatus::chewed) {
    // With the Ape's object at y 3, a jaw at 3.9 catches it and one at 4 does not.
    if (o.GetTransform().Position().y < GetTransform().Position().y + kJawReach) {
      plantTrap = &o;
      // The plant answers with "TrappedByPlant" and its root, which catches the Ape first.
      o.SendMessageUpwards(kAttackingMessage, eng::ObjectRef(&Object()));
      // If the plant has answered, the status is already chewed and this call returns at once,
      // leaving plantTrap as the plant's root. Without an answer, this call does the catching with
      // the jaw itself.
      TrappedByPlant(&o);
    }
  }
}

void Ape::ContactEnded(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kPlayer)) playerContact = false;
  else if (o.CompareTag(tags::kPlatformEdge)) onEdge = false;
}

// ---- attacking the player ------------------------------------------------------------------------------

void Ape::Attacking() {
  if (attacking || InStatus({EnemyStatus::attacked, EnemyStatus::chewed, EnemyStatus::eaten, EnemyStatus::defeated})) {
    return;
  }
  // The lock on attacks: while it is set, further contacts start nothing. Each way an attack can
  // end has to clear it.
  attacking = true;
  // On the ground the attack takes over the whole body and the status. The attacking status is
  // accepted too, because EndAttack() repeats the blow without changing it.
  if (status == EnemyStatus::running || status == EnemyStatus::attacking) {
    eng::CrossFade(myAnim.Get(), "attack", 0.1f, 0);
    Invoke(kEndAttack, kGroundAttackTime);
    status = EnemyStatus::attacking;
  } else {
    layerAttacking_ = true;
    layerAttack_ = StartRoutine(LayerAttack());  // the state stays: a move under way goes on
  }
  eng::Voice(myAudio.Get(), attackSound, kAttackPitchMin, kAttackPitchMax);
}

// Plays the blow on the upper-body layer over whatever the base layer is doing. The weight rises
// for four steps, holds until 0.25 s have passed, then falls in four steps. Without that layer the
// timing is the same and only the weights are skipped.
eng::Routine Ape::LayerAttack() {
  eng::Animator* anim = myAnim.Get();
  const bool layered = anim != nullptr && anim->LayerCount() > kUpperBodyLayer;
  if (layered) anim->Play("attackLayer", kUpperBodyLayer, 0.0f);
  const float end = eng::Time::time() + kUpperAttackTime;
  float weight = 0;
  while (eng::Time::time() < end) {
    weight = std::min(1.0f, weight + kLayerWeightStep);
    // The animator is fetched again after every wait, since it may have gone in between.
    if (eng::Animator* a = myAnim.Get(); a != nullptr && layered) a->SetLayerWeight(kUpperBodyLayer, weight);
    co_await eng::NextPhysicsStep{};
  }
  attacking = false;
  for (float w : {0.75f, 0.5f, 0.25f, 0.0f}) {
    if (eng::Animator* a = myAnim.Get(); a != nullptr && layered) a->SetLayerWeight(kUpperBodyLayer, w);
    co_await eng::NextPhysicsStep{};
  }
  layerAttacking_ = false;
  // Contact or an x distance below 2 is enough to strike again; height is not compared here, as it
  // is in EndAttack().
  if (playerContact || std::fabs(PlayerX() - BodyPosition().x) < kAttackReach) Attacking();
}

void Ape::EndAttack() {
  const eng::SceneObject* p = player.Get();
  const eng::Vector3 body = BodyPosition();
  const bool close = p != nullptr && std::fabs(p->GetTransform().Position().x - body.x) < kAttackReach &&
                     p->GetTransform().Position().y == body.y;
  if (playerContact || close) {
    // Must be cleared first, or Attacking() would return without striking.
    attacking = false;
    Attacking();
    return;
  }
  // Something else, such as a stun, took over the status during the blow, so the chest beating is
  // left out.
  if (status != EnemyStatus::attacking) {
    PostAttackStartRunning();
    return;
  }
  eng::CrossFade(myAnim.Get(), "lookBeatChest", 0.1f);
  direction = TowardPlayer();
  Face(direction);
  // The lock stays set during this pause, so touching the player does not start a blow until it is
  // over.
  Invoke(kPostAttackStartRunning, kPostAttackPause);
}

// Releases the lock even when another state is in charge; only the return to running is skipped
// then.
void Ape::PostAttackStartRunning() {
  attacking = false;
  if (InStatus({EnemyStatus::jumping, EnemyStatus::attacked, EnemyStatus::chewed, EnemyStatus::eaten,
                EnemyStatus::defeated})) {
    return;
  }
  status = EnemyStatus::idle;
  // Still at a marker, the Ape decides again from that marker's collider; elsewhere it passes
  // null.
  UpdateCurrentWP(onEdge && currentEdge.Get() != nullptr ? CurrentEdgeCollider() : nullptr);
}

// Waits for the player to leave contact and only then reads the status, which may have changed
// during the wait.
eng::Routine Ape::AttackingPlayer() {
  while (playerContact) co_await eng::NextFrame{};
  if (InStatus({EnemyStatus::jumping, EnemyStatus::attacked, EnemyStatus::chewed, EnemyStatus::eaten,
                EnemyStatus::defeated})) {
    co_return;
  }
  if (status == EnemyStatus::attacking) status = EnemyStatus::idle;
  UpdateCurrentWP(nullptr);
}

eng::Routine Ape::MonitorAttacingPlayer() {
  while (playerContact) co_await eng::NextFrame{};
  // A ground attack keeps its lock, which EndAttack() and PostAttackStartRunning() release.
  if (status != EnemyStatus::attacking) attacking = false;
}

// ---- the sonic-attack stun ---------------------------------------------------------------------------------

void Ape::Attacked() {
  // Neither a held nor an eaten Ape is stunned: the stun would cut the eating short.
  if (InStatus({EnemyStatus::chewed, EnemyStatus::eaten, EnemyStatus::defeated})) return;
  attacking = false;
  attacked = true;
  attackedTimer = eng::Time::time() + kStunTime;  // a new hit extends the stun
  // The flag lets only the first hit count for the mission; later hits just lengthen the stun.
  if (!sonicAttacked) {
    sonicAttacked = true;
    SubmitMissionItem(lm, MissionTaskType::SonicAttackApes, 1);
  }
  SetColliders(false);
  StunnedState();
}

void Ape::StunnedState() {
  SetAnimSpeed(1);
  eng::CrossFade(myAnim.Get(), "hitBySonicAttack", 0.1f);
  // A repeated hit replays the animation but starts no second routine: the running one reads
  // attackedTimer every frame. Hits at 10 s and 13 s keep the Ape stunned until 18 s.
  if (status == EnemyStatus::attacked) return;
  status = EnemyStatus::attacked;
  stunRoutine_ = StartRoutine(StunRoutine());
}

eng::Routine Ape::StunRoutine() {
  while (attackedTimer >= eng::Time::time()) co_await eng::NextFrame{};
  attacked = false;
  // Caught or eaten meanwhile: the plant decides what happens next.
  if (InStatus({EnemyStatus::chewed, EnemyStatus::eaten, EnemyStatus::defeated})) co_return;
  // Undoes the switch-off in Attacked(). The early return above leaves the colliders to the
  // plant's own sequence.
  SetColliders(true);
  status = EnemyStatus::running;
  animSpeed = baseAnimSpeed;
  eng::CrossFade(myAnim.Get(), inThornes ? "tiptoe" : "running", 0.05f, 0);
  // The animation was chosen just above, tiptoe or running, so StartRunning is told not to play
  // one.
  StartRunning(false, true);
}

// ---- plant traps -------------------------------------------------------------------------------------------

void Ape::TrappedByPlant(eng::ObjectRef plant) {
  // One catch can call this twice, from the plant's answer and from ContactMade(); the second call
  // must not restart the hold.
  if (status == EnemyStatus::chewed) return;
  eng::SceneObject* p = plant.Get();
  status = EnemyStatus::chewed;
  SetColliders(false);
  if (eng::SceneObject* trapped = apeTrappedObject.Get()) trapped->SetActive(true);
  SetAnimSpeed(1);
  eng::CrossFade(myAnim.Get(), "chomped", 0.1f, 0);
  eng::Voice(myAudio.Get(), apeStrugglesSound, kPitchMin, kPitchMax);
  // Comes before the pull below, so that a jump under way does not fight it and the stop does not
  // end the pull itself.
  StopTweens();
  plantTrap = plant;
  eng::SceneObject* body = Body();
  if (p != nullptr && body != nullptr) {
    const eng::Vector3 at = p->GetTransform().Position();
    // The Ape faces the plant and stops half a unit short on its own side. For a plant at x 10, a
    // body at 8 gets s = 1 and goes to 9.5; a body at 12 gets s = -1 and goes to 10.5.
    const int s = at.x > body->GetTransform().Position().x ? 1 : -1;
    body->GetTransform().SetLocalScale({static_cast<float>(s * flipped), 1, 1});
    eng::Tween::Move(body, {at.x - 0.5f * static_cast<float>(s), at.y, 0}, kPullToPlant).SetEase(eng::Ease::OutSine);
  }
  caughtUntil_ = eng::Time::time() + kHoldTime;
  caughtRoutine_ = StartRoutine(CaughtRoutine(kHoldTime));
}

eng::Routine Ape::CaughtRoutine(float holdFor) {
  if (holdFor > 0) co_await eng::WaitSeconds{holdFor};
  // The plant may have eaten the Ape during the wait, which changes the status and rules out an
  // escape.
  if (status == EnemyStatus::chewed) Escape();
}

void Ape::Escape() {
  // Marks the hold as over for ResumeRoutines(), while the status stays chewed until EscapeDone().
  caughtUntil_ = -1;
  if (eaten) return;
  if (eng::Animator* anim = myAnim.Get()) anim->Play("escape");
  attacking = false;
  eng::Voice(myAudio.Get(), apeIsFreeSound, kPitchMin, kPitchMax);
  if (eng::SceneObject* trapped = apeTrappedObject.Get()) trapped->SetActive(false);
  // The colliders return while the status is still chewed, so ContactMade() ignores the jaw for
  // the 0.3 s until EscapeDone().
  SetColliders(true);
  // The plant may be held by the jaw that caught the Ape; the plant itself is above it.
  if (eng::SceneObject* p = plantTrap.Get()) p->SendMessageUpwards(kApeEscaped, {}, eng::SendOptions::RequireReceiver);
  Invoke(kEscapeDone, kEscapeTime);
}

void Ape::EscapeDone() {
  if (eaten) return;  // eaten in the meantime: stays with the plant
  SetColliders(true);
  status = EnemyStatus::running;
  // TrappedByPlant() turned the body toward the plant; this restores the running direction.
  Face(direction);
  if (eng::SceneObject* trapped = apeTrappedObject.Get()) trapped->SetActive(false);
  animSpeed = baseAnimSpeed;
  eng::CrossFade(myAnim.Get(), "running", 0.3f, 0);
}

void Ape::GettingEatenByPlant() {
  if (eaten) return;  // eaten once: the plant eats it once and the segment counts it once
  status = EnemyStatus::eaten;
  eaten = true;
  eng::CrossFade(myAnim.Get(), "eaten", 0.1f, 0);
  if (eng::SceneObject* head = headColliderObject.Get()) head->SetActive(false);
  const eng::SceneObject* holder = plantTrap.Get();
  // The message goes only to the trap that has the holder in its hierarchy. Null entries are
  // skipped, and without a holder no trap is told.
  for (const auto& ref : plantTraps) {
    eng::SceneObject* trap = ref.Get();
    // The trap that holds the Ape: its object, or the part of it that bit.
    if (trap != nullptr && holder != nullptr && IsWithin(holder, trap)) trap->BroadcastMessage(kEatApe);
  }
}

void Ape::EatenByPlant() {
  // Scale 0 makes the body vanish at once, while its object stays active until HideBody().
  if (eng::SceneObject* body = Body()) body->GetTransform().SetLocalScale({0, 0, 0});
  ReportEnemyDefeated(lm);
  Invoke(kHideBody, kBodyRemoval);
}

void Ape::HideBody() {
  if (eng::SceneObject* body = Body()) body->SetActive(false);
}

// ---- thorn vines ---------------------------------------------------------------------------------------------

void Ape::HittingVines() {
  // One damage routine at a time, or several contacts with the thorns would multiply the damage.
  if (squishingThornes) return;
  squishingThornes = true;
  thornRoutine_ = StartRoutine(ThornRoutine());
}

// Every 0.25 s the vine, not the Ape, takes damage while the Ape tiptoes or jumps on it. The vine
// is read anew each time, so a change of currentVine is followed; leaving the thorns or losing the
// vine ends the routine.
eng::Routine Ape::ThornRoutine() {
  for (;;) {
    eng::SceneObject* vine = currentVine.Get();
    if (!inThornes || vine == nullptr) {
      squishingThornes = false;
      currentVine = nullptr;
      co_return;
    }
    if (tipToeing || status == EnemyStatus::jumping) vine->SendMessage(kTakeDamage);
    co_await eng::WaitSeconds{kThornTick};
  }
}

// ---- sounds ---------------------------------------------------------------------------------------------------

void Ape::PlayBeatChestSound() { eng::VoiceOver(myAudio.Get(), beatChestSound, kPitchMin, kPitchMax); }
void Ape::PlayFistSmashSound() { eng::VoiceOver(myAudio.Get(), smashFistSound, kPitchMin, kPitchMax); }
void Ape::PlayGrowlSound() { eng::VoiceOver(myAudio.Get(), growlSound, kPitchMin, kPitchMax); }
void Ape::PlayStepOnVine() { eng::VoiceOver(myAudio.Get(), stepOnVineSound, kPitchMin, kPitchMax); }

// ---- mirroring, pause and the level editor ----------------------------------------------------------------------

void Ape::SetDirection(int newDirection) {
  // Level text may hold any number: the Ape faces left for a negative one, else right.
  direction = newDirection < 0 ? -1 : 1;
  Face(direction);
}

void Ape::FlipEnemy(bool) {
  flipped = -1;
  direction = -direction;  // the facing follows at the next facing change
}

void Ape::DisableColliders() { SetColliders(false); }
void Ape::EnableColliders() { SetColliders(true); }

void Ape::PrepForTesting() {
  eng::SceneObject* graphObject = eng::Find(names::kPathGraph);
  myPathGraph = graphObject ? graphObject->GetComponent<PathGraphComponent>() : nullptr;
  // Emptied first, so that repeated test runs do not list a trap twice. Without the group the list
  // stays empty.
  plantTraps.clear();
  if (eng::SceneObject* group = eng::Find(kPlantTrapGroup)) {
    for (int i = 0; i < group->ChildCount(); ++i) plantTraps.push_back(group->Child(i));
  }
}

void Ape::PauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->Pause();
}

void Ape::UnpauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->UnPause();
}

}  // namespace fk
