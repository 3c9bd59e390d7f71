#pragma once
// The charging ground enemy. It stands at home and growls now and then; a player in its
// detection box makes it turn, wind up (statusWaitTime) and charge along x until its body passes the
// range marker ahead, then pause and walk home. Squished (counted for the bonus portal) or hit
// by a sonic attack (a mission item, not counted), it is removed.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/physics/box_collider.h"

namespace fk {

class LevelManager;

class Glommer : public eng::Component {
  FK_COMPONENT(Glommer)
 public:
  enum class EnemyStatus { idle = 0, preCharging, charging, postCharging, attacking, squished, returning };
  enum Sound { kGrowl = 0, kWindUp, kCharge, kBite, kMiss, kHit, kSoundCount };

  // ---- fields as the scene sets them ----
  EnemyStatus status = EnemyStatus::idle;
  eng::Ref<eng::Animator> anim;
  eng::ObjectRef enemyObject;  // the body: moves, turns, is mirrored
  eng::ObjectRef rangeLeft, rangeRight;
  eng::ObjectRef rangeLeftObject, rangeRightObject;  // the markers' editor graphics
  eng::Ref<eng::BoxCollider> myTriggerCollider;      // detection box
  eng::Ref<eng::BoxCollider> myBodyCollider;
  float walkSpeed = 0;        // units per second; kept for the level editor, the movement does not use it
  float postChargeTime = 1;   // seconds of pause after a charge, 0 or more
  float statusWaitTime = 0.5f;  // seconds of wind-up between seeing the player and charging, 0 or more
  int direction = 1;          // -1 faces left, +1 right
  float initialPosition = 0;  // home x, the body's local x at rest, units
  int initialDirection = 1;   // -1 or +1, the way it faces at home
  std::vector<eng::AudioClip> mySounds;  // growl, wind-up, charge, bite, miss, hit
  eng::Ref<eng::AudioSource> myAudio;
  float nextGrowl = 0;  // game time of the next growl, seconds
  eng::ObjectRef player;
  float playerDistance = 0;  // units, at the last growl
  eng::Ref<LevelManager> lm;

  // ---- state while running ----
  float statusEndsAt = 0;  // game time at which the current timed state ends, seconds
  // Mirrored by its segment ("FlipEnemy" an odd number of times), and with which extraItems.
  bool mirrored = false;
  bool mirroredExtraItems = false;

  // ---- messages ----
  void Squished(int side);
  void Attacked(int attackDirection);
  void Attacking(float playerX);
  void FlipEnemy(bool extraItems);
  void PauseAudio();
  void UnpauseAudio();
  void SquishDone();

  // ---- the level editor's operations ----
  void InitializeGlommer();
  void MoveLeftRangeLeft();
  void MoveLeftRangeRight();
  void MoveRightRangeLeft();
  void MoveRightRangeRight();
  void NudgeGlommer(int nudgeValue);
  void UpdateDirection(int newDir);
  void BeginTestPlay(eng::ObjectRef thePlayer);

  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;

 private:
  void Face(int d);
  void StartReturning();
  void Detect(eng::Collider& other, bool entering);
  // Clip n on the voice, at volume 1; with a fresh random pitch unless told otherwise.
  void PlaySound(int n, bool randomPitch = true);
  const eng::AudioClip* Clip(int n) const;
  void MoveBody(float dx);
  void MoveMarker(const eng::ObjectRef& marker, float dx);
  void SetColliders(bool enabled);
  void ScheduleGrowl();
  float BodyX() const;
};

// Makes the next Glommer of a chain pop in once this one has gone.
class NextGlommer : public eng::Component {
  FK_COMPONENT(NextGlommer)
 public:
  eng::ObjectRef myController;  // pops in when its object is switched on
  eng::ObjectRef nextGlommer;   // activated when this object is switched off (the Glommer removed)

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool poppedIn_ = false;
};

}  // namespace fk
