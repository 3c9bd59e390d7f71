#pragma once
// The spaceship enemy. Woken, it walks its platforms and teleports between linked transporter
// pads toward its target: the player, a door computer the player opened, or, when electricity
// leaves no way to either, the nearest switcher. It shoots its laser when the player is in line,
// hits on contact, presses switches and computers, is caught by electricity (which scores it
// once), stunned by a sonic attack, refreshed after a bonus room and defeated by a closed door.
//
// Navigation is in space_cat.cpp, fighting in space_cat_combat.cpp.

#include <string>
#include <vector>

#include "enemies/path_graph_component.h"
#include "enemies/transporter.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/pathgraph/path_graph.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class LevelManager;

class SpaceCat : public eng::Component {
  FK_COMPONENT(SpaceCat)
 public:
  enum class EnemyStatus {
    idle = 0, walking, transporting, attacking, shooting, resting, waiting, lookAround, zapped, attacked, pathFinding,
    pressingSwitch, defeated
  };
  enum class Targets { none = 0, player, computer, switcher };
  static constexpr int kNoEdge = -1;
  static constexpr int kNoContact = -100;

  // ---- fields as the scene sets them ----
  EnemyStatus status = EnemyStatus::waiting;
  Targets currentTarget = Targets::player;
  float runSpeed = 0;   // units per physics step at animSpeed 1, 0 or more
  float animSpeed = 1;  // walk speed and animation factor, 0 or more
  eng::ObjectRef player;
  eng::Ref<eng::Animator> myAnim;
  eng::ObjectRef myGeo;
  eng::ObjectRef myController;
  eng::Ref<eng::Collider> myCollider;
  eng::Ref<eng::SpriteRenderer> transporterGlow;  // its material's "_Teleport" is the teleport amount
  std::vector<eng::Ref<Transporter>> edgeScripts;
  std::vector<eng::ObjectRef> switchers;
  eng::ObjectRef transporterGroup;
  eng::Ref<PathGraphComponent> myPathGraph;
  eng::ObjectRef computer;
  bool doorOpen = false;
  int direction = 1;         // -1 walks left, +1 right
  int flipped = 1;           // -1 mirrored by the level editor, +1 as placed
  int initialDirection = 1;  // -1 or +1
  float transporterSpeed = 0.03f;  // teleport amount per physics step, (0, 1]
  std::string walkAnim = "walkingSlower";
  bool pathDebug = false;
  // Fighting.
  eng::ObjectRef laser;
  eng::ObjectRef gunPosition;
  bool playerInRange = false;
  float reloadDuration = 1;     // seconds between shots, 0 or more
  float zappedDuration = 1.5f;  // seconds it stays stunned by a sonic hit, 0 or more
  int scoreValue = 0;           // points for the player when it is stunned, 0 or more
  eng::Ref<LevelManager> lm;
  eng::ObjectRef resetPosition;
  eng::ObjectRef bottomLight;
  bool lightsInScene = false;
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip footstepASound, footstepBSound, transporterSound, phaserSound, zappedSound;

  // ---- state ----
  std::vector<eng::Waypoint> waypoints, targetPath, switcherPath;
  bool targetCheckComplete = false, switcherPathSearchComplete = false;
  int closestSwitcher = -1;
  bool findingClosestSwitcher = false;
  bool pathCheckingActive = false;
  eng::Ref<Transporter> currentEdge, targetEdge;
  int currentEdgeValue = kNoEdge, targetEdgeValue = kNoEdge;
  eng::Vector3 currentEdgePosition, targetEdgePosition;
  int contactedEdge = kNoContact;
  bool onEdge = false;
  bool transportComplete = true;
  float timeUntilReloaded = 0;
  bool playerContact = false;
  bool hittingZapper = false;
  eng::Vector3 zapperPos;
  bool zappedPreviously = false;
  bool attacked = false;
  float attackedTimer = 0;
  bool sonicAttacked = false;

  // ---- navigation (space_cat.cpp) ----
  void StopResting();
  void FlipEnemy(bool extraItems);
  void PrepForTesting(eng::ObjectRef newComputer);
  void UpdateDoor(bool isOpen);
  void TurnAround();
  void TargetCheckFound(std::vector<eng::Waypoint> path);
  void FindSwitcherCallback(std::vector<eng::Waypoint> path);
  void UpdateCurrentWP(eng::Collider* contact);
  void StartWalking();
  void TransportRequest();
  eng::Routine UpdatePath();
  eng::Routine FindClosestSwitcher();

  // ---- fighting (space_cat_combat.cpp) ----
  void Attacked();
  void PlayerOutOfRange();
  void PlayerInRange();
  void EnemyDefeated();
  void RefreshRequest();
  void PauseAudio();
  void UnpauseAudio();
  void DisableColliders();
  void EnableColliders();
  void FindLaser(eng::ObjectRef laserObject);
  void DoneAttacking();
  void FireLaser();
  void DoneShooting();
  void DonePressingButton();
  void PlayFootstepSound();
  void WakeUp();
  eng::Routine CanFireNow();

  bool BlockedForWalking() const;
  bool BusyForDecision() const;
  bool BusyForTeleport() const;

  void OnStart() override;
  void OnEnable() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

 private:
  void Face();
  eng::Vector3 ControllerPosition() const;
  int FirstPadAt(eng::Vector3 p) const;
  int LastPadAt(eng::Vector3 p) const;
  Transporter* Pad(int index) const;
  void SetCurrent(int index);
  void SetTarget(int index);
  void RequestPath(eng::Vector3 to, bool forSwitcher);
  eng::Routine Teleport();
  eng::Routine Zap();
  eng::Routine StunRoutine();
  eng::Routine RefreshRoutine();
  eng::Routine DefeatWhenFree();
  eng::Routine FindPlayer();
  void Defeat();
  void PressSwitch(eng::SceneObject& target);
  void TouchZapper(eng::SceneObject& zapper);
  bool InStatus(std::initializer_list<EnemyStatus> set) const;
  void FindPlayerIfUnknown();
  // Hiding the segment stops the cat's routines; showing it again starts the path-update loop
  // and the stun again while they are under way.
  eng::RoutineHandle playerSearch_, pathLoop_, stunRoutine_;
};

}  // namespace fk
