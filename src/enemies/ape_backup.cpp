/*
 * Drives an enemy that runs and jumps between linked platform-edge markers towards the player,
 * plus two small test components at the end. OnStart looks for the player, and once the player
 * enters the height band the enemy gets up and runs. Reaching a middle marker requests a path, and
 * PathFound turns the answer into a run, a turn or a jump. A jump hands over from tweens to
 * delayed calls by name and ends when DoneLooking sets jumpingComplete, which lets PostMoveWait
 * ask for the next path. The shared status field gates nearly all of this: a chewed ape refuses
 * moves until EscapeDone sets it running again.
 */
#include "enemies/ape_backup.h"

#include <cmath>
#include <sstream>

#include "common/object_names.h"
#include "common/tags.h"
#include "enemies/enemy_reports.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/store/store_module.h"
#include "play/level_manager.h"

namespace fk {

namespace {

constexpr float kSamePosition = 0.00001f;
constexpr float kTiptoeFactor = 0.5f;
constexpr float kFindPlayerPause = 0.1f;
constexpr float kBandCheck = 0.25f;
constexpr float kBandBelow = 1, kBandAbove = 26;  // the player's band around the segment
constexpr float kApproachReach = 1.5f;
constexpr float kEmptyAnswerRetry = 0.1f, kResetRetry = 10;
constexpr float kPlayerMoved = 4;
constexpr float kJumpUpMinimum = 3.5f;  // a higher target closer than this is jumped across to
constexpr float kJumpDownMaxSideways = 2.5f;
constexpr float kJumpDownOvershoot = 2;
constexpr float kNearMove = 7, kFarMove = 17, kSpeedPerUnit = 0.03f;
constexpr float kLandingAcceleration = 1.2f;
constexpr float kLookHeight = 6;
constexpr float kAttackReach = 2;
constexpr float kStunTime = 5;
constexpr float kPullShort = 1;
constexpr float kEscapeTime = 0.3f;
constexpr float kThornTick = 0.25f;
constexpr int kUpperBodyLayer = 1;
constexpr float kTestWalkEnd = 48;
constexpr float kTestShootMin = 2, kTestShootMax = 5;

// The names passed to Invoke must match the method strings registered in Describe, so rename both
// together. ApeEscaped, EatApe, TakeDamage and Attacking are instead sent as messages to plants
// and vines.
const eng::Name kAskForPath("AskForPath");
const eng::Name kEscapeDone("EscapeDone");
const eng::Name kHideBody("HideBody");
const eng::Name kDoneLooking("DoneLooking");
const eng::Name kShadowOn("ShadowOn");
const eng::Name kJumpDownLand("JumpDownLand");
const eng::Name kJumpUpEndArc("JumpUpEndArc");
const eng::Name kJumpUpOverEdge("JumpUpOverEdge");
const eng::Name kApeEscaped("ApeEscaped");
const eng::Name kEatApe("EatApe");
const eng::Name kTakeDamage("TakeDamage");
const eng::Name kAttackingMessage("Attacking");
const eng::Name kResumeWalking("ResumeWalking");

// Positions count as equal within a tiny distance rather than bit for bit, which lets a waypoint
// be matched to the marker standing at the same spot.
bool Same(eng::Vector3 a, eng::Vector3 b) { return eng::Vector3::Distance(a, b) < kSamePosition; }
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool HasAnyLink(const Transporter& t) {
  return t.edgeAboveID != Transporter::kNoLink || t.edgeBelowID != Transporter::kNoLink ||
         t.edgeLeftID != Transporter::kNoLink || t.edgeRightID != Transporter::kNoLink;
}

// The jump across runs slower over the longer even gaps.
float AcrossFactor(int n) {
  switch (n) {
    case 6: case 8: case 10: return 0.9f;
    case 12: case 14: return 0.8f;
    case 16: return 0.7f;
    default: return 1.0f;
  }
}

// Walks up the parent chain from o, counting o itself, so an object is within itself. A null o
// gives false.
bool IsWithin(const eng::SceneObject* o, const eng::SceneObject* ancestor) {
  for (; o != nullptr; o = o->Parent()) {
    if (o == ancestor) return true;
  }
  return false;
}

}  // namespace

void Ape_Backup::Describe(eng::ClassBuilder<Ape_Backup>& c) {
  c.Field("runSpeed", &Ape_Backup::runSpeed)
      .Field("direction", &Ape_Backup::direction)
      .Field("debugPath", &Ape_Backup::debugPath)
      .Field("myAnim", &Ape_Backup::myAnim)
      .Field("animSpeed", &Ape_Backup::animSpeed)
      .Field("myController", &Ape_Backup::myController)
      .Field("edgeScripts", &Ape_Backup::edgeScripts)
      .Field("headColliderObject", &Ape_Backup::headColliderObject)
      .Field("apeColliders", &Ape_Backup::apeColliders)
      .Field("apeTrappedObject", &Ape_Backup::apeTrappedObject)
      .Field("levelManager", &Ape_Backup::levelManager)
      .Field("lm", &Ape_Backup::lm)
      .Field("myPathGraph", &Ape_Backup::myPathGraph)
      .Field("plantTraps", &Ape_Backup::plantTraps)
      .Field("shadow", &Ape_Backup::shadow)
      .Method("StopResting", &Ape_Backup::StopResting)
      .Method("DoneResting", &Ape_Backup::DoneResting)
      .Method("RestNow", &Ape_Backup::RestNow)
      .Method("ResetNow", &Ape_Backup::ResetNow)
      .Method("AskForPath", &Ape_Backup::AskForPath)
      .Method("JumpAcrossNow", &Ape_Backup::JumpAcrossNow)
      .Method("JumpAcrossLandingNow", &Ape_Backup::JumpAcrossLandingNow)
      .Method("JumpDownLand", &Ape_Backup::JumpDownLand)
      .Method("JumpDownCompleted", &Ape_Backup::JumpDownCompleted)
      .Method("JumpIsComplete", &Ape_Backup::JumpIsComplete)
      .Method("DoneLooking", &Ape_Backup::DoneLooking)
      .Method("JumpUpAccelerateLanding", &Ape_Backup::JumpUpAccelerateLanding)
      .Method("JumpUpEndArc", &Ape_Backup::JumpUpEndArc)
      .Method("JumpUpOverEdge", &Ape_Backup::JumpUpOverEdge)
      .Method("ShadowOn", &Ape_Backup::ShadowOn)
      .Method("Attacking", &Ape_Backup::Attacking)
      .Method("EndLayerAttack", &Ape_Backup::EndLayerAttack)
      .Method("EndAttack", &Ape_Backup::EndAttack)
      .Method("Attacked", &Ape_Backup::Attacked)
      .Method("TrappedByPlant", &Ape_Backup::TrappedByPlant)
      .Method("EscapePlant", &Ape_Backup::EscapePlant)
      .Method("EscapeDone", &Ape_Backup::EscapeDone)
      .Method("GettingEatenByPlant", &Ape_Backup::GettingEatenByPlant)
      .Method("EatenByPlant", &Ape_Backup::EatenByPlant)
      .Method("HideBody", &Ape_Backup::HideBody)
      .Method("StopInMotion", &Ape_Backup::StopInMotion)
      .Method("WaitForMotionToStop", &Ape_Backup::WaitForMotionToStop)
      .Method("WaitForPlayer", &Ape_Backup::WaitForPlayer)
      .Method("SetDirection", &Ape_Backup::SetDirection)
      .Method("FlipEnemy", &Ape_Backup::FlipEnemy)
      .Method("DisableColliders", &Ape_Backup::DisableColliders)
      .Method("EnableColliders", &Ape_Backup::EnableColliders)
      .Method("PrepForTesting", &Ape_Backup::PrepForTesting);
}

// ---- set-up, the band and waking ---------------------------------------------------------------

void Ape_Backup::OnStart() {
  // The ape starts out sitting; BandMonitor wakes it when the player enters the band.
  status = EnemyStatus::resting;
  SetAnimSpeed(animSpeed);
  // The configured speed is kept because jumps overwrite animSpeed with a scaled value, and
  // running later restores it from here.
  baseAnimSpeed = animSpeed;
  if (!levelManager) levelManager = eng::Find(names::kLevelEditor);
  currentGameMode = eng::Prefs::Plain().GetString("gameMode", "normal");
  StartRoutine(FindPlayer());
}

// Polls every 0.1 seconds until a player object exists, then starts BandMonitor once. The monitor
// never starts without a player.
eng::Routine Ape_Backup::FindPlayer() {
  while (!player) {
    if (eng::SceneObject* p = eng::Find(names::kPlayer)) {
      player = p;
      break;
    }
    co_await eng::WaitSeconds{kFindPlayerPause};
  }
  StartRoutine(BandMonitor());
}

eng::Routine Ape_Backup::BandMonitor() {
  for (;;) {
    const eng::SceneObject* p = player.Get();
    const eng::SceneObject* manager = levelManager.Get();
    if (p != nullptr && manager != nullptr) {
      const float y = p->GetTransform().Position().y, base = manager->GetTransform().Position().y;
      // The band is closed below and open above. With the manager at y 100 the player is inside
      // from 99 up to, but not including, 126.
      const bool inside = y >= base - kBandBelow && y < base + kBandAbove;
      if (inside && playerOutsideLevel) {
        // Cleared before StopResting, which does nothing while the flag is still set. Clearing it
        // also means the wake-up happens once per entry and not on each check.
        playerOutsideLevel = false;
        if (status == EnemyStatus::resting) StopResting();
      } else if (!inside) {
        playerOutsideLevel = true;
      }
    }
    co_await eng::WaitSeconds{kBandCheck};
  }
}

// Only starts the get-up animation; status stays resting until DoneResting starts the run.
void Ape_Backup::StopResting() {
  if (!playerOutsideLevel) eng::CrossFade(myAnim.Get(), "restingGetUp", 0.1f);
}

void Ape_Backup::DoneResting() {
  inMotion = true;
  if (status != EnemyStatus::chewed) StartRunning(true);
}

// Sits the ape down only if the player is out of the band and the ape is running, so a jump, a
// stun or a plant's hold is not cut short.
void Ape_Backup::RestNow() {
  if (!playerOutsideLevel || status != EnemyStatus::running) return;
  StopTweens();
  inMotion = false;
  attacking = false;
  status = EnemyStatus::resting;
  eng::CrossFade(myAnim.Get(), "restingSitDown", 0.1f);
}

// Moves the body to the given object if both exist, then drops whatever the ape was doing. Unlike
// RestNow it checks neither the band nor the status, and it asks for a new path after 10 seconds.
void Ape_Backup::ResetNow(eng::ObjectRef resetPosition) {
  if (eng::SceneObject* body = myController.Get(); body != nullptr && resetPosition) {
    body->GetTransform().SetPosition(resetPosition->GetTransform().Position());
  }
  StopTweens();
  inMotion = false;
  attacking = false;
  status = EnemyStatus::resting;
  eng::CrossFade(myAnim.Get(), "restingSitDown", 0.1f);
  // PathFound accepts answers while resting, so this delayed request can set the ape moving again
  // without a get-up.
  Invoke(kAskForPath, kResetRetry);
}

// ---- running -------------------------------------------------------------------------------------

void Ape_Backup::OnPhysicsStep() {
  // Jumps move the body by tween, so stepping is limited to the running status; an attack also
  // holds the ape in place.
  if (status != EnemyStatus::running || attacking) return;
  eng::SceneObject* body = myController.Get();
  if (body == nullptr) return;
  // This is a distance per physics step, not per second: runSpeed 0.1, animSpeed 1.5 and direction
  // -1 move the body 0.15 to the left each step.
  float step = runSpeed * animSpeed * static_cast<float>(direction);
  if (inThornes) {
    // tipToeing remembers which animation is playing, so the cross-fade is started on entering or
    // leaving the thorns and not restarted each step.
    if (!tipToeing) {
      tipToeing = true;
      eng::CrossFade(myAnim.Get(), "tiptoe", 0.1f);
    }
    step *= kTiptoeFactor;
  } else if (tipToeing) {
    animSpeed = baseAnimSpeed;
    eng::CrossFade(myAnim.Get(), "running", 0.1f);
    tipToeing = false;
    // The step has to be worked out again because the first value used the animSpeed from before
    // it was restored.
    step = runSpeed * animSpeed * static_cast<float>(direction);
  }
  body->GetTransform().SetPosition(body->GetTransform().Position() + eng::Vector3(step, 0, 0));
}

// Puts the ape into the running state from wherever it was, except from chewed. Pass false when
// the caller has already started the animation, as StunRoutine does.
void Ape_Backup::StartRunning(bool playAnim) {
  if (status == EnemyStatus::chewed) return;
  // While still touching an end marker the ape is turned inward: type -1 forces direction 1 and
  // type 1 forces -1. This overrides a direction set by the caller, so it must come before Face.
  // With no contact the direction is kept.
  if (contactedEdge >= 0 && static_cast<size_t>(contactedEdge) < edgeScripts.size()) {
    if (const Transporter* contacted = edgeScripts[static_cast<size_t>(contactedEdge)].Get()) {
      if (contacted->edgeType == -1) direction = 1;
      if (contacted->edgeType == 1) direction = -1;
    }
  }
  status = EnemyStatus::running;
  Face(direction);
  SetColliders(true);
  // Attacking refuses to start while this object is active, so it is switched off whenever running
  // begins.
  if (eng::SceneObject* trapped = apeTrappedObject.Get()) trapped->SetActive(false);
  if (!playAnim) return;
  if (inThornes) {
    eng::CrossFade(myAnim.Get(), "tiptoe", 0.1f, 0);
  } else {
    animSpeed = baseAnimSpeed;
    eng::CrossFade(myAnim.Get(), "running", 0.3f, 0);
  }
}

// ---- markers and paths ------------------------------------------------------------------------------

void Ape_Backup::UpdateCurrentWP(eng::Collider* collider) {
  if (collider == nullptr) return;
  for (size_t i = 0; i < edgeScripts.size(); ++i) {
    Transporter* marker = edgeScripts[i].Get();
    if (marker == nullptr || &marker->Object() != &collider->Object()) continue;
    contactedEdge = currentEdgeValue = static_cast<int>(i);
    currentEdge = marker;
    // A copy of the position, which the jump code measures from even after contact with the marker
    // has ended.
    currentEdgePosition = marker->GetTransform().Position();
    atWP = true;
    // Only middle markers (type 0) ask for a path from here, by way of Approach. movingToVine
    // keeps a second Approach from starting while one is waiting.
    if (marker->edgeType == 0 && !movingToVine) StartRoutine(Approach(eng::Ref<Transporter>(marker)));
    return;
  }
}

// Waits frame by frame until the ape is well placed at the marker, then asks for a path. It gives
// up if the marker is gone or ContactEnded clears contactedEdge, and movingToVine is cleared on
// each way out.
eng::Routine Ape_Backup::Approach(eng::Ref<Transporter> markerRef) {
  movingToVine = true;
  for (;;) {
    const Transporter* marker = markerRef.Get();
    if (marker == nullptr || contactedEdge == kNoContact) break;
    const float mx = marker->GetTransform().Position().x, x = GetTransform().Position().x;
    const int side = marker->climbSide;
    const bool onClimbSide = (side == 1 && mx <= x) || (side == -1 && mx >= x);
    // With the marker at x 10 and climbSide 1, an ape coming from the right asks at 11.5. One
    // coming from the left is measured against 12 and stays more than 2 away, so it asks on
    // reaching 10, where the first test takes over. With climbSide 0 the second test is simply
    // within 1.5 of the marker.
    const bool close = onClimbSide ? std::fabs(x - mx) <= kApproachReach
                                   : std::fabs(x - (mx + 2.0f * static_cast<float>(side))) < kApproachReach;
    if (close) {
      AskForPath();
      break;
    }
    co_await eng::NextFrame{};
  }
  movingToVine = false;
}

// Requests a path from the body to the player and returns at once; PathFound receives the answer.
// Without a graph or a player nothing is requested and no retry is set.
void Ape_Backup::AskForPath() {
  PathGraphComponent* holder = myPathGraph.Get();
  const eng::SceneObject* p = player.Get();
  if (holder == nullptr || p == nullptr) return;
  // The callbacks hold a reference they can test instead of a bare this, so an answer that comes
  // after the ape is gone is dropped.
  const eng::Ref<Ape_Backup> self(this);
  holder->Graph()->RequestPath(
      BodyPosition(), p->GetTransform().Position(),
      [self](std::vector<eng::Waypoint> answer) {
        if (Ape_Backup* ape = self.Get()) ape->PathFound(std::move(answer));
      },
      true, debugPath, [self] { return self.Get() != nullptr; });
}

void Ape_Backup::PathFound(std::vector<eng::Waypoint> answer) {
  // An answer can arrive after the state has changed. One that turns up during a jump, a stun or a
  // plant's hold is ignored, so it cannot start a second move on top.
  if (!InStatus({EnemyStatus::resting, EnemyStatus::running, EnemyStatus::waiting})) return;
  if (answer.empty()) {
    // The sit-down animation plays on the first empty answer only; later ones find the ape resting
    // and just ask again after 0.1 seconds.
    if (status != EnemyStatus::resting) {
      eng::CrossFade(myAnim.Get(), "restingSitDown", 0.1f);
      status = EnemyStatus::resting;
    }
    Invoke(kAskForPath, kEmptyAnswerRetry);
    return;
  }
  waypoints = std::move(answer);
  // A single waypoint gives no next marker to head for, so the choice falls back on the current
  // marker's own links.
  if (waypoints.size() == 1) {
    DirectionChoice();
    return;
  }
  // waypoints[1] is the next stop. It is used only if a marker stands there, has at least one link
  // and is not the current marker; otherwise the marker links decide.
  const int t = MarkerAt(waypoints[1].position);
  const Transporter* target = t >= 0 ? edgeScripts[static_cast<size_t>(t)].Get() : nullptr;
  if (target == nullptr || !HasAnyLink(*target) || Same(target->GetTransform().Position(), currentEdgePosition)) {
    DirectionChoice();
    return;
  }
  SetTargetMarker(target);
  MoveChoice();
}

// Started by each jump to bridge the time until DoneLooking reports the end. It consumes the flag
// so that the next jump waits afresh, and it asks for a new path unless the ape is resting or
// chewed.
eng::Routine Ape_Backup::PostMoveWait() {
  while (!jumpingComplete) co_await eng::NextFrame{};
  jumpingComplete = false;
  if (status == EnemyStatus::resting || status == EnemyStatus::chewed) co_return;
  // Set before asking, because PathFound would turn the answer away in the lookAround status.
  status = EnemyStatus::waiting;
  AskForPath();
}

// inMotion is set by DoneResting and cleared by landing, resting or a reset, so this asks for a
// path once the ape has come to a halt.
eng::Routine Ape_Backup::WaitForMotionToStop() {
  while (inMotion) co_await eng::NextFrame{};
  AskForPath();
}

// Holds off a new path request until the player has moved at least 4 units along x or y; z is not
// compared.
eng::Routine Ape_Backup::WaitForPlayer() {
  const eng::SceneObject* p = player.Get();
  if (p == nullptr) co_return;
  const eng::Vector3 start = p->GetTransform().Position();
  // The start is rounded, so the real distance can differ by up to half a unit: from x 10.4 the
  // reference is 10, and moving right ends the wait at 14, after 3.6 units.
  const eng::Vector3 from{std::round(start.x), std::round(start.y), std::round(start.z)};
  for (;;) {
    p = player.Get();
    if (p == nullptr) co_return;
    const eng::Vector3 now = p->GetTransform().Position();
    if (std::fabs(now.x - from.x) >= kPlayerMoved || std::fabs(now.y - from.y) >= kPlayerMoved) break;
    co_await eng::NextFrame{};
  }
  for (auto& entry : previousEdges) entry = nullptr;
  AskForPath();
}

// ---- choices -----------------------------------------------------------------------------------------

Transporter* Ape_Backup::Neighbour(const Transporter& from, int side) const {
  const int id = side < 0 ? from.edgeLeftID : from.edgeRightID;
  if (id == Transporter::kNoLink) return nullptr;
  if (Transporter* linked = (side < 0 ? from.edgeLeftScript : from.edgeRightScript).Get()) return linked;
  if (id >= 0 && static_cast<size_t>(id) < edgeScripts.size()) return edgeScripts[static_cast<size_t>(id)].Get();
  return nullptr;
}

// Marker and position are set together, since the moves read the copied position while RunOrJump
// and JumpDownCompleted read the marker. A null marker leaves the old target in place.
void Ape_Backup::SetTargetMarker(const Transporter* marker) {
  if (marker == nullptr) return;
  targetEdge = marker;
  targetEdgePosition = marker->GetTransform().Position();
}

// Picks a move from the current marker's links when the path names no usable next marker. An end
// marker reached while heading outward leads to its neighbour, or turns the ape round if it has
// none. A middle marker follows the link in the present direction and changes nothing if there is
// none.
void Ape_Backup::DirectionChoice() {
  if (status == EnemyStatus::chewed) return;
  const Transporter* current = currentEdge.Get();
  if (current == nullptr) return;
  auto runOn = [this] {
    if (status != EnemyStatus::running) StartRunning(true);
  };
  switch (current->edgeType) {
    case -1:
    case 1: {
      const int outward = current->edgeType;  // the side the end looks out to
      // For a right-hand end (type 1), direction 1 means the ape is about to run off. With
      // direction -1 it is already heading back in and just keeps running.
      if (direction == outward) {
        if (const Transporter* next = Neighbour(*current, outward)) {
          SetTargetMarker(next);
          RunOrJump();
        } else {
          direction = -outward;
          Face(direction);
          runOn();
        }
      } else {
        runOn();
      }
      break;
    }
    case 0:
      if (const Transporter* next = Neighbour(*current, direction)) {
        SetTargetMarker(next);
        RunOrJump();
      }
      break;
    default:
      break;
  }
}

// Needs currentEdge and targetEdge set. It jumps only from an end facing the target, and only if
// the target links back; in other cases it runs.
void Ape_Backup::RunOrJump() {
  const Transporter* current = currentEdge.Get();
  const Transporter* target = targetEdge.Get();
  if (current == nullptr || target == nullptr) return;
  const int side = targetEdgePosition.x > currentEdgePosition.x ? 1 : -1;
  direction = side;
  Face(direction);
  // From the end that faces the target, a target linked back across the gap is jumped to.
  const int backLink = side > 0 ? target->edgeLeftID : target->edgeRightID;
  if (current->edgeType == side && backLink != Transporter::kNoLink) {
    JumpAcross();
    return;
  }
  // Facing a gap with no link back, the ape turns round. At a type 1 end at x 20 with an unlinked
  // target at 26, direction goes from 1 to -1.
  if (current->edgeType == side) {
    direction = -side;
    Face(direction);
  }
  if (status != EnemyStatus::running && status != EnemyStatus::chewed) StartRunning(true);
}

// Chooses the move by height first: lower drops, higher jumps, and equal heights run or jump
// across. From y 10, a target at 13 is jumped across to, and one at 13.5 or more takes JumpUp.
void Ape_Backup::MoveChoice() {
  const Transporter* current = currentEdge.Get();
  if (current == nullptr) return;
  const eng::Vector3 from = currentEdgePosition, to = targetEdgePosition;
  if (to.y < from.y) {
    JumpDown();
    return;
  }
  if (to.y > from.y) {
    if (to.y - from.y < kJumpUpMinimum) {
      JumpAcross();
    } else {
      JumpUp();
    }
    return;
  }
  auto runToward = [this](int d) {
    direction = d;
    Face(direction);
    if (status != EnemyStatus::running && status != EnemyStatus::chewed) StartRunning(true);
  };
  switch (current->edgeType) {
    case -1:
      // At equal height a target on the inner side of an end is on the way along the platform, so
      // the ape runs; on the outer side there is a gap, so it jumps.
      to.x > from.x ? runToward(1) : JumpAcross();
      break;
    case 1:
      to.x < from.x ? runToward(-1) : JumpAcross();
      break;
    case 0:
      runToward(to.x > from.x ? 1 : -1);
      break;
    default:
      break;
  }
}

// ---- moves -----------------------------------------------------------------------------------------------

void Ape_Backup::JumpUp() {
  if (shadow) shadow->SetActive(false);
  status = EnemyStatus::jumping;
  attacking = false;
  StopTweens();
  StartRoutine(PostMoveWait());
  const float d = Clamp(eng::Vector3::Distance(currentEdgePosition, targetEdgePosition), kNearMove, kFarMove);
  // Shorter jumps play faster. The distance is held to 7 to 17, so the factor runs from 1.3 at 7
  // or less, through 1.15 at 12, down to 1.0 at 17 or more.
  SetAnimSpeed(baseAnimSpeed * (1 + (kFarMove - d) * kSpeedPerUnit));
  const int c = targetEdgePosition.x < currentEdgePosition.x ? -1 : 1;
  Face(c);
  eng::SceneObject* body = myController.Get();
  if (body == nullptr) return;
  const eng::TweenId id = ApeTweenId();
  eng::CrossFade(myAnim.Get(), "jumpUp", Scaled(0.03f));
  eng::Tween::MoveY(body, targetEdgePosition.y - 1, Scaled(0.4f))
      .SetDelay(Scaled(0.1f))
      .SetEase(eng::Ease::OutSine)
      .SetId(id)
      .OnComplete(this, [this] {
        if (status == EnemyStatus::chewed) return;
        eng::CrossFade(myAnim.Get(), "jumpUpDownArc", Scaled(0.2f));
        if (eng::SceneObject* b = myController.Get()) {
          eng::Tween::MoveY(b, targetEdgePosition.y - 4, Scaled(0.2f)).SetEase(eng::Ease::InSine).SetId(ApeTweenId());
        }
        // Before scaling, the rise ends at 0.1 + 0.4 = 0.5, so this call comes at 0.81. The dip is
        // over by 0.7 and the sideways tween by 0.75, which leaves both axes free for the final
        // stage.
        Invoke(kJumpUpOverEdge, Scaled(0.31f));
      });
  eng::Tween::MoveX(body, targetEdgePosition.x - 2.5f * static_cast<float>(c), Scaled(0.65f))
      .SetDelay(Scaled(0.1f))
      .SetEase(eng::Ease::OutSine)
      .SetId(id);
  Invoke(kJumpUpEndArc, Scaled(0.25f));
}

void Ape_Backup::JumpUpEndArc() {
  if (status == EnemyStatus::jumping) eng::CrossFade(myAnim.Get(), "jumpUpEndArc", Scaled(0.05f));
}

// Does nothing unless the ape is still jumping, since a stun or a plant may have taken it between
// the delayed call being set and its arrival.
void Ape_Backup::JumpUpOverEdge() {
  eng::SceneObject* over = myController.Get();
  if (over == nullptr || status != EnemyStatus::jumping) return;
  // Over the edge without the Ape's pause before the x move; the landing only tweens y.
  eng::Tween::MoveY(over, targetEdgePosition.y - 0.5f, Scaled(0.15f))
      .SetEase(eng::Ease::OutSine)
      .SetId(ApeTweenId())
      .OnComplete(this, [this] {
        if (eng::SceneObject* landing = myController.Get()) {
          eng::Tween::MoveY(landing, targetEdgePosition.y, Scaled(0.15f)).SetEase(eng::Ease::InSine).SetId(ApeTweenId());
        }
        ShadowOn();
      });
  // The x move takes 0.35 while the two y tweens take 0.15 each, so the body settles at the
  // target's height just before it stops sliding.
  eng::Tween::MoveX(over, targetEdgePosition.x, Scaled(0.35f)).SetEase(eng::Ease::OutSine).SetId(ApeTweenId());
}

void Ape_Backup::JumpUpAccelerateLanding() {
  if (status != EnemyStatus::chewed) SetAnimSpeed(animSpeed * kLandingAcceleration);
}

// Prepares the jump but does not move the body; JumpAcrossNow does that when called by name. The
// early return matters: a second call during a jump would start another PostMoveWait.
void Ape_Backup::JumpAcross() {
  if (status == EnemyStatus::jumping || status == EnemyStatus::chewed) return;
  status = EnemyStatus::jumping;
  attacking = false;
  StopTweens();
  StartRoutine(PostMoveWait());
  eng::CrossFade(myAnim.Get(), "jumpAcrossPre", 0.1f);
  if (shadow) shadow->SetActive(false);
  FaceToward(targetEdgePosition.x);
}

void Ape_Backup::JumpAcrossNow() {
  eng::SceneObject* body = myController.Get();
  if (body == nullptr) return;
  // The fraction is cut off to get a whole gap for AcrossFactor and the duration. A gap of 12.6
  // gives 12, hence factor 0.8 and 12 * 0.07 = 0.84 seconds on the level, or 1.2 seconds between
  // different heights.
  const int n = static_cast<int>(std::trunc(std::fabs(currentEdgePosition.x - targetEdgePosition.x)));
  animSpeed = baseAnimSpeed * AcrossFactor(n);
  eng::CrossFade(myAnim.Get(), "walkAcross", 1);
  const float perUnit = currentEdgePosition.y == targetEdgePosition.y ? 0.07f : 0.1f;
  eng::Tween::Move(body, targetEdgePosition, static_cast<float>(n) * perUnit)
      .SetEase(eng::Ease::Linear)
      .SetId(ApeTweenId())
      .OnComplete(this, [this] {
        eng::CrossFade(myAnim.Get(), "jumpAcrossEnd", 0.1f);
        Invoke(kShadowOn, Scaled(0.05f));
      });
}

// Returns to the base speed and shares the landing animation with JumpDown. JumpDownLand plays it
// only if the ape is still in the jumping status.
void Ape_Backup::JumpAcrossLandingNow() {
  SetAnimSpeed(baseAnimSpeed);
  inMotion = false;
  JumpDownLand();
}

// Drops to a lower marker, either almost straight down or in a slanting slide, depending on the
// sideways distance between the markers.
void Ape_Backup::JumpDown() {
  if (status == EnemyStatus::jumping || status == EnemyStatus::chewed) return;
  attacking = false;
  status = EnemyStatus::jumping;
  StopTweens();
  StartRoutine(PostMoveWait());
  const float d = Clamp(eng::Vector3::Distance(currentEdgePosition, targetEdgePosition), kNearMove, kFarMove);
  // Same idea as in JumpUp but with a slower base: the factor is 1.1 at 7 units or less and 0.8 at
  // 17 or more.
  SetAnimSpeed(baseAnimSpeed * (0.8f + (kFarMove - d) * kSpeedPerUnit));
  if (shadow) shadow->SetActive(false);
  eng::SceneObject* body = myController.Get();
  if (body == nullptr) return;
  const int side = targetEdgePosition.x > body->GetTransform().Position().x ? 1 : -1;
  if (const Transporter* end = currentEdge.Get()) {
    const float bx = body->GetTransform().Position().x, mx = end->GetTransform().Position().x;
    // True when the body is still short of the end it should leave from, on the platform side of
    // it.
    if ((end->edgeType == 1 && bx < mx) || (end->edgeType == -1 && bx > mx)) {
      StartRoutine(RunUp(eng::Ref<Transporter>(end)));
    }
  }
  const eng::TweenId id = ApeTweenId();
  Face(side);
  // Within 2.5 units sideways the ape drops past the edge and lands 2 units beyond the target. A
  // target at x 12, with the body at 10, ends at 14. Wider gaps slide straight to the target.
  if (std::fabs(currentEdgePosition.x - targetEdgePosition.x) <= kJumpDownMaxSideways) {
    eng::CrossFade(myAnim.Get(), "jumpDownStart", Scaled(0.1f));
    eng::Tween::MoveY(body, currentEdgePosition.y - 0.25f, Scaled(0.1f))
        .SetEase(eng::Ease::OutSine)
        .SetId(id)
        .OnComplete(this, [this] { Face(targetEdgePosition.x > currentEdgePosition.x ? -1 : 1); });
    // The delay of 0.2 lets the short dip finish first. The fall then ends at 0.6, the moment
    // JumpDownLand is due.
    eng::Tween::MoveY(body, targetEdgePosition.y, Scaled(0.4f)).SetDelay(Scaled(0.2f)).SetEase(eng::Ease::InSine).SetId(id);
    eng::Tween::MoveX(body, targetEdgePosition.x + kJumpDownOvershoot * static_cast<float>(side), Scaled(0.4f)).SetId(id);
    Invoke(kJumpDownLand, Scaled(0.6f));
    return;
  }
  eng::CrossFade(myAnim.Get(), "surfDown", 0.1f);
  eng::Tween::Move(body, targetEdgePosition, Scaled(0.5f)).SetEase(eng::Ease::InQuad);
  Invoke(kJumpDownLand, Scaled(0.5f));
}

// Moves nothing itself: it points direction at the end marker and holds movingToEdge until the
// body has reached it or the marker is gone. JumpDown does not wait for it.
eng::Routine Ape_Backup::RunUp(eng::Ref<Transporter> endRef) {
  const Transporter* end = endRef.Get();
  if (end == nullptr) co_return;
  const int toward = end->edgeType;  // the end lies on this side of the body
  direction = toward;
  movingToEdge = true;
  for (;;) {
    end = endRef.Get();
    if (end == nullptr) break;
    const float bx = BodyPosition().x, mx = end->GetTransform().Position().x;
    if ((toward == 1 && bx >= mx) || (toward == -1 && bx <= mx)) break;
    co_await eng::NextFrame{};
  }
  movingToEdge = false;
}

void Ape_Backup::JumpDownLand() {
  if (status != EnemyStatus::jumping) return;
  eng::CrossFade(myAnim.Get(), "jumpDownEnd", Scaled(0.1f));
  // The shadow returns slightly after the landing starts; the jumps switched it off on take-off.
  Invoke(kShadowOn, Scaled(0.05f));
}

// Facing and running direction are set apart. The ape looks at the player, while direction points
// inward from an end marker and towards the player only at other types. Without a target marker
// the direction is left alone.
void Ape_Backup::JumpDownCompleted() {
  const Transporter* target = targetEdge.Get();
  const int toPlayer = PlayerX() > BodyPosition().x ? 1 : -1;
  if (target != nullptr) direction = target->edgeType == 1 ? -1 : (target->edgeType == -1 ? 1 : toPlayer);
  Face(toPlayer);
  inMotion = false;
}

void Ape_Backup::JumpIsComplete() {
  // A hit taken in the air shows its animation on landing. Returning here keeps the attacked
  // status for StunRoutine to end, instead of replacing it with lookAround.
  if (attacked) {
    SetAnimSpeed(1);
    eng::CrossFade(myAnim.Get(), "hitBySonicAttack", 0.1f);
    return;
  }
  status = EnemyStatus::lookAround;
  direction = BodyPosition().x > PlayerX() ? -1 : 1;
  Face(direction);
  if (currentGameMode == "hard") {
    eng::CrossFade(myAnim.Get(), "lookForward", 0.1f);
    // Hard mode cuts the look short by calling DoneLooking itself after 0.1 seconds. The other
    // branches leave that call to come from elsewhere by name.
    Invoke(kDoneLooking, 0.1f);
    return;
  }
  if (eng::Random::Range(0, 2) == 1) {
    eng::CrossFade(myAnim.Get(), "lookBeatChest", 0.1f);
  } else {
    const eng::SceneObject* p = player.Get();
    const float dy = p ? BodyPosition().y - p->GetTransform().Position().y : 0;
    // A positive dy means the player is below. With the body at y 20 and the player at 12, dy is 8
    // and the ape looks down; within 6 units either way it looks ahead.
    eng::CrossFade(myAnim.Get(), dy > kLookHeight ? "lookDown" : (dy < -kLookHeight ? "lookUp" : "lookForward"), 0.1f);
  }
}

// Setting jumpingComplete is what releases PostMoveWait, so a jump that never gets here asks for
// no further path.
void Ape_Backup::DoneLooking() {
  if (status == EnemyStatus::jumping) status = EnemyStatus::stopping;
  jumpingComplete = true;
}

void Ape_Backup::ShadowOn() {
  if (shadow) shadow->SetActive(true);
}

// ---- contacts and attacks ---------------------------------------------------------------------------------

void Ape_Backup::ContactMade(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kPlayer)) {
    playerContact = true;
    Attacking();
  } else if (o.CompareTag(tags::kPlantTrap) && o.GetName() == "plantTrap" && status != EnemyStatus::chewed) {
    // Only a trap whose position is less than one unit above the ape can catch it; higher ones are
    // passed by.
    if (o.GetTransform().Position().y < GetTransform().Position().y + 1) {
      plantTrap = &o;
      o.SendMessageUpwards(kAttackingMessage, eng::ObjectRef(&Object()));
      TrappedByPlant(&o);
    }
  }
}

void Ape_Backup::ContactEnded(eng::Collider& other) {
  // Besides ending Approach, losing the marker contact stops StartRunning from forcing the ape
  // inward.
  if (other.Object().CompareTag(tags::kPlayer)) playerContact = false;
  else if (other.Object().CompareTag(tags::kPlatformEdge)) contactedEdge = kNoContact;
}

// Begins an attack unless one is running, the ape is stunned or it sits in a plant. The attacking
// flag also halts OnPhysicsStep, so the ape stands still until the flag is cleared.
void Ape_Backup::Attacking() {
  if (attacking || attacked) return;
  if (const eng::SceneObject* trapped = apeTrappedObject.Get(); trapped != nullptr && trapped->ActiveSelf()) return;
  attackStartingX = BodyPosition().x;
  previousEdges[0] = nullptr;
  previousEdges[1] = nullptr;
  attacking = true;
  StartRoutine(LayerFadeIn());
}

eng::Routine Ape_Backup::LayerFadeIn() {
  eng::Animator* anim = myAnim.Get();
  // The upper-body layer has index 1, so the animator needs at least two layers; otherwise there
  // is nothing to fade.
  if (anim == nullptr || anim->LayerCount() <= kUpperBodyLayer) co_return;
  anim->Play("attackLayer", kUpperBodyLayer, 0.0f);
  // The layer gains a quarter of its weight per physics step, so the attack pose blends in over
  // four steps.
  for (float w : {0.25f, 0.5f, 0.75f, 1.0f}) {
    if (eng::Animator* a = myAnim.Get()) a->SetLayerWeight(kUpperBodyLayer, w);
    co_await eng::NextPhysicsStep{};
  }
}

void Ape_Backup::EndLayerAttack() { StartRoutine(LayerFadeOut()); }

eng::Routine Ape_Backup::LayerFadeOut() {
  // Cleared before the fade, so a running ape moves on while the pose blends out, and so that
  // Attacking below is not refused.
  attacking = false;
  for (float w : {0.75f, 0.5f, 0.25f, 0.0f}) {
    if (eng::Animator* a = myAnim.Get(); a != nullptr && a->LayerCount() > kUpperBodyLayer) {
      a->SetLayerWeight(kUpperBodyLayer, w);
    }
    co_await eng::NextPhysicsStep{};
  }
  // Attacks again if the player is touching or within 2 units. Only x is compared, so height plays
  // no part here.
  if (playerContact || std::fabs(PlayerX() - BodyPosition().x) < kAttackReach) Attacking();
}

// Ends the attack without fading the layer: it either strikes again at once or goes back to
// running, unless a plant holds the ape.
void Ape_Backup::EndAttack() {
  attacking = false;
  if (playerContact || std::fabs(PlayerX() - BodyPosition().x) < kAttackReach) {
    Attacking();
    return;
  }
  if (status == EnemyStatus::chewed) return;
  status = EnemyStatus::running;
  StartRunning(true);
}

// ---- stun, plants, thorns ------------------------------------------------------------------------------------

void Ape_Backup::Attacked() {
  if (status == EnemyStatus::chewed) return;
  attacking = false;
  attacked = true;
  attackedTimer = eng::Time::time() + kStunTime;
  SetColliders(false);
  SetAnimSpeed(1);
  eng::CrossFade(myAnim.Get(), "hitBySonicAttack", 0.1f);
  // The routine from the first hit is still waiting and rereads attackedTimer each frame, so a
  // second one must not be started.
  if (status == EnemyStatus::attacked) return;
  status = EnemyStatus::attacked;
  StartRoutine(StunRoutine());
}

eng::Routine Ape_Backup::StunRoutine() {
  while (attackedTimer >= eng::Time::time()) co_await eng::NextFrame{};
  attacked = false;
  SetColliders(true);
  status = EnemyStatus::running;
  animSpeed = baseAnimSpeed;
  eng::CrossFade(myAnim.Get(), inThornes ? "tiptoe" : "running", 0.05f, 0);
  StartRunning(false);
}

// Makes the plant's hold exclusive: chewed turns away runs, stuns and path answers until
// EscapeDone. Repeated contacts return at the top, so the pull is started once.
void Ape_Backup::TrappedByPlant(eng::ObjectRef plant) {
  if (status == EnemyStatus::chewed) return;
  status = EnemyStatus::chewed;
  SetColliders(false);
  if (eng::SceneObject* trapped = apeTrappedObject.Get()) trapped->SetActive(true);
  SetAnimSpeed(1);
  eng::CrossFade(myAnim.Get(), "chomped", 0.1f, 0);
  // A jump may still be in progress, and its tweens would fight the pull towards the plant.
  StopTweens();
  plantTrap = plant;
  eng::SceneObject* p = plant.Get();
  eng::SceneObject* body = myController.Get();
  if (p == nullptr || body == nullptr) return;
  const eng::Vector3 at = p->GetTransform().Position();
  const int s = at.x > body->GetTransform().Position().x ? 1 : -1;
  body->GetTransform().SetLocalScale({static_cast<float>(s * flipped), 1, 1});
  // The body stops one unit short of the plant on the side it came from. A plant at x 10 and a
  // body at 8 give s = 1 and an end point of 9.
  eng::Tween::Move(body, {at.x - kPullShort * static_cast<float>(s), at.y, 0}, 0.25f).SetEase(eng::Ease::OutSine);
}

// Shows the escape and tells the plant at once, but status stays chewed for another 0.3 seconds,
// so the ape can't be caught again while breaking free.
void Ape_Backup::EscapePlant() {
  if (eng::Animator* anim = myAnim.Get()) anim->Play("escape");
  if (eng::SceneObject* trapped = apeTrappedObject.Get()) trapped->SetActive(false);
  SetColliders(true);
  if (eng::SceneObject* p = plantTrap.Get()) p->SendMessage(kApeEscaped, {}, eng::SendOptions::RequireReceiver);
  Invoke(kEscapeDone, kEscapeTime);
}

void Ape_Backup::EscapeDone() {
  // Must come before StartRunning, which refuses a chewed ape.
  status = EnemyStatus::running;
  SetColliders(true);
  // Forgets the old marker so that StartRunning keeps the present direction instead of turning the
  // ape inward.
  contactedEdge = kNoContact;
  StartRunning(true);
}

// Plays the ape's side of being eaten and tells only the trap whose hierarchy contains the holding
// plant; the other entries of plantTraps hear nothing.
void Ape_Backup::GettingEatenByPlant() {
  eng::CrossFade(myAnim.Get(), "eaten", 0.1f, 0);
  if (eng::SceneObject* head = headColliderObject.Get()) head->SetActive(false);
  const eng::SceneObject* holder = plantTrap.Get();
  for (const auto& ref : plantTraps) {
    eng::SceneObject* trap = ref.Get();
    if (trap != nullptr && holder != nullptr && IsWithin(holder, trap)) trap->BroadcastMessage(kEatApe);
  }
}

// Scaling to zero makes the body vanish at once, while the object itself is deactivated a second
// later. Without lm nothing happens, not even the report.
void Ape_Backup::EatenByPlant() {
  if (!lm) return;
  if (eng::SceneObject* body = myController.Get()) body->GetTransform().SetLocalScale({0, 0, 0});
  ReportEnemyDefeated(lm);
  Invoke(kHideBody, 1);
}

void Ape_Backup::HideBody() {
  if (eng::SceneObject* body = myController.Get()) body->SetActive(false);
}

// squishingThornes lets one damage loop run at a time, however often contact with the vines is
// reported.
void Ape_Backup::HittingVines() {
  if (squishingThornes) return;
  squishingThornes = true;
  StartRoutine(ThornRoutine());
}

// Sends damage to the current vine every 0.25 seconds, starting at once. When the ape leaves the
// thorns or the vine is gone, it clears the flag and the vine so that HittingVines can start
// afresh.
eng::Routine Ape_Backup::ThornRoutine() {
  for (;;) {
    eng::SceneObject* vine = currentVine.Get();
    if (!inThornes || vine == nullptr) {
      squishingThornes = false;
      currentVine = nullptr;
      co_return;
    }
    vine->SendMessage(kTakeDamage, {}, eng::SendOptions::RequireReceiver);
    co_await eng::WaitSeconds{kThornTick};
  }
}

// ---- editor hooks and mirroring -------------------------------------------------------------------------------

void Ape_Backup::SetDirection(int newDirection) {
  direction = newDirection;
  Face(direction);
}

// Mirrors the ape for a flipped level. Face multiplies by flipped, so direction 1 then gives an x
// scale of -1. The scale itself is not touched here and changes at the next Face call.
void Ape_Backup::FlipEnemy(bool) {
  flipped = -1;
  direction = -direction;
}

void Ape_Backup::DisableColliders() { SetColliders(false); }
void Ape_Backup::EnableColliders() { SetColliders(true); }

// Looks up the path graph and the plant traps in the scene again. The list is cleared first so
// that repeated calls add no duplicates. If no graph is found, AskForPath does nothing.
void Ape_Backup::PrepForTesting() {
  eng::SceneObject* graphObject = eng::Find(names::kPathGraph);
  myPathGraph = graphObject ? graphObject->GetComponent<PathGraphComponent>() : nullptr;
  plantTraps.clear();
  if (eng::SceneObject* group = eng::Find("plantTrapGroup")) {
    for (int i = 0; i < group->ChildCount(); ++i) plantTraps.push_back(group->Child(i));
  }
}

// ---- helpers ---------------------------------------------------------------------------------------------------

int Ape_Backup::MarkerAt(eng::Vector3 p) const {
  for (size_t i = 0; i < edgeScripts.size(); ++i) {
    const Transporter* marker = edgeScripts[i].Get();
    if (marker != nullptr && Same(marker->GetTransform().Position(), p)) return static_cast<int>(i);
  }
  return -1;
}

// Expects 1 or -1: the value becomes the x scale, so 0 would flatten the body. The y and z scales
// are reset to 1.
void Ape_Backup::Face(int d) {
  if (eng::SceneObject* body = myController.Get()) {
    body->GetTransform().SetLocalScale({static_cast<float>(d * flipped), 1, 1});
  }
}

void Ape_Backup::FaceToward(float x) {
  // An x equal to the body's own counts as left.
  direction = x > BodyPosition().x ? 1 : -1;
  Face(direction);
}

// Without a player this returns the body's own x, so distances worked out from it come to 0.
float Ape_Backup::PlayerX() const {
  const eng::SceneObject* p = player.Get();
  return p ? p->GetTransform().Position().x : BodyPosition().x;
}

// The controller object is what runs and jumps, so its position is preferred; the component's own
// transform stands in when there is none.
eng::Vector3 Ape_Backup::BodyPosition() const {
  const eng::SceneObject* body = myController.Get();
  return body ? body->GetTransform().Position() : GetTransform().Position();
}

// Builds the id from the manager's height, for example "ape52" for y 52. StopTweens rebuilds it to
// find the tweens, so the manager must keep its height while they run.
eng::TweenId Ape_Backup::ApeTweenId() const {
  const eng::SceneObject* manager = levelManager.Get();
  std::ostringstream id;
  id << "ape" << (manager ? manager->GetTransform().Position().y : 0.0f);
  return eng::TweenId(id.str());
}

void Ape_Backup::StopTweens() { eng::Tween::Kill(ApeTweenId()); }

// Updates the field and the animator's speed parameter together. Code that assigns animSpeed
// directly changes the running step but leaves the animator as it was.
void Ape_Backup::SetAnimSpeed(float speed) {
  animSpeed = speed;
  if (eng::Animator* anim = myAnim.Get()) anim->SetFloat("speed", speed);
}

void Ape_Backup::SetColliders(bool enabled) {
  for (const auto& ref : apeColliders) {
    if (eng::Collider* collider = ref.Get()) collider->SetEnabled(enabled);
  }
}

bool Ape_Backup::InStatus(std::initializer_list<EnemyStatus> set) const {
  for (EnemyStatus s : set) {
    if (status == s) return true;
  }
  return false;
}

// ---- TestRun and testCrap ----------------------------------------------------------------------------------------

void TestRun::Describe(eng::ClassBuilder<TestRun>& c) {
  c.Field("runSpeed", &TestRun::runSpeed)
      .Field("myAnim", &TestRun::myAnim)
      .Method("DoneTransporting", &TestRun::DoneTransporting)
      .Method("DoneShooting", &TestRun::DoneShooting)
      .Method("ResumeWalking", &TestRun::ResumeWalking);
}

void TestRun::OnStart() {
  // The starting x scale serves as the forward direction, and its sign and size both carry into
  // the step length.
  startDir = direction = GetTransform().LocalScale().x;
  shootTimer = eng::Time::time() + eng::Random::Range(kTestShootMin, kTestShootMax);
}

void TestRun::OnPhysicsStep() {
  if (!walking) return;
  eng::Transform& t = GetTransform();
  eng::Vector3 p = t.LocalPosition();
  p.x += runSpeed * direction;
  t.SetLocalPosition(p);
  // Walks between local x 0 and 48. The new direction is set from startDir rather than negated, so
  // a second step past the limit doesn't flip it back.
  if (p.x > kTestWalkEnd) {
    direction = -startDir;
    t.SetLocalScale({direction, startDir, 1});
  } else if (p.x < 0) {
    direction = startDir;
    t.SetLocalScale({direction, startDir, 1});
  }
  if (eng::Time::time() >= shootTimer) {
    // Walking stays off until DoneTransporting or DoneShooting schedules ResumeWalking; both also
    // draw a new wait of 2 to 5 seconds.
    walking = false;
    if (eng::Animator* anim = myAnim.Get()) anim->CrossFade("transport", 0.1f);
  }
}

void TestRun::DoneTransporting() {
  shootTimer = eng::Time::time() + eng::Random::Range(kTestShootMin, kTestShootMax);
  if (eng::Animator* anim = myAnim.Get()) anim->CrossFade("walking", 0.2f);
  Invoke(kResumeWalking, 0.1f);
}

void TestRun::DoneShooting() {
  shootTimer = eng::Time::time() + eng::Random::Range(kTestShootMin, kTestShootMax);
  if (eng::Animator* anim = myAnim.Get()) anim->CrossFade("walking", 0.2f);
  Invoke(kResumeWalking, 0.2f);
}

void testCrap::Describe(eng::ClassBuilder<testCrap>&) {}

void testCrap::OnCollisionEnter(const eng::Collision& collision) {
  eng::Log::Info("Collider hit: " + collision.Object().GetName());
}

void testCrap::OnTriggerEnter(eng::Collider& other) {
  if (other.Object().GetName() != "FixedShooterHigh") return;
  // Measures how far this object is above the other. Less than 1.3 logs a hit taken and 1.3 or
  // more logs a squash: heights of 5 and 4 give 1, so damage.
  const float dy = GetTransform().Position().y - other.Object().GetTransform().Position().y;
  eng::Log::Info(dy < 1.3f ? "DAMAGED" : "SQUISHED 'EM");
}

}  // namespace fk
