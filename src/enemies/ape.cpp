// The Ape's data table, running, path requests, the edge decision, turning and the stuck rule.
#include "enemies/ape.h"

#include <cmath>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "play/level_manager.h"

namespace fk {

namespace {

constexpr float kTiptoeFactor = 0.5f;
constexpr float kSamePosition = 0.00001f;  // marker and waypoint positions match within this
constexpr float kStuckWindow = 0.5f;       // A, B, A within this many seconds sits the Ape down
constexpr float kTurnAroundPause = 2;
constexpr float kStuckSeatedAtLeast = 1;
constexpr float kGetUpTime = 0.5f;
constexpr float kCloseToMarker = 1.75f;

// Positions are compared by distance because markers and waypoints are matched by place, not by
// identity. A marker moved without updating the path graph would no longer be recognised.
bool Same(eng::Vector3 a, eng::Vector3 b) { return eng::Vector3::Distance(a, b) < kSamePosition; }

// Paths are equal when they have the same length and the same positions in the same order. Two
// empty paths are equal too, which matters to SitStuck: an Ape without a route stays seated until
// one arrives.
bool SamePath(const std::vector<eng::Waypoint>& a, const std::vector<eng::Waypoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i].position, b[i].position)) return false;
  }
  return true;
}

}  // namespace

// Animation events, delayed calls and messages find the methods by these strings, so renaming one
// here breaks callers that the compiler cannot check.
void Ape::Describe(eng::ClassBuilder<Ape>& c) {
  c.Field("direction", &Ape::direction)
      .Field("runSpeed", &Ape::runSpeed)
      .Field("animSpeed", &Ape::animSpeed)
      .Field("myAnim", &Ape::myAnim)
      .Field("myController", &Ape::myController)
      .Field("shadow", &Ape::shadow)
      .Field("edgeScripts", &Ape::edgeScripts)
      .Field("myPathGraph", &Ape::myPathGraph)
      .Field("debugPath", &Ape::debugPath)
      .Field("apeColliders", &Ape::apeColliders)
      .Field("apeTrappedObject", &Ape::apeTrappedObject)
      .Field("levelManager", &Ape::levelManager)
      .Field("myAudio", &Ape::myAudio)
      .Field("jumpUpSound", &Ape::jumpUpSound)
      .Field("slideAcrossSound", &Ape::slideAcrossSound)
      .Field("plantTraps", &Ape::plantTraps)
      .Field("headColliderObject", &Ape::headColliderObject)
      .Field("lm", &Ape::lm)
      .Field("attackSound", &Ape::attackSound)
      .Field("apeStrugglesSound", &Ape::apeStrugglesSound)
      .Field("apeIsFreeSound", &Ape::apeIsFreeSound)
      .Field("beatChestSound", &Ape::beatChestSound)
      .Field("smashFistSound", &Ape::smashFistSound)
      .Field("growlSound", &Ape::growlSound)
      .Field("stepOnVineSound", &Ape::stepOnVineSound)
      // Animation events and delayed calls.
      .Method("WeAreStuck", &Ape::WeAreStuck)
      .Method("CheckWPContact", &Ape::CheckWPContact)
      .Method("ClimbUpAccelerateLanding", &Ape::ClimbUpAccelerateLanding)
      .Method("ClimbEndArc", &Ape::ClimbEndArc)
      .Method("ClimbOverEdge", &Ape::ClimbOverEdge)
      .Method("FlipForJump", &Ape::FlipForJump)
      .Method("JumpDownLand", &Ape::JumpDownLand)
      .Method("JumpDownCompleted", &Ape::JumpDownCompleted)
      .Method("WalkAcrossLanding", &Ape::WalkAcrossLanding)
      .Method("JumpIsComplete", &Ape::JumpIsComplete)
      .Method("DoneLooking", &Ape::DoneLooking)
      .Method("ShadowOn", &Ape::ShadowOn)
      .Method("ShadowOff", &Ape::ShadowOff)
      .Method("DoneResting", &Ape::DoneResting)
      .Method("EatenByPlant", &Ape::EatenByPlant)
      .Method("HideBody", &Ape::HideBody)
      .Method("PlayBeatChestSound", &Ape::PlayBeatChestSound)
      .Method("PlayFistSmashSound", &Ape::PlayFistSmashSound)
      .Method("PlayGrowlSound", &Ape::PlayGrowlSound)
      .Method("PlayStepOnVine", &Ape::PlayStepOnVine)
      .Method("AttackingPlayer", &Ape::AttackingPlayer)
      .Method("MonitorAttacingPlayer", &Ape::MonitorAttacingPlayer)
      .Method("EndAttack", &Ape::EndAttack)
      .Method("PostAttackStartRunning", &Ape::PostAttackStartRunning)
      .Method("EscapeDone", &Ape::EscapeDone)
      // Messages.
      .Method("Attacking", &Ape::Attacking)
      .Method("Attacked", &Ape::Attacked)
      .Method("TrappedByPlant", &Ape::TrappedByPlant)
      .Method("GettingEatenByPlant", &Ape::GettingEatenByPlant)
      .Method("FlipEnemy", &Ape::FlipEnemy)
      .Method("PauseAudio", &Ape::PauseAudio)
      .Method("UnpauseAudio", &Ape::UnpauseAudio)
      .Method("SetDirection", &Ape::SetDirection)
      .Method("DisableColliders", &Ape::DisableColliders)
      .Method("EnableColliders", &Ape::EnableColliders)
      .Method("PrepForTesting", &Ape::PrepForTesting)
      .Method("WakeUp", &Ape::WakeUp);
}

// ---- running ---------------------------------------------------------------------------------

void Ape::OnPhysicsStep() {
  if (status != EnemyStatus::running || attacking) return;
  eng::SceneObject* body = Body();
  if (body == nullptr) return;
  // The distance is per physics step and is not scaled by time, so changing the step rate changes
  // the running speed. A speed of 0.1 at normal animation speed moves the Ape 0.1 units each step.
  float step = runSpeed * animSpeed * static_cast<float>(direction);
  if (inThornes) {
    // The flag makes the cross-fade start once on entering the thorns; without it the animation
    // would restart at every step.
    if (!tipToeing) {
      tipToeing = true;
      eng::CrossFade(myAnim.Get(), "tiptoe", 0.1f);
    }
    step *= kTiptoeFactor;
  } else if (tipToeing) {
    animSpeed = baseAnimSpeed;
    eng::CrossFade(myAnim.Get(), "running", 0.1f);
    tipToeing = false;
    // The step was computed with the old animation speed, which has just been put back to its base
    // value, so it has to be worked out again.
    step = runSpeed * animSpeed * static_cast<float>(direction);
  }
  eng::Transform& t = body->GetTransform();
  t.SetPosition(t.Position() + eng::Vector3(step, 0, 0));
}

// ---- the path-request loop ---------------------------------------------------------------------

eng::Routine Ape::UpdatePath() {
  // Keeps asking the path graph for a route to the player, one request at a time, until the Ape is
  // eaten or defeated. The reference to itself lets a late answer find out that the Ape is gone.
  const eng::Ref<Ape> self(this);
  for (;;) {
    if (status == EnemyStatus::eaten || status == EnemyStatus::defeated) {
      pathCheckingActive = false;
      co_return;
    }
    // The wait has to come before the checks. They go back to the top when something is missing,
    // and without a wait on the way the loop would never give up control.
    co_await eng::NextPhysicsStep{};
    PathGraphComponent* holder = myPathGraph.Get();
    const eng::SceneObject* target = player.Get();
    if (holder == nullptr || target == nullptr || Body() == nullptr) continue;  // nothing to ask yet
    // Reset before the request is made, so that an answer delivered during the call itself is not
    // wiped out.
    targetCheckComplete = false;
    targetPath.clear();
    holder->Graph()->RequestPath(
        BodyPosition(), target->GetTransform().Position(),
        [self](std::vector<eng::Waypoint> answer) {
          if (Ape* ape = self.Get()) ape->TargetCheckFound(std::move(answer));
        },
        true, debugPath, [self] { return self.Get() != nullptr; });
    while (!targetCheckComplete) {
      // A graph that goes away mid-search never answers; ask again.
      if (myPathGraph.Get() == nullptr) break;
      co_await eng::NextFrame{};
    }
    // An empty answer keeps the previous route, so the Ape goes on along its last known path when
    // the player cannot be reached for a moment.
    if (!targetPath.empty()) waypoints = targetPath;
  }
}

void Ape::TargetCheckFound(std::vector<eng::Waypoint> answer) {
  // The request is marked complete for an empty answer too; otherwise UpdatePath would keep
  // waiting for it.
  if (!answer.empty()) targetPath = std::move(answer);
  targetCheckComplete = true;
}

// ---- markers -------------------------------------------------------------------------------------

int Ape::MarkerAt(eng::Vector3 p) const {
  // Returns the first marker at the position, or kNoEdge. Unlike the target search in
  // UpdateCurrentWP, it also accepts inactive markers.
  for (size_t i = 0; i < edgeScripts.size(); ++i) {
    const Transporter* marker = edgeScripts[i].Get();
    if (marker != nullptr && Same(marker->GetTransform().Position(), p)) return static_cast<int>(i);
  }
  return kNoEdge;
}

Transporter* Ape::Marker(int index) const {
  // Turns indices outside the list into null, so SetCurrent and SetTarget can be given any index
  // and keep the old marker when it is invalid.
  if (index < 0 || static_cast<size_t>(index) >= edgeScripts.size()) return nullptr;
  return edgeScripts[static_cast<size_t>(index)].Get();
}

void Ape::SetCurrent(int index) {
  Transporter* marker = Marker(index);
  if (marker == nullptr) return;
  // Marker, index and position are changed together. The edge decision compares the indices and
  // positions, so setting one alone would send the Ape the wrong way.
  currentEdge = marker;
  currentEdgeValue = index;
  currentEdgePosition = marker->GetTransform().Position();
}

void Ape::SetTarget(int index) {
  Transporter* marker = Marker(index);
  if (marker == nullptr) return;
  targetEdge = marker;
  targetEdgeValue = index;
  targetEdgePosition = marker->GetTransform().Position();
}

eng::Collider* Ape::CurrentEdgeCollider() const {
  const Transporter* marker = currentEdge.Get();
  if (marker == nullptr) return nullptr;
  // The collider named by the marker comes first; one on the marker's own object is the fallback.
  if (eng::Collider* collider = marker->myCollider.Get()) return collider;
  return marker->Object().GetComponent<eng::Collider>();
}

// ---- the edge decision ---------------------------------------------------------------------------

void Ape::UpdateCurrentWP(eng::Collider* newWP) {
  // With a collider, the Ape has touched a marker and looks up the next one on its route. With
  // null, the first waypoint counts as the current marker and the second as the target. Both cases
  // then meet in the movement decision below.
  const float now = eng::Time::time();
  if (newWP != nullptr) {
    if (const int i = MarkerAt(newWP->Object().GetTransform().Position()); i != kNoEdge) {
      contactedEdge = i;
      SetCurrent(i);
      // The target starts out equal to the current marker. If the route offers no next marker it
      // stays so, and the decision below takes the branch for turning back or carrying on.
      SetTarget(i);
    }
    if (!waypoints.empty() && currentEdge.Get() != nullptr) {
      eng::Vector3 next(-1, -1, -1);
      // The last waypoint has no successor, so the loop stops one short. On a route A, B, C,
      // contact with B gives C as the next position, while contact with C finds none.
      for (size_t j = 0; j + 1 < waypoints.size(); ++j) {
        if (Same(waypoints[j].position, currentEdgePosition)) {
          next = waypoints[j + 1].position;
          break;
        }
      }
      // The last active marker at the next position wins.
      for (size_t k = 0; k < edgeScripts.size(); ++k) {
        const Transporter* marker = edgeScripts[k].Get();
        if (marker != nullptr && marker->Object().ActiveInHierarchy() && Same(marker->GetTransform().Position(), next)) {
          SetTarget(static_cast<int>(k));
        }
      }
    }
    if (!waypoints.empty()) {
      // Entry 0 holds the last marker touched and entry 1 the one before it. With A at 10.0 s, B
      // at 10.2 s and A again at 10.4 s, entry 1 is A from 0.4 s ago, so the Ape is stuck. A
      // return at 10.6 s would not count.
      const bool backAgain = currentEdgeValue == static_cast<int>(previousEdges[1].x) &&
                             now - previousEdges[1].y < kStuckWindow && status == EnemyStatus::running;
      if (backAgain) {
        // Saved before sitting down, because SitStuck compares the live route with this copy to
        // learn when to get up.
        previousWaypoints = waypoints;
        ApeIsStuck();
        return;
      }
      previousEdges[1] = previousEdges[0];
      previousEdges[0] = {static_cast<float>(currentEdgeValue), now};
    }
  } else if (!waypoints.empty()) {
    if (const int i = MarkerAt(waypoints[0].position); i != kNoEdge) {
      contactedEdge = i;
      SetCurrent(i);
    }
    if (waypoints.size() < 2) {
      SetTarget(currentEdgeValue);
    } else if (const int t = MarkerAt(waypoints[1].position); t != kNoEdge) {
      SetTarget(t);
    }
  }

  // In these states the markers are still updated, but no new movement starts, so a jump or an
  // attack under way is not interrupted.
  if (InStatus({EnemyStatus::jumping, EnemyStatus::lookAround, EnemyStatus::attacking, EnemyStatus::attacked,
                EnemyStatus::chewed, EnemyStatus::eaten, EnemyStatus::defeated})) {
    return;
  }

  int newDirection = 0;
  const Transporter* current = currentEdge.Get();
  // Height is decided before width: a higher target means climbing and a lower one sliding down.
  // Only markers at exactly the same height reach the left and right cases.
  if (onEdge && current != nullptr && targetEdgeValue != currentEdgeValue) {
    const eng::Vector3 from = currentEdgePosition, to = targetEdgePosition;
    if (from.y < to.y) {
      ClimbUp();
      return;
    }
    if (from.y > to.y) {
      SlideDown({to.x > from.x ? 1.0f : -1.0f, -1.0f});
      return;
    }
    if (from.x < to.x) {
      // At a right end with the target further right, the Ape has to cross over instead of running
      // on. From other markers it simply runs to the right. The left side mirrors this with -1.
      if (current->edgeType == 1) {
        WalkAcross();
        return;
      }
      newDirection = 1;
    } else {
      if (current->edgeType == -1) {
        WalkAcross();
        return;
      }
      newDirection = -1;
    }
  } else if (current != nullptr) {
    switch (current->edgeType) {
      case 1: newDirection = -1; break;  // turn back from the end
      case -1: newDirection = 1; break;
      case 0: break;
      // Other edge types leave the direction alone and also do not start the Ape running.
      default: return;
    }
  }
  if (newDirection != 0) {
    direction = newDirection;
    Face(direction);
  }
  // An Ape that is already running is left as it is, so its animation does not start again at each
  // marker.
  if (status != EnemyStatus::running) StartRunning(true, true);
}

// ---- starting to run and turning -----------------------------------------------------------------

void Ape::StartRunning(bool playAnim, bool directionCheck) {
  // A chewed Ape cannot start running. Code that means to free it must change the status first, as
  // WeAreStuck does.
  if (status == EnemyStatus::chewed) return;
  if (directionCheck) {
    // The last marker touched overrides the direction, so a start at a platform's end leads
    // inward: right from a left end (-1), left from a right end (1).
    if (const Transporter* contacted = Marker(contactedEdge)) {
      if (contacted->edgeType == -1) direction = 1;
      if (contacted->edgeType == 1) direction = -1;
    }
  }
  status = EnemyStatus::running;
  Face(direction);
  SetColliders(true);
  if (eng::SceneObject* trapped = apeTrappedObject.Get()) trapped->SetActive(false);
  if (!playAnim) return;
  if (inThornes) {
    eng::CrossFade(myAnim.Get(), "tiptoe", 0.1f, 0);
  } else {
    animSpeed = baseAnimSpeed;
    eng::CrossFade(myAnim.Get(), "running", 0.3f, 0);
  }
}

void Ape::TurnAround() {
  // Turns the Ape when it has run past the end of its platform, at most once in two seconds. The
  // time is stored only when a turn really happens, so a refused call does not lengthen the pause.
  const float now = eng::Time::time();
  if (now <= lastTurnAround + kTurnAroundPause) return;
  const Transporter* current = currentEdge.Get();
  const float bodyX = BodyPosition().x;
  if (current == nullptr) {
    lastTurnAround = now;
    direction = -direction;
    Face(direction);
    return;
  }
  const float markerX = current->GetTransform().Position().x;
  const bool running = status == EnemyStatus::running;
  // At a right end with the marker at x 10, a running Ape at 10.5 is past it and turns left; at
  // 9.5 it is still before the marker and runs on.
  if (current->edgeType == 1 && markerX < bodyX && running) {
    lastTurnAround = now;
    direction = -1;
    Face(direction);
  } else if (current->edgeType == -1 && markerX > bodyX && running) {
    lastTurnAround = now;
    direction = 1;
    Face(direction);
  }
}

// ---- the stuck rule ------------------------------------------------------------------------------

void Ape::ApeIsStuck() {
  status = EnemyStatus::stuck;
  eng::CrossFade(myAnim.Get(), "restingSitDown", 0.1f);
  tipToeing = false;
  // Only the look is turned toward the player. The running direction stays and is settled in
  // StartRunning.
  Face(PlayerX() < BodyPosition().x ? -1 : 1);
  stuckSeatedUntil_ = eng::Time::time() + kStuckSeatedAtLeast;
  // A negative time means that getting up has not begun; SitStuck uses this to tell its two phases
  // apart.
  stuckGetUpAt_ = -1;
  stuckRoutine_ = StartRoutine(SitStuck(kStuckSeatedAtLeast));
}

// Sits for seatedFor seconds, then until the path changes, then gets up; resumed after a hidden
// segment with what is left of the wait.
eng::Routine Ape::SitStuck(float seatedFor) {
  if (stuckGetUpAt_ < 0) {
    if (seatedFor > 0) co_await eng::WaitSeconds{seatedFor};
    while (SamePath(waypoints, previousWaypoints)) co_await eng::NextFrame{};
    // Something else may have changed the status during the wait; then this routine must not make
    // the Ape run.
    if (status != EnemyStatus::stuck) co_return;
    eng::CrossFade(myAnim.Get(), "restingGetUp", 0.1f);
    stuckGetUpAt_ = eng::Time::time() + kGetUpTime;
    co_await eng::WaitSeconds{kGetUpTime};
  } else if (const float left = stuckGetUpAt_ - eng::Time::time(); left > 0) {
    co_await eng::WaitSeconds{left};
  }
  stuckGetUpAt_ = -1;
  StartRunning(true, true);
}

void Ape::WeAreStuck() {
  attacking = false;
  if (const Transporter* current = currentEdge.Get();
      onEdge && current != nullptr && current->edgeType != 0 && status != EnemyStatus::running) {
    // The sign of the edge type points outward, so its negative leads back onto the platform.
    direction = -current->edgeType;
  }
  // Set first because StartRunning refuses a chewed Ape; without this line such an Ape would stay
  // where it is.
  status = EnemyStatus::idle;
  StartRunning(true, true);
}

eng::Routine Ape::CheckWPContact() {
  // Waits until the body is within 1.75 units of the current marker and then repeats the edge
  // decision, with the marker's collider on an edge or with null off it. Off an edge it looks just
  // once, and nothing counts as close on the first pass, so the decision is then skipped.
  bool close = false;
  for (int frame = 0;; ++frame) {
    if (frame > 0) close = std::fabs(BodyPosition().x - currentEdgePosition.x) <= kCloseToMarker;
    if (!onEdge) {
      if (close) UpdateCurrentWP(nullptr);
      co_return;
    }
    if (close) {
      UpdateCurrentWP(CurrentEdgeCollider());
      co_return;
    }
    co_await eng::NextFrame{};
  }
}

// ---- helpers -------------------------------------------------------------------------------------

void Ape::Face(int d) {
  // Mirrors the body through its horizontal scale. flipped is a second sign: with d at -1 and
  // flipped at -1 the scale is 1 again.
  if (eng::SceneObject* body = Body()) body->GetTransform().SetLocalScale({static_cast<float>(d * flipped), 1, 1});
}

float Ape::PlayerX() const {
  const eng::SceneObject* p = player.Get();
  // Without a player the Ape's own x is used, so TowardPlayer then gives -1.
  return p ? p->GetTransform().Position().x : BodyPosition().x;
}

int Ape::TowardPlayer() const { return PlayerX() > BodyPosition().x ? 1 : -1; }

eng::Vector3 Ape::BodyPosition() const {
  const eng::SceneObject* body = Body();
  return body ? body->GetTransform().Position() : GetTransform().Position();
}

eng::TweenId Ape::ApeTweenId() const {
  const eng::SceneObject* manager = levelManager.Get();
  std::ostringstream id;
  // The id is built anew from the manager's height at each call. StopTweens finds running tweens
  // only while that height is the same as when they were started.
  id << "ape" << (manager ? manager->GetTransform().Position().y : 0.0f);
  return eng::TweenId(id.str());
}

void Ape::StopTweens() { eng::Tween::Kill(ApeTweenId()); }

void Ape::SetAnimSpeed(float speed) {
  // OnPhysicsStep multiplies by this value as well, so it changes the speed over the ground
  // together with the animation.
  animSpeed = speed;
  if (eng::Animator* anim = myAnim.Get()) anim->SetFloat("speed", speed);
}

void Ape::SetColliders(bool enabled) {
  for (const auto& ref : apeColliders) {
    if (eng::Collider* collider = ref.Get()) collider->SetEnabled(enabled);
  }
}

bool Ape::InStatus(std::initializer_list<EnemyStatus> set) const {
  for (EnemyStatus s : set) {
    if (status == s) return true;
  }
  return false;
}

}  // namespace fk
