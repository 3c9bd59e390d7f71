/*
 * Runs a crawling enemy as a state machine: OnPhysicsStep acts on status, and one shared timer,
 * turnTime, ends turns, tunnel trips and bites. Trigger contacts start a turn or ask a tunnel end
 * for its mate, and the answer in TunnelMate may send the worm through. Messages make it bite or
 * defeat it; a defeat sets squished, and a delayed FinishSquished switches the object off. The
 * level editor's operations can put it into idle, where the physics step does nothing, and
 * BeginTestPlay starts the patrol.
 */
#include "enemies/sand_worm.h"

#include <cmath>

#include "common/mission_task_type.h"
#include "common/object_names.h"
#include "common/tags.h"
#include "enemies/enemy_reports.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "play/level_manager.h"

namespace fk {

namespace {

constexpr std::string_view kIdleName = "sandwormIdle";  // the only name the player's squish accepts
constexpr std::string_view kCrawlingName = "sandworm";
constexpr std::string_view kRightEdge = "rightEdge";
// Seconds between two tunnel checks while the worm stays within a tunnel's trigger.
constexpr float kTunnelRecheck = 0.2f;
constexpr float kDeathTime = 1;
constexpr float kEditorIdleDelay = 0.1f, kImportIdleDelay = 0.01f;
constexpr float kRangeMove = 1;
// Tunnel ends this far apart in height compare heights: the mate's exit stands 5 above its
// end, the player's middle 2 above its feet.
constexpr float kVerticalTunnel = 4, kMateExitRise = 5, kPlayerRise = 2;
constexpr float kStepPitchMin = 0.85f, kStepPitchMax = 1.15f;
constexpr float kDeathPitchMin = 0.75f, kDeathPitchMax = 1.25f;

const eng::Name kReturnMate("ReturnMate");
const eng::Name kFinishSquished("FinishSquished");
const eng::Name kIdleAtCentre("IdleAtCentre");


void SetLocalX(const eng::ObjectRef& ref, float x) {
  if (eng::SceneObject* o = ref.Get()) {
    eng::Vector3 p = o->GetTransform().LocalPosition();
    p.x = x;
    o->GetTransform().SetLocalPosition(p);
  }
}

void MoveLocalX(const eng::ObjectRef& ref, float dx) {
  if (eng::SceneObject* o = ref.Get()) SetLocalX(ref, o->GetTransform().LocalPosition().x + dx);
}

}  // namespace

// FinishSquished and IdleAtCentre are listed under the same strings that Invoke uses below, so a
// rename has to change both places.
void SandWorm::Describe(eng::ClassBuilder<SandWorm>& c) {
  c.Field("walkSpeed", &SandWorm::walkSpeed)
      .Field("turnSpeed", &SandWorm::turnSpeed)
      .Field("tunnelDuration", &SandWorm::tunnelDuration)
      .Field("attackingDuration", &SandWorm::attackingDuration)
      .Field("direction", &SandWorm::direction)
      .Field("walkRangeLeft", &SandWorm::walkRangeLeft)
      .Field("walkRangeRight", &SandWorm::walkRangeRight)
      .Field("walkRangeLeftGUI", &SandWorm::walkRangeLeftGUI)
      .Field("walkRangeRightGUI", &SandWorm::walkRangeRightGUI)
      .Field("myAnim", &SandWorm::myAnim)
      .Field("controller", &SandWorm::controller)
      .Field("boxCollider", &SandWorm::boxCollider)
      .Field("circleCollider", &SandWorm::circleCollider)
      .Field("lm", &SandWorm::lm)
      .Field("myAudio", &SandWorm::myAudio)
      .Field("gruntSounds", &SandWorm::gruntSounds)
      .Field("steppingSound", &SandWorm::steppingSound)
      .Field("attackAudio", &SandWorm::attackAudio)
      .Field("deathAudio", &SandWorm::deathAudio)
      .Method("Attacking", &SandWorm::Attacking)
      .Method("Squished", &SandWorm::Squished)
      .Method("SonicHit", &SandWorm::SonicHit)
      .Method("TunnelMate", &SandWorm::TunnelMate)
      .Method("FlipEnemy", &SandWorm::FlipEnemy)
      .Method("PauseAudio", &SandWorm::PauseAudio)
      .Method("UnpauseAudio", &SandWorm::UnpauseAudio)
      .Method("PlayGruntSound", &SandWorm::PlayGruntSound)
      .Method("PlaySteppingSound", &SandWorm::PlaySteppingSound)
      .Method("FinishSquished", &SandWorm::FinishSquished)
      .Method("IdleAtCentre", &SandWorm::IdleAtCentre)
      .Method("InitializeSandworm", &SandWorm::InitializeSandworm)
      .Method("GoIdle", &SandWorm::GoIdle)
      .Method("MoveRightRangeRight", &SandWorm::MoveRightRangeRight)
      .Method("MoveRightRangeLeft", &SandWorm::MoveRightRangeLeft)
      .Method("MoveLeftRangeRight", &SandWorm::MoveLeftRangeRight)
      .Method("MoveLeftRangeLeft", &SandWorm::MoveLeftRangeLeft)
      .Method("SetLeftRange", &SandWorm::SetLeftRange)
      .Method("SetRightRange", &SandWorm::SetRightRange)
      .Method("BeginTestPlay", &SandWorm::BeginTestPlay);
}

void SandWorm::OnStart() {
  status = EnemyStatus::patrolling;
  // Replaces the scale set in the scene: x becomes the direction, y and z become 1.
  Face(direction);
  player = eng::Find(names::kPlayer);
}

// ---- every physics step ------------------------------------------------------------------------

void SandWorm::OnPhysicsStep() {
  const float now = eng::Time::time();
  eng::Transform& t = GetTransform();
  switch (status) {
    case EnemyStatus::patrolling:
      // The speed is per step, not per second: walkSpeed 0.05 with direction -1 moves x by -0.05
      // each time.
      t.SetPosition(t.Position() + eng::Vector3(walkSpeed * static_cast<float>(direction), 0, 0));
      break;
    case EnemyStatus::turning:
      if (now >= turnTime) {
        // Ends the time in which the player can squish the worm: the name its squish accepts is
        // given up, and the box collider that Turn switched off comes back.
        Object().SetName(std::string(kCrawlingName));
        Face(direction);
        eng::Play(myAnim.Get(), "turningFlip", 0, 0.0f);
        if (eng::BoxCollider* box = boxCollider.Get()) box->SetEnabled(true);
        status = EnemyStatus::patrolling;
      }
      break;
    case EnemyStatus::enteringHole:
      if (now >= turnTime) {
        if (eng::SceneObject* target = targetTunnel.Get()) t.SetPosition(target->GetTransform().Position());
        // Chosen after the move, so the player's side is judged from the exit: player at 10 and
        // exit at 12 give -1. An equal x also gives -1.
        direction = PlayerX() <= t.Position().x ? -1 : 1;
        Face(direction);
        status = EnemyStatus::exitingHole;
        // The duration counts once for going in and once for coming out, so 0.5 makes the whole
        // trip take 1 s.
        turnTime = now + tunnelDuration;
        eng::Play(myAnim.Get(), "tunnelExit", 0, 0.0f);
      }
      break;
    case EnemyStatus::exitingHole:
      if (now >= turnTime) {
        // With flipped at +1 nothing changes here. For a mirrored worm (-1) the direction and the
        // x scale change sign together, so they still agree.
        direction *= flipped;
        eng::Vector3 scale = t.LocalScale();
        scale.x *= static_cast<float>(flipped);
        t.SetLocalScale(scale);
        status = EnemyStatus::patrolling;
      }
      break;
    case EnemyStatus::attacking:
      if (now >= turnTime) {
        eng::CrossFade(myAnim.Get(), "crawling", 0.1f);
        // Attacking turned the scale towards the player; this brings back the patrol direction,
        // which the bite left alone.
        Face(direction);
        status = EnemyStatus::patrolling;
      }
      break;
    case EnemyStatus::squished:
    case EnemyStatus::idle:
      break;
  }
}

// ---- contacts ------------------------------------------------------------------------------------

void SandWorm::OnTriggerEnter(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kTurnAround)) {
    Turn(o);
  } else if (o.CompareTag(tags::kTunnel)) {
    // A worm that is just coming out does not ask again until its exit has ended and it patrols.
    if (status == EnemyStatus::patrolling) TunnelCheck(o);
  } else if (o.CompareTag(tags::kLavaFlow)) {
    Object().SetActive(false);  // no score, no count
  }
}

// Repeats the tunnel check while the worm stays over a tunnel end, because the player may have
// moved nearer to the mate since the worm arrived. The wait applies only here; OnTriggerEnter
// checks at once.
void SandWorm::OnTriggerStay(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (!o.CompareTag(tags::kTunnel) || eng::Time::time() < nextTunnelCheck) return;
  nextTunnelCheck = eng::Time::time() + kTunnelRecheck;
  if (status == EnemyStatus::patrolling) TunnelCheck(o);
}

void SandWorm::Turn(const eng::SceneObject& edge) {
  const bool rightEdge = edge.GetName() == kRightEdge;
  if (status == EnemyStatus::turning || status == EnemyStatus::squished) return;
  // A worm already heading away from a marker crawls on; otherwise touching the edge it has just
  // left would turn it back.
  if (rightEdge && direction == -1) return;
  if (edge.GetName() == "leftEdge" && direction == 1) return;
  // A marker with a name other than rightEdge sends the worm right. The new direction is stored
  // now, but the scale follows only when the turn ends, so the worm keeps its old facing during
  // turningEnter.
  direction = rightEdge ? -1 : 1;
  status = EnemyStatus::turning;
  if (eng::BoxCollider* box = boxCollider.Get()) box->SetEnabled(false);
  eng::Play(myAnim.Get(), "turningEnter", 0, 0.0f);
  Object().SetName(std::string(kIdleName));
  turnTime = eng::Time::time() + turnSpeed;
}

void SandWorm::TunnelCheck(eng::SceneObject& tunnel) {
  // Must be stored before the broadcast, since TunnelMate reads it while the broadcast is still
  // running.
  currentTunnel = &tunnel;
  // The tunnel end answers at once with "TunnelMate".
  tunnel.BroadcastMessage(kReturnMate, eng::ObjectRef(&Object()));
}

void SandWorm::TunnelMate(eng::ObjectRef mateRef) {
  eng::SceneObject* mate = mateRef.Get();
  eng::SceneObject* current = currentTunnel.Get();
  if (mate == nullptr || mate == current) return;  // unpaired, or not placed yet
  const eng::SceneObject* p = player.Get();
  if (p == nullptr) return;
  const eng::Vector3 matePos = mate->GetTransform().Position();
  const eng::Vector3 me = GetTransform().Position();
  const eng::Vector3 target = p->GetTransform().Position();
  const float currentY = current ? current->GetTransform().Position().y : me.y;
  bool nearer;
  // Height decides for ends at y 0 and 6. With the player's feet at 9 its middle is at 11, and the
  // mate's exit is at 6 + 5 = 11: distance 0 against 11 for a worm at y 0, so it goes in.
  if (std::fabs(currentY - matePos.y) >= kVerticalTunnel) {
    const float playerMiddle = target.y + kPlayerRise;
    nearer = std::fabs(matePos.y + kMateExitRise - playerMiddle) < std::fabs(me.y - playerMiddle);
  } else {
    // For ends at similar height only x counts: mate at 20, worm at 5 and player at 14 give 6
    // against 9, so the worm goes in. Equal distances leave it patrolling.
    nearer = std::fabs(matePos.x - target.x) < std::fabs(me.x - target.x);
  }
  if (!nearer) return;
  targetTunnel = mate;
  status = EnemyStatus::enteringHole;
  eng::CrossFade(myAnim.Get(), "tunnelEnter", 0.1f);
  turnTime = eng::Time::time() + tunnelDuration;
}

// ---- messages --------------------------------------------------------------------------------------

void SandWorm::Attacking(float) {
  // A squished worm stays squished, its colliders off.
  if (status == EnemyStatus::attacking || status == EnemyStatus::squished) return;
  // A bite can cut a turn short, so what Turn changed is put back: the crawling name here, which
  // the player's squish does not accept, and the box collider at the end.
  Object().SetName(std::string(kCrawlingName));
  status = EnemyStatus::attacking;
  eng::CrossFade(myAnim.Get(), "attacking", 0.05f);
  if (eng::AudioSource* bite = attackAudio.Get()) bite->Play();
  turnTime = eng::Time::time() + attackingDuration;
  // Faces the player by scale only; the patrol direction stays.
  eng::Vector3 scale = GetTransform().LocalScale();
  // A player at the same x, or no player at all, makes the worm face left.
  scale.x = PlayerX() > GetTransform().Position().x ? 1.0f : -1.0f;
  GetTransform().SetLocalScale(scale);
  if (eng::BoxCollider* box = boxCollider.Get()) box->SetEnabled(true);
}

void SandWorm::Squished(int) {
  // Final: a second squish in the same step, or one after a sonic hit, counts nothing.
  if (status == EnemyStatus::squished) return;
  if (eng::AudioSource* death = deathAudio.Get()) {
    death->pitch = eng::Random::Range(kDeathPitchMin, kDeathPitchMax);
    death->Play();
  }
  status = EnemyStatus::squished;
  ReportEnemyDefeated(lm);
  SetColliders(false);
  eng::Play(myAnim.Get(), "squished", 0, 0.0f);
  // The colliders are already off, but the object stays active for 1 s so that the squished
  // animation can be seen.
  Invoke(kFinishSquished, kDeathTime);
}

// Ends the worm as Squished does, with the same final status and delay, but plays no death sound
// and submits a mission item instead of calling ReportEnemyDefeated.
void SandWorm::SonicHit(int) {
  if (status == EnemyStatus::squished) return;
  status = EnemyStatus::squished;
  SetColliders(false);
  eng::Play(myAnim.Get(), "sonicHit", 0, 0.0f);
  SubmitMissionItem(lm, MissionTaskType::SonicAttackSandWorms, 1);
  Invoke(kFinishSquished, kDeathTime);
}

void SandWorm::FinishSquished() { Object().SetActive(false); }

// Mirrors the worm about local x 0: its position, both range ends and its direction change sides.
void SandWorm::FlipEnemy(bool) {
  flipped = -1;
  direction = -direction;
  Face(direction);
  if (eng::SceneObject* c = controller.Get()) c->GetTransform().SetLocalScale({-1, 1, 1});
  eng::SceneObject* left = walkRangeLeft.Get();
  eng::SceneObject* right = walkRangeRight.Get();
  if (left != nullptr && right != nullptr) {
    // Both old positions are read before either is written, because each end takes its new x from
    // the other. The ends swap as they change sign, which keeps left below right: -3 and 5 become
    // -5 and 3.
    const eng::Vector3 oldLeft = left->GetTransform().LocalPosition();
    const eng::Vector3 oldRight = right->GetTransform().LocalPosition();
    right->GetTransform().SetLocalPosition({-oldLeft.x, oldRight.y, oldRight.z});
    left->GetTransform().SetLocalPosition({-oldRight.x, oldRight.y, oldRight.z});
  }
  const eng::Vector3 p = GetTransform().LocalPosition();
  GetTransform().SetLocalPosition({-p.x, p.y, p.z});
}

void SandWorm::PauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->Pause();
}

void SandWorm::UnpauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->UnPause();
}

void SandWorm::PlayGruntSound() {
  eng::AudioSource* voice = myAudio.Get();
  if (voice == nullptr || gruntSounds.empty()) return;
  const int pick = eng::Random::Range(0, static_cast<int>(gruntSounds.size()));
  // A slot without a clip makes this call silent; no other clip is picked instead.
  if (const eng::AudioClip& grunt = gruntSounds[static_cast<size_t>(pick)]) voice->PlayOneShot(grunt);
}

void SandWorm::PlaySteppingSound() {
  eng::Voice(myAudio.Get(), steppingSound, kStepPitchMin, kStepPitchMax);
}

// ---- the level editor's operations -------------------------------------------------------------------

void SandWorm::IdleAtCentre() {
  status = EnemyStatus::idle;
  // Only x is centred; the worm keeps its height.
  SetLocalX(eng::ObjectRef(&Object()), 0);
}

// The status and the colliders change at once, while the move to the centre follows 0.1 s later.
void SandWorm::InitializeSandworm() {
  status = EnemyStatus::idle;
  SetColliders(false);
  Invoke(kIdleAtCentre, kEditorIdleDelay);
}

// Leaves even the status to the delayed call, so the worm goes on as before for 0.01 s, and its
// colliders stay as they are.
void SandWorm::GoIdle() { Invoke(kIdleAtCentre, kImportIdleDelay); }

// These four shift one range end by one unit in local x; keeping the left end below the right one
// is up to the caller.
void SandWorm::MoveRightRangeRight() { MoveLocalX(walkRangeRight, kRangeMove); }
void SandWorm::MoveRightRangeLeft() { MoveLocalX(walkRangeRight, -kRangeMove); }
void SandWorm::MoveLeftRangeRight() { MoveLocalX(walkRangeLeft, kRangeMove); }
void SandWorm::MoveLeftRangeLeft() { MoveLocalX(walkRangeLeft, -kRangeMove); }
void SandWorm::SetLeftRange(int newPos) { SetLocalX(walkRangeLeft, static_cast<float>(newPos)); }
void SandWorm::SetRightRange(int newPos) { SetLocalX(walkRangeRight, static_cast<float>(newPos)); }

// Sets the range from whole-number local x values and leaves the status as it is.
void SandWorm::EditorSetup(int leftRange, int rightRange) {
  SetLeftRange(leftRange);
  SetRightRange(rightRange);
  SetColliders(false);
}

// Takes the worm from editing to play: the given player replaces the one found by OnStart,
// contacts work again and the range markers are hidden.
void SandWorm::BeginTestPlay(eng::ObjectRef thePlayer) {
  player = thePlayer;
  SetColliders(true);
  if (eng::SceneObject* gui = walkRangeLeftGUI.Get()) gui->SetActive(false);
  if (eng::SceneObject* gui = walkRangeRightGUI.Get()) gui->SetActive(false);
  status = EnemyStatus::patrolling;
}

// ---- helpers -----------------------------------------------------------------------------------------

void SandWorm::Face(int d) { GetTransform().SetLocalScale({static_cast<float>(d), 1, 1}); }

void SandWorm::SetColliders(bool enabled) {
  if (eng::BoxCollider* box = boxCollider.Get()) box->SetEnabled(enabled);
  if (eng::CircleCollider* circle = circleCollider.Get()) circle->SetEnabled(enabled);
}

// Without a player this returns the worm's own x, so callers see no distance and take their branch
// for an equal x, which is left.
float SandWorm::PlayerX() const {
  const eng::SceneObject* p = player.Get();
  return p ? p->GetTransform().Position().x : GetTransform().Position().x;
}

}  // namespace fk
