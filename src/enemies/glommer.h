#pragma once
// The charging ground enemy. It stands at home and growls now and then; a player in its
// detection box makes it turn, wind up for 0.5 s and charge along x until its body passes the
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
  float walkSpeed = 0;  // kept for the level editor; the movement does not use it
  float postChargeTime = 1;
  float statusWaitTime = 0.5f;
  int direction = 1;
  float initialPosition = 0;  // home x, the body's local x at rest
  int initialDirection = 1;
  std::vector<eng::AudioClip> mySounds;  // growl, wind-up, charge, bite, miss, hit
  eng::Ref<eng::AudioSource> myAudio;
  float nextGrowl = 0;
  eng::ObjectRef player;
  float playerDistance = 0;
  eng::Ref<LevelManager> lm;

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
  void CrossFade(const char* state, float duration);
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
