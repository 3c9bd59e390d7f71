#pragma once
// The Jungle's chasing enemy. It rests until the player wakes it, then runs along its platform
// and at every edge marker decides, from the latest path-graph answer, how to get a step closer
// to the player: run on, turn back, climb up, slide or jump down, or jump across. Each move is a
// tweened arc that ends in a landing and a look-around before the next decision. It hits the
// player who touches it, a sonic attack stuns it, a plant trap can catch and eat it, and thorn
// vines slow it to a tiptoe.
//
// Navigation and running are in ape.cpp, the moves in ape_moves.cpp, waking, attacks, stun,
// plant trap, thorns and the editor's hooks in ape_actions.cpp.

#include <array>
#include <string>
#include <vector>

#include "enemies/path_graph_component.h"
#include "enemies/transporter.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/pathgraph/path_graph.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace fk {

class LevelManager;

class Ape : public eng::Component {
  FK_COMPONENT(Ape)
 public:
  enum class EnemyStatus {
    idle = 0, resting, running, jumping, lookAround, stopping, stuck, attacking, waiting, attacked, chewed, eaten, defeated
  };
  static constexpr int kNoEdge = -1;
  static constexpr int kNoContact = -100;

  // ---- fields as the scene sets them ----
  EnemyStatus status = EnemyStatus::resting;
  int direction = 1;         // -1 runs left, +1 right
  int flipped = 1;           // -1 mirrored by the level editor, +1 as placed
  float runSpeed = 0;        // units per physics step at animSpeed 1, 0 or more
  float animSpeed = 1;       // run speed and animation factor, 0 or more
  float baseAnimSpeed = 1;   // the animSpeed it goes back to after a climb or a struggle
  eng::Ref<eng::Animator> myAnim;
  eng::ObjectRef myController;  // the moving body
  eng::ObjectRef shadow;
  std::vector<eng::Ref<Transporter>> edgeScripts;  // index = path node id
  eng::Ref<PathGraphComponent> myPathGraph;
  bool debugPath = false;
  std::vector<eng::Ref<eng::Collider>> apeColliders;
  eng::ObjectRef apeTrappedObject;
  eng::ObjectRef levelManager;  // its world y keys the ape tween id
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip jumpUpSound, slideAcrossSound;
  std::vector<eng::ObjectRef> plantTraps;  // the segment's plant traps (objects carrying a PlantTrap)
  eng::ObjectRef headColliderObject;
  eng::Ref<LevelManager> lm;
  eng::AudioClip attackSound, apeStrugglesSound, apeIsFreeSound, beatChestSound, smashFistSound, growlSound,
      stepOnVineSound;

  // ---- state ----
  eng::Ref<Transporter> currentEdge, targetEdge;
  int currentEdgeValue = kNoEdge, targetEdgeValue = kNoEdge;
  eng::Vector3 currentEdgePosition, targetEdgePosition;
  int contactedEdge = kNoContact;
  bool onEdge = false;
  eng::ObjectRef player;
  std::vector<eng::Waypoint> waypoints;
  std::vector<eng::Waypoint> targetPath;
  bool targetCheckComplete = false;
  bool pathCheckingActive = false;
  std::array<eng::Vector2, 2> previousEdges{};  // (marker index, contact time); 0 is the newer
  std::vector<eng::Waypoint> previousWaypoints;
  eng::Vector3 jumpTarget;
  float lastTurnAround = 0;
  float lastWPCheck = 0;
  bool attacking = false, attacked = false;
  bool inThornes = false, tipToeing = false;
  std::string currentGameMode;
  bool playerContact = false;
  bool sonicAttacked = false;
  float attackedTimer = 0;
  eng::ObjectRef plantTrap;
  bool eaten = false;
  eng::ObjectRef currentVine;
  bool squishingThornes = false;

  // ---- navigation (ape.cpp) ----
  eng::Routine UpdatePath();
  void TargetCheckFound(std::vector<eng::Waypoint> answer);
  void UpdateCurrentWP(eng::Collider* newWP);
  void StartRunning(bool playAnim, bool directionCheck);
  void TurnAround();
  void ApeIsStuck();
  void WeAreStuck();
  eng::Routine CheckWPContact();

  // ---- moves (ape_moves.cpp) ----
  void ClimbUp();
  void SlideDown(eng::Vector2 moveDirection);
  void WalkAcross();
  void JumpIsComplete();
  void DoneLooking();
  void ShadowOn();
  void ShadowOff();
  void ClimbUpAccelerateLanding();
  void ClimbEndArc();
  void ClimbOverEdge();
  void FlipForJump();
  void JumpDownLand();
  void JumpDownCompleted();
  void WalkAcrossLanding();

  // ---- waking, attacks, stun, plants, thorns, editor (ape_actions.cpp) ----
  void WakeUp();
  void DoneResting();
  void EatenByPlant();
  void HideBody();
  void PlayBeatChestSound();
  void PlayFistSmashSound();
  void PlayGrowlSound();
  void PlayStepOnVine();
  eng::Routine AttackingPlayer();
  eng::Routine MonitorAttacingPlayer();
  void ContactMade(eng::Collider& other);
  void ContactEnded(eng::Collider& other);
  void Attacking();
  void EndAttack();
  void PostAttackStartRunning();
  void Attacked();
  void TrappedByPlant(eng::ObjectRef plant);
  void EscapeDone();
  void GettingEatenByPlant();
  void HittingVines();
  void SetDirection(int newDirection);
  void FlipEnemy(bool extraItems);
  void DisableColliders();
  void EnableColliders();
  void PrepForTesting();
  void PauseAudio();
  void UnpauseAudio();

  // The tween id of the moves: "ape" and the level manager object's world y.
  eng::TweenId ApeTweenId() const;
  // The first marker of edgeScripts standing at p, or kNoEdge.
  int MarkerAt(eng::Vector3 p) const;

  void OnStart() override;
  void OnEnable() override;
  void OnPhysicsStep() override;

 private:
  // Hiding the segment (for a bonus room) stops the Ape's routines; showing it again starts
  // those whose state is still under way, against the deadlines kept here.
  void ResumeRoutines();
  eng::RoutineHandle pathLoop_, stunRoutine_, caughtRoutine_, stuckRoutine_, layerAttack_, thornRoutine_;
  float caughtUntil_ = -1;      // a plant holds the Ape until then; -1 once it breaks free
  float stuckSeatedUntil_ = 0;  // the stuck Ape sits at least until then
  float stuckGetUpAt_ = -1;     // the stuck Ape runs again then, once it is getting up
  bool layerAttacking_ = false;

  void Face(int d);
  int TowardPlayer() const;  // +1 when the player stands right of the body, else -1
  float PlayerX() const;
  eng::SceneObject* Body() const { return myController.Get(); }
  eng::Vector3 BodyPosition() const;
  void StopTweens();
  void SetMoveSpeed(float base);  // the animation speed of a climb (1.0) or a slide (0.8)
  void SetAnimSpeed(float speed);
  float Scaled(float seconds) const { return seconds / animSpeed; }
  void SetCurrent(int index);
  void SetTarget(int index);
  Transporter* Marker(int index) const;
  eng::Collider* CurrentEdgeCollider() const;
  void SetColliders(bool enabled);
  void StunnedState();
  eng::Routine StunRoutine();
  eng::Routine CaughtRoutine(float holdFor);
  eng::Routine SitStuck(float seatedFor);
  eng::Routine WaitForAttackToEnd();
  eng::Routine LayerAttack();
  eng::Routine ThornRoutine();
  eng::Routine FindPlayer();
  void Escape();
  bool InStatus(std::initializer_list<EnemyStatus> set) const;
};

}  // namespace fk
