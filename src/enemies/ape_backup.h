#pragma once
// An older variant of the Ape that nothing in the game places: the same jungle chaser with an
// earlier way of choosing its route. It asks for a path only at set moments (at a middle
// marker's climb side, after each move, after an empty answer, when the player moves away),
// rests while the player is outside its segment's height band, and leaves the ends of its
// jumps and looks to its animation events. It sits beside its animator on the moving body.

#include <array>
#include <string>
#include <vector>

#include "enemies/path_graph_component.h"
#include "enemies/transporter.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/pathgraph/path_graph.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace fk {

class LevelManager;

class Ape_Backup : public eng::Component {
  FK_COMPONENT(Ape_Backup)
 public:
  enum class EnemyStatus { idle = 0, resting, running, jumping, lookAround, stopping, stuck, attacking, waiting, attacked, chewed };
  static constexpr int kNoContact = -100;

  // ---- fields as the scene sets them ----
  EnemyStatus status = EnemyStatus::resting;
  float runSpeed = 0;  // units per physics step at animSpeed 1, >= 0
  int direction = 1;   // -1 runs left, +1 right
  bool debugPath = false;
  eng::Ref<eng::Animator> myAnim;
  float animSpeed = 1, baseAnimSpeed = 1;  // factors of the run and its animation; the base is taken at the start
  eng::ObjectRef myController;
  std::vector<eng::Ref<Transporter>> edgeScripts;
  eng::ObjectRef headColliderObject;
  std::vector<eng::Ref<eng::Collider>> apeColliders;
  eng::ObjectRef apeTrappedObject;
  eng::ObjectRef levelManager;
  eng::Ref<LevelManager> lm;
  eng::Ref<PathGraphComponent> myPathGraph;
  std::vector<eng::ObjectRef> plantTraps;
  eng::ObjectRef shadow;

  // ---- state ----
  int currentEdgeValue = -1;
  eng::Ref<Transporter> currentEdge, targetEdge;
  eng::Vector3 currentEdgePosition, targetEdgePosition;
  int contactedEdge = kNoContact;
  eng::ObjectRef player;
  std::vector<eng::Waypoint> waypoints;
  bool inMotion = true;
  bool attacking = false, inThornes = false, squishingThornes = false, tipToeing = false;
  eng::ObjectRef plantTrap, currentVine;
  int flipped = 1;
  bool attacked = false;
  float attackedTimer = 0;
  bool playerContact = false;
  std::string currentGameMode;
  bool playerOutsideLevel = true;
  bool jumpingComplete = false, movingToVine = false, movingToEdge = false;
  float attackStartingX = 0;
  std::array<eng::Ref<Transporter>, 3> previousEdges;
  bool atWP = false;

  // ---- messages and animation events ----
  void StopResting();
  void DoneResting();
  void RestNow();
  void ResetNow(eng::ObjectRef resetPosition);
  void AskForPath();
  void PathFound(std::vector<eng::Waypoint> answer);
  void ContactMade(eng::Collider& other);
  void ContactEnded(eng::Collider& other);
  void UpdateCurrentWP(eng::Collider* collider);
  void JumpUp();
  void JumpAcross();
  void JumpAcrossNow();
  void JumpAcrossLandingNow();
  void JumpDown();
  void JumpDownLand();
  void JumpDownCompleted();
  void JumpIsComplete();
  void DoneLooking();
  void JumpUpAccelerateLanding();
  void JumpUpEndArc();
  void JumpUpOverEdge();
  void ShadowOn();
  void Attacking();
  void EndLayerAttack();
  void EndAttack();
  void Attacked();
  void TrappedByPlant(eng::ObjectRef plant);
  void EscapePlant();
  void EscapeDone();
  void GettingEatenByPlant();
  void EatenByPlant();
  void HideBody();
  void HittingVines();
  void StopInMotion() { inMotion = false; }
  eng::Routine WaitForMotionToStop();
  eng::Routine WaitForPlayer();
  void SetDirection(int newDirection);
  void FlipEnemy(bool extraItems);
  void DisableColliders();
  void EnableColliders();
  void PrepForTesting();

  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  void StartRunning(bool playAnim);
  void DirectionChoice();
  void RunOrJump();
  void MoveChoice();
  Transporter* Neighbour(const Transporter& from, int side) const;  // side -1 left, +1 right
  void SetTargetMarker(const Transporter* marker);
  int MarkerAt(eng::Vector3 p) const;
  void Face(int d);
  void FaceToward(float x);
  float PlayerX() const;
  eng::Vector3 BodyPosition() const;
  eng::TweenId ApeTweenId() const;
  void StopTweens();
  void SetAnimSpeed(float speed);
  float Scaled(float seconds) const { return seconds / animSpeed; }
  void SetColliders(bool enabled);
  bool InStatus(std::initializer_list<EnemyStatus> set) const;
  eng::Routine FindPlayer();
  eng::Routine BandMonitor();
  eng::Routine Approach(eng::Ref<Transporter> marker);
  eng::Routine PostMoveWait();
  eng::Routine RunUp(eng::Ref<Transporter> marker);
  eng::Routine LayerFadeIn();
  eng::Routine LayerFadeOut();
  eng::Routine StunRoutine();
  eng::Routine ThornRoutine();
};

// Test figures, kept out of the game's scenes.
class TestRun : public eng::Component {
  FK_COMPONENT(TestRun)
 public:
  float runSpeed = 0;  // units per physics step
  float startDir = 1, direction = 1;
  eng::Ref<eng::Animator> myAnim;
  bool walking = true;
  float shootTimer = 0;

  void DoneTransporting();
  void DoneShooting();
  void ResumeWalking() { walking = true; }
  void OnStart() override;
  void OnPhysicsStep() override;
};

class testCrap : public eng::Component {
  FK_COMPONENT(testCrap)
 public:
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace fk
