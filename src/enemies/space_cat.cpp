// The SpaceCat's data table, walking, the path-update loop, the switcher search, the decision at
// a pad, teleports, turning, mirroring and the editor's test-play set-up.
#include "enemies/space_cat.h"

#include <cmath>

#include "common/object_names.h"
#include "common/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "play/level_manager.h"

namespace fk {

namespace {

// Waypoints and contacts are matched to pads by position alone, so a waypoint off its pad by more
// than this is treated as belonging to no pad.
constexpr float kSamePosition = 0.00001f;
constexpr float kAtPad = 1.75f;          // a teleport starts only this close to the pad's x
constexpr int kSwitcherPathLimit = 100;  // a switcher this many waypoints away is never chosen
constexpr float kLookSeconds = 1;
constexpr float kLookHeight = 6;
constexpr float kCollidersBack = 0.25f;
constexpr std::string_view kTransporterGroup = "transporterGroup";
constexpr std::string_view kSwitchesGroup = "switchesGroup";
const eng::Name kEnableColliders("EnableColliders");

bool Same(eng::Vector3 a, eng::Vector3 b) { return eng::Vector3::Distance(a, b) < kSamePosition; }

void SetTeleportAmount(const eng::Ref<eng::SpriteRenderer>& glow, float amount) {
  if (eng::SpriteRenderer* g = glow.Get()) g->GetMaterial().SetFloat("_Teleport", amount);
}

}  // namespace

// doorOpen, flipped, transporterSpeed and zappedDuration are not registered here, so they start
// from the defaults in the class.
void SpaceCat::Describe(eng::ClassBuilder<SpaceCat>& c) {
  c.Field("runSpeed", &SpaceCat::runSpeed)
      .Field("animSpeed", &SpaceCat::animSpeed)
      .Field("player", &SpaceCat::player)
      .Field("myAnim", &SpaceCat::myAnim)
      .Field("myGeo", &SpaceCat::myGeo)
      .Field("myController", &SpaceCat::myController)
      .Field("myCollider", &SpaceCat::myCollider)
      .Field("transporterGlow", &SpaceCat::transporterGlow)
      .Field("edgeScripts", &SpaceCat::edgeScripts)
      .Field("switchers", &SpaceCat::switchers)
      .Field("transporterGroup", &SpaceCat::transporterGroup)
      .Field("myPathGraph", &SpaceCat::myPathGraph)
      .Field("computer", &SpaceCat::computer)
      .Field("direction", &SpaceCat::direction)
      .Field("initialDirection", &SpaceCat::initialDirection)
      .Field("walkAnim", &SpaceCat::walkAnim)
      .Field("pathDebug", &SpaceCat::pathDebug)
      .Field("laser", &SpaceCat::laser)
      .Field("gunPosition", &SpaceCat::gunPosition)
      .Field("playerInRange", &SpaceCat::playerInRange)
      .Field("reloadDuration", &SpaceCat::reloadDuration)
      .Field("scoreValue", &SpaceCat::scoreValue)
      .Field("lm", &SpaceCat::lm)
      .Field("resetPosition", &SpaceCat::resetPosition)
      .Field("bottomLight", &SpaceCat::bottomLight)
      .Field("lightsInScene", &SpaceCat::lightsInScene)
      .Field("myAudio", &SpaceCat::myAudio)
      .Field("footstepASound", &SpaceCat::footstepASound)
      .Field("footstepBSound", &SpaceCat::footstepBSound)
      .Field("transporterSound", &SpaceCat::transporterSound)
      .Field("phaserSound", &SpaceCat::phaserSound)
      .Field("zappedSound", &SpaceCat::zappedSound)
      .Method("StopResting", &SpaceCat::StopResting)
      .Method("FlipEnemy", &SpaceCat::FlipEnemy)
      .Method("PrepForTesting", &SpaceCat::PrepForTesting)
      .Method("UpdateDoor", &SpaceCat::UpdateDoor)
      .Method("TurnAround", &SpaceCat::TurnAround)
      .Method("Attacked", &SpaceCat::Attacked)
      .Method("PlayerOutOfRange", &SpaceCat::PlayerOutOfRange)
      .Method("PlayerInRange", &SpaceCat::PlayerInRange)
      .Method("EnemyDefeated", &SpaceCat::EnemyDefeated)
      .Method("RefreshRequest", &SpaceCat::RefreshRequest)
      .Method("PauseAudio", &SpaceCat::PauseAudio)
      .Method("UnpauseAudio", &SpaceCat::UnpauseAudio)
      .Method("DisableColliders", &SpaceCat::DisableColliders)
      .Method("EnableColliders", &SpaceCat::EnableColliders)
      .Method("FindLaser", &SpaceCat::FindLaser)
      .Method("DoneAttacking", &SpaceCat::DoneAttacking)
      .Method("FireLaser", &SpaceCat::FireLaser)
      .Method("DoneShooting", &SpaceCat::DoneShooting)
      .Method("DonePressingButton", &SpaceCat::DonePressingButton)
      .Method("PlayFootstepSound", &SpaceCat::PlayFootstepSound)
      .Method("WakeUp", &SpaceCat::WakeUp);
}

// ---- set-up and walking ----------------------------------------------------------------------

void SpaceCat::OnStart() {
  // Hard mode halves the stun from 1.5 to 0.75 seconds and doubles the teleport amount per physics
  // step from 0.03 to 0.06.
  if (Read(keys::kGameMode) == "hard") {
    zappedDuration = 0.75f;
    transporterSpeed = 0.06f;
  }
  status = EnemyStatus::waiting;
  currentTarget = Targets::player;
  if (lightsInScene) GetTransform().SetLocalScale({-1, 1, 1});
  if (ReadOr(keys::kGameMode, "") == "normal") reloadDuration = 2;
}

// Moves the controller object by a fixed distance per physics step, with no time factor. With
// runSpeed 0.1, animSpeed 1.5 and direction -1, x changes by -0.15 each step, so a change of the
// physics rate changes the walking speed.
void SpaceCat::OnPhysicsStep() {
  if (status == EnemyStatus::walking) {
    if (eng::SceneObject* controller = myController.Get()) {
      eng::Transform& t = controller->GetTransform();
      t.SetPosition(t.Position() + eng::Vector3(runSpeed * animSpeed * static_cast<float>(direction), 0, 0));
    }
  }
  if (status == EnemyStatus::attacking && !playerContact) DoneAttacking();
}

bool SpaceCat::InStatus(std::initializer_list<EnemyStatus> set) const {
  for (EnemyStatus s : set) {
    if (status == s) return true;
  }
  return false;
}

// The three status sets differ on purpose of use: this one is the widest and also holds attacking
// and shooting. Waiting and resting are in none of them, which lets StopResting take the cat
// straight to walking.
bool SpaceCat::BlockedForWalking() const {
  return InStatus({EnemyStatus::transporting, EnemyStatus::attacking, EnemyStatus::shooting, EnemyStatus::lookAround,
                   EnemyStatus::zapped, EnemyStatus::attacked, EnemyStatus::defeated});
}

// Attacking and shooting are left out, so a cat in the middle of a fight still updates its
// direction at a pad and may ask for a teleport. StartWalking then refuses by itself to change its
// status.
bool SpaceCat::BusyForDecision() const {
  return InStatus({EnemyStatus::transporting, EnemyStatus::lookAround, EnemyStatus::zapped, EnemyStatus::attacked,
                   EnemyStatus::defeated});
}

bool SpaceCat::BusyForTeleport() const {
  return InStatus({EnemyStatus::transporting, EnemyStatus::zapped, EnemyStatus::attacked, EnemyStatus::defeated});
}

void SpaceCat::StartWalking() {
  if (BlockedForWalking()) return;
  // An end marker overrides the current direction: from a left end (-1) the cat sets off to the
  // right, from a right end (1) to the left. Middle markers, kNoEdge and kNoContact leave the
  // direction alone.
  if (const Transporter* contacted = Pad(contactedEdge)) {
    if (contacted->edgeType == -1) direction = 1;
    if (contacted->edgeType == 1) direction = -1;
  }
  Face();
  if (eng::Collider* collider = myCollider.Get()) collider->SetEnabled(true);
  // The walk animation is faded in only on the change to walking, so repeated calls don't restart
  // it.
  if (status != EnemyStatus::walking) {
    status = EnemyStatus::walking;
    eng::CrossFade(myAnim.Get(), walkAnim.c_str(), 0.1f);
  }
}

void SpaceCat::StopResting() {
  StartWalking();
  if (!pathCheckingActive) {
    pathCheckingActive = true;
    // A loop still running from before a refresh goes on; one loop is enough.
    if (!pathLoop_.IsRunning()) pathLoop_ = StartRoutine(UpdatePath());
  }
}

// ---- paths -------------------------------------------------------------------------------------

void SpaceCat::RequestPath(eng::Vector3 to, bool forSwitcher) {
  PathGraphComponent* holder = myPathGraph.Get();
  // The answer may come after the cat is gone, so the callbacks hold a Ref and test it instead of
  // capturing the raw pointer.
  const eng::Ref<SpaceCat> self(this);
  if (holder == nullptr) {
    // Without a graph every question has no answer.
    forSwitcher ? FindSwitcherCallback({}) : TargetCheckFound({});
    return;
  }
  holder->Graph()->RequestPath(
      ControllerPosition(), to,
      [self, forSwitcher](std::vector<eng::Waypoint> path) {
        SpaceCat* cat = self.Get();
        if (cat == nullptr) return;
        forSwitcher ? cat->FindSwitcherCallback(std::move(path)) : cat->TargetCheckFound(std::move(path));
      },
      true, forSwitcher ? pathDebug : false, [self] { return self.Get() != nullptr; });
}

void SpaceCat::TargetCheckFound(std::vector<eng::Waypoint> path) {
  // An empty answer leaves targetPath untouched. UpdatePath therefore clears it before asking and
  // afterwards reads emptiness as "no way there".
  if (!path.empty()) targetPath = std::move(path);
  targetCheckComplete = true;
}

void SpaceCat::FindSwitcherCallback(std::vector<eng::Waypoint> path) {
  switcherPath = std::move(path);
  switcherPathSearchComplete = true;
}

// Endless loop that keeps waypoints fresh: first a path to the player or computer, then one to the
// nearest switcher, and with neither the cat just patrols. It ends when the cat is defeated.
eng::Routine SpaceCat::UpdatePath() {
  for (;;) {
    if (status == EnemyStatus::defeated) co_return;
    // Waiting here, ahead of every continue below, gives up control at least once per round;
    // otherwise a path answered at once would spin the loop without end.
    co_await eng::NextPhysicsStep{};
    // Reset before the request, because RequestPath can answer before it returns. Resetting
    // afterwards would wipe out that answer and leave the wait below hanging.
    targetCheckComplete = false;
    targetPath.clear();
    // Fixed for the whole round, so currentTarget matches the goal that was asked for even if the
    // door changes while the path is being worked out.
    const bool toComputer = doorOpen && computer;
    if (doorOpen && !computer) eng::Log::Error(Object().GetName() + ": a door is open but the cat has no computer");
    eng::SceneObject* goal = toComputer ? computer.Get() : player.Get();
    if (goal == nullptr) {
      // A missing goal counts as an unreachable one, which sends the round on to the switcher
      // search.
      TargetCheckFound({});
    } else {
      RequestPath(goal->GetTransform().Position(), false);
    }
    while (!targetCheckComplete) co_await eng::NextFrame{};
    if (!targetPath.empty()) {
      currentTarget = toComputer ? Targets::computer : Targets::player;
      waypoints = targetPath;
      continue;
    }
    co_await FindClosestSwitcher();
    if (closestSwitcher >= 0) continue;
    if (BlockedForWalking()) continue;
    // Nothing can be reached, so the cat paces its platform: at an end marker it turns inward, and
    // between markers it keeps its direction.
    if (const Transporter* current = currentEdge.Get(); onEdge && current != nullptr && current->edgeType != 0) {
      direction = -current->edgeType;
      Face();
    }
    if (status != EnemyStatus::walking) StartWalking();
  }
}

// Asks for the switcher paths one at a time, since all requests share switcherPath and its
// completion flag. closestSwitcher stays -1 when none is reachable, and UpdatePath tests exactly
// that.
eng::Routine SpaceCat::FindClosestSwitcher() {
  findingClosestSwitcher = true;
  size_t best = kSwitcherPathLimit;
  closestSwitcher = -1;
  targetEdge = nullptr;
  for (size_t i = 0; i < switchers.size(); ++i) {
    const eng::SceneObject* s = switchers[i].Get();
    if (s == nullptr) continue;
    switcherPathSearchComplete = false;
    RequestPath(s->GetTransform().Position(), true);
    while (!switcherPathSearchComplete) co_await eng::NextFrame{};
    // Fewest waypoints win; a tie keeps the earlier switcher.
    if (!switcherPath.empty() && switcherPath.size() < best) {
      best = switcherPath.size();
      waypoints = switcherPath;
      closestSwitcher = static_cast<int>(i);
    }
  }
  if (closestSwitcher >= 0) {
    // The first waypoint is where the cat starts and the second is where it heads next; a path of
    // one waypoint has only its start to offer.
    const eng::Vector3 next = waypoints.size() >= 2 ? waypoints[1].position : waypoints[0].position;
    currentTarget = Targets::switcher;
    if (const int pad = FirstPadAt(next); pad != kNoEdge) {
      targetEdge = Pad(pad);
      targetEdgePosition = Pad(pad)->GetTransform().Position();
    }
  }
  findingClosestSwitcher = false;
}

// ---- pads ----------------------------------------------------------------------------------------

Transporter* SpaceCat::Pad(int index) const {
  // Turns negative markers such as kNoEdge and kNoContact, and indexes past the end, into null, so
  // callers can pass a search result on unchecked.
  if (index < 0 || static_cast<size_t>(index) >= edgeScripts.size()) return nullptr;
  return edgeScripts[static_cast<size_t>(index)].Get();
}

int SpaceCat::FirstPadAt(eng::Vector3 p) const {
  for (size_t i = 0; i < edgeScripts.size(); ++i) {
    if (const Transporter* pad = edgeScripts[i].Get(); pad != nullptr && Same(pad->GetTransform().Position(), p)) {
      return static_cast<int>(i);
    }
  }
  return kNoEdge;
}

// Differs from FirstPadAt only where pads share a position: with pads 4 and 7 on the same spot,
// FirstPadAt gives 4 and this gives 7.
int SpaceCat::LastPadAt(eng::Vector3 p) const {
  int found = kNoEdge;
  for (size_t i = 0; i < edgeScripts.size(); ++i) {
    if (const Transporter* pad = edgeScripts[i].Get(); pad != nullptr && Same(pad->GetTransform().Position(), p)) {
      found = static_cast<int>(i);
    }
  }
  return found;
}

void SpaceCat::SetCurrent(int index) {
  Transporter* pad = Pad(index);
  // An unknown index keeps the previous pad, so a failed lookup never leaves the pad, its index
  // and its position out of step with each other.
  if (pad == nullptr) return;
  currentEdge = pad;
  currentEdgeValue = contactedEdge = index;
  currentEdgePosition = pad->GetTransform().Position();
}

void SpaceCat::SetTarget(int index) {
  Transporter* pad = Pad(index);
  if (pad == nullptr) return;
  targetEdge = pad;
  targetEdgeValue = index;
  targetEdgePosition = pad->GetTransform().Position();
}

// ---- the decision at a pad -------------------------------------------------------------------------

void SpaceCat::UpdateCurrentWP(eng::Collider* contact) {
  if (contact != nullptr) {
    currentEdgeValue = kNoEdge;
    contactedEdge = kNoContact;
    currentEdge = nullptr;
    currentEdgePosition = {};
    if (const int i = FirstPadAt(contact->Object().GetTransform().Position()); i != kNoEdge) {
      SetCurrent(i);
      // The pad is first made its own target, which means "nowhere to go". The loop replaces that
      // only if the path runs through this pad and the following waypoint lies on a known pad.
      SetTarget(i);
      for (size_t j = 0; j + 1 < waypoints.size(); ++j) {
        if (Same(waypoints[j].position, currentEdgePosition)) {
          SetTarget(LastPadAt(waypoints[j + 1].position));
          break;
        }
      }
    }
  } else if (!waypoints.empty()) {
    SetCurrent(FirstPadAt(waypoints[0].position));
    if (waypoints.size() >= 2) {
      SetTarget(FirstPadAt(waypoints[1].position));
    } else {
      SetTarget(currentEdgeValue);
    }
  }
  if (BusyForDecision()) return;

  const Transporter* current = currentEdge.Get();
  if (current != nullptr) {
    const float catX = ControllerPosition().x;
    const bool atPad = std::abs(catX - currentEdgePosition.x) < kAtPad;
    bool face = true;
    // Equal indexes mean there is no onward pad, and the branches further down then only turn the
    // cat inward at an end marker.
    if (onEdge && targetEdgeValue != currentEdgeValue) {
      // Pads at different heights can be joined only by a teleport, so being close enough in x
      // decides. With the pad at x 10, a cat at 8.5 is 1.5 away and may go, while one at 8 is 2
      // away and keeps walking.
      if (currentEdgePosition.y != targetEdgePosition.y) {
        if (atPad) {
          // targetEdgeValue is an index into edgeScripts but is used here as a node id, so the
          // list must stay in id order.
          if (!current->ConnectionIsDisabled(targetEdgeValue)) {
            TransportRequest();
            return;
          }
          if (current->edgeType != 0) direction = -current->edgeType;  // turn away from the cut link
        } else {
          direction = currentEdgePosition.x < targetEdgePosition.x ? 1 : -1;
        }
      } else if (currentEdgePosition.x < targetEdgePosition.x) {
        // On equal height the cat walks to the target unless it stands at the platform's end on
        // that side, where the way on is across a gap and needs a teleport.
        if (current->edgeType == 1 && atPad) {
          TransportRequest();
          return;
        }
        direction = 1;
      } else {
        if (current->edgeType == -1 && atPad) {
          TransportRequest();
          return;
        }
        direction = -1;
      }
    } else if (current->edgeType == 1) {
      direction = -1;
    } else if (current->edgeType == -1) {
      direction = 1;
    } else {
      // At a middle marker with no onward pad, the direction stands and the mirroring is left as
      // it is.
      face = false;
    }
    if (face) Face();
  }
  if (status != EnemyStatus::walking) StartWalking();
}

// ---- teleports --------------------------------------------------------------------------------------

void SpaceCat::TransportRequest() {
  // transportComplete is a second lock beside the status: it stays false while a teleport is
  // finishing, even if another action has already changed the status, so two Teleport routines
  // don't drive the glow together.
  if (BusyForTeleport() || status == EnemyStatus::resting || !transportComplete) return;
  status = EnemyStatus::transporting;
  transportComplete = false;
  eng::CrossFade(myAnim.Get(), "transport", 0.1f);
  StartRoutine(Teleport());
}

// Hides the body behind the glow, raises the teleport amount past 1, moves the controller, lowers
// the amount below 0 and shows the body again. At 0.03 per step each half takes 34 steps (34 x
// 0.03 = 1.02), at 0.06 it takes 17.
eng::Routine SpaceCat::Teleport() {
  if (eng::SpriteRenderer* glow = transporterGlow.Get()) glow->Object().SetActive(true);
  eng::SetActive(myGeo, false);
  if (eng::AudioSource* voice = myAudio.Get(); voice != nullptr && transporterSound) {
    voice->pitch = 1;
    voice->PlayOneShot(transporterSound);
  }
  float amount = 0;
  SetTeleportAmount(transporterGlow, amount);
  DisableColliders();
  while (amount <= 1 && status != EnemyStatus::idle) {
    co_await eng::NextPhysicsStep{};
    amount += transporterSpeed;
    SetTeleportAmount(transporterGlow, amount);
  }
  if (status != EnemyStatus::transporting) co_return;  // interrupted: the glow belongs to that action
  // The target position is read only now, so if the path loop picked another pad during the first
  // half, the cat lands there.
  if (eng::SceneObject* controller = myController.Get()) controller->GetTransform().SetPosition(targetEdgePosition);
  amount = 1;
  SetTeleportAmount(transporterGlow, amount);
  while (amount >= 0) {
    co_await eng::NextPhysicsStep{};
    amount -= transporterSpeed;
    SetTeleportAmount(transporterGlow, amount);
  }
  if (eng::SpriteRenderer* glow = transporterGlow.Get()) glow->Object().SetActive(false);
  eng::SetActive(myGeo, true);
  Invoke(kEnableColliders, kCollidersBack);
  // Another action took over during the second half. The body is already visible again, so only
  // the lock is released and the new status is kept.
  if (status != EnemyStatus::transporting) {
    transportComplete = true;
    co_return;
  }
  if (currentTarget == Targets::player) {
    status = EnemyStatus::lookAround;
    const eng::SceneObject* p = player.Get();
    const eng::Vector3 at = ControllerPosition();
    if (eng::SceneObject* controller = myController.Get(); controller != nullptr && p != nullptr) {
      eng::Vector3 scale = controller->GetTransform().LocalScale();
      // Turns the body toward the player without touching direction, so the glance doesn't change
      // which way the cat walks afterwards.
      scale.x = static_cast<float>(p->GetTransform().Position().x > at.x ? flipped : -flipped);
      controller->GetTransform().SetLocalScale(scale);
    }
    // Positive when the cat is higher. A cat at y 10 and a player at y 3 give 7, above the limit
    // of 6, so it looks down; a difference of exactly 6, or no player, looks forward.
    const float dy = p ? at.y - p->GetTransform().Position().y : 0;
    eng::CrossFade(myAnim.Get(), dy > kLookHeight ? "lookDown" : (dy < -kLookHeight ? "lookUp" : "lookForward"), 0.1f);
    co_await eng::WaitSeconds{kLookSeconds};
    transportComplete = true;
    if (status == EnemyStatus::lookAround) {
      // The status must leave lookAround before the call, because UpdateCurrentWP makes no
      // decision while the cat is looking around.
      status = EnemyStatus::idle;
      UpdateCurrentWP(nullptr);
    } else if (!BusyForTeleport()) {
      UpdateCurrentWP(nullptr);
    }
    co_return;
  }
  status = EnemyStatus::idle;
  // Both the idle status and this flag have to be set before UpdateCurrentWP, which may request
  // the next teleport at once and would otherwise be refused.
  transportComplete = true;
  UpdateCurrentWP(nullptr);
}

// ---- turning, mirroring, test play ----------------------------------------------------------------------

void SpaceCat::TurnAround() {
  // At an end marker the result is always inward, so calling this twice there doesn't send the cat
  // back over the edge. Elsewhere each call reverses it.
  if (const Transporter* current = currentEdge.Get(); onEdge && current != nullptr && current->edgeType != 0) {
    direction = -current->edgeType;
  } else {
    direction = -direction;
  }
  Face();
}

void SpaceCat::FlipEnemy(bool) {
  flipped = -1;
  direction = -direction;
}

void SpaceCat::UpdateDoor(bool isOpen) { doorOpen = isOpen; }

void SpaceCat::PrepForTesting(eng::ObjectRef newComputer) {
  eng::SceneObject* graphObject = eng::Find(names::kPathGraph);
  myPathGraph = graphObject ? graphObject->GetComponent<PathGraphComponent>() : nullptr;
  computer = newComputer;
  if (eng::Collider* collider = myCollider.Get()) collider->SetEnabled(true);
  transporterGroup = eng::Find(kTransporterGroup);
  edgeScripts.clear();
  if (eng::SceneObject* group = transporterGroup.Get()) {
    for (int i = 0; i < group->ChildCount(); ++i) {
      // A child without a Transporter still takes a slot, as a null entry, so the later indexes go
      // on matching the node ids.
      edgeScripts.push_back(group->Child(i)->GetComponentInChildren<Transporter>(true));
    }
  }
  switchers.clear();
  if (eng::SceneObject* group = eng::Find(kSwitchesGroup)) {
    for (int i = 0; i < group->ChildCount(); ++i) switchers.push_back(group->Child(i));
  }
}

// ---- helpers ---------------------------------------------------------------------------------------------

void SpaceCat::Face() {
  if (eng::SceneObject* controller = myController.Get()) {
    controller->GetTransform().SetLocalScale({static_cast<float>(direction * flipped), 1, 1});
  }
}

eng::Vector3 SpaceCat::ControllerPosition() const {
  const eng::SceneObject* controller = myController.Get();
  return controller ? controller->GetTransform().Position() : GetTransform().Position();
}

}  // namespace fk
