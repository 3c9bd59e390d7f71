#pragma once
// The Canyon's crawling enemy. It patrols between turn markers and travels through paired
// tunnels, coming out of the mate when the mate is strictly nearer the player. It can be
// squished only while it turns (its name is then "sandwormIdle"); a side contact makes it bite.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/circle_collider.h"

namespace fk {

class LevelManager;

class SandWorm : public eng::Component {
  FK_COMPONENT(SandWorm)
 public:
  enum class EnemyStatus { patrolling = 0, turning, enteringHole, exitingHole, attacking, squished, idle };

  // ---- fields as the scene sets them ----
  EnemyStatus status = EnemyStatus::patrolling;
  float walkSpeed = 0;          // units per physics step, 0 or more
  float turnSpeed = 0;          // seconds a turn takes, 0 or more
  float tunnelDuration = 0;     // seconds to enter or leave a tunnel, 0 or more
  float attackingDuration = 0;  // seconds a bite lasts, 0 or more
  int direction = 1;            // -1 crawls left, +1 right
  eng::ObjectRef walkRangeLeft, walkRangeRight;
  eng::ObjectRef walkRangeLeftGUI, walkRangeRightGUI;
  eng::Ref<eng::Animator> myAnim;
  float turnTime = 0;  // game time at which the current turn, tunnel or bite ends, seconds
  eng::ObjectRef player;
  float nextTunnelCheck = 0;  // game time before which tunnels are not looked at, seconds
  eng::ObjectRef controller;
  eng::Ref<eng::BoxCollider> boxCollider;
  eng::Ref<eng::CircleCollider> circleCollider;
  eng::ObjectRef currentTunnel, targetTunnel;
  int flipped = 1;  // -1 mirrored by the level editor, +1 as placed
  eng::Ref<LevelManager> lm;
  eng::Ref<eng::AudioSource> myAudio;
  std::vector<eng::AudioClip> gruntSounds;
  eng::AudioClip steppingSound;
  eng::Ref<eng::AudioSource> attackAudio, deathAudio;

  // ---- messages ----
  void Attacking(float playerX);
  void Squished(int side);
  void SonicHit(int attackDirection);
  void TunnelMate(eng::ObjectRef mate);
  void FlipEnemy(bool extraItems);
  void PauseAudio();
  void UnpauseAudio();
  void PlayGruntSound();
  void PlaySteppingSound();
  void FinishSquished();
  void IdleAtCentre();

  // ---- the level editor's operations ----
  void InitializeSandworm();
  void GoIdle();
  void MoveRightRangeRight();
  void MoveRightRangeLeft();
  void MoveLeftRangeRight();
  void MoveLeftRangeLeft();
  void SetLeftRange(int newPos);
  void SetRightRange(int newPos);
  void EditorSetup(int leftRange, int rightRange);
  void BeginTestPlay(eng::ObjectRef thePlayer);

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

 private:
  void Face(int d);
  void Turn(const eng::SceneObject& edge);
  void TunnelCheck(eng::SceneObject& tunnel);
  void SetColliders(bool enabled);
  float PlayerX() const;
};

}  // namespace fk
