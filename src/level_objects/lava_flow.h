#pragma once
// A lava spout: it waits, rumbles for a second, then gushes a falling column for a while; the
// column's pieces fall at a fixed pace to the column's end, where a splash plays. The column
// is a fixed ring of pieces under the spout's mouth ("down" is the mouth's local -y, so the
// column turns with the spout). The level editor holds a spout idle while it is edited.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class LavaFlow : public eng::Component {
 public:
  enum class FlowState { delay = 0, idle = 1, startFlow = 2, flowing = 3, endFlow = 4, editor = 5 };
  static constexpr int kBodyPieces = 27;

  // ---- fields as the scene sets them ----
  float timeBetweenFlows = 2;  // seconds from a gush's end to the next; the editor keeps it >= 0.5
  float flowDuration = 1;      // seconds a gush runs; the editor keeps it >= 0.5
  int flowLength = 10;  // units below the mouth; up to 54 for a continuous column
  float flowDelay = 0;  // seconds before the first gush, >= 0
  eng::Ref<eng::Animator> spoutAnim;
  eng::ObjectRef lavaHead;
  std::vector<eng::ObjectRef> lavaBody;  // a ring of kBodyPieces
  eng::ObjectRef lavaTail;
  eng::ObjectRef splashGroup;
  eng::ObjectRef splashObject;
  eng::Ref<eng::Animator> splashAnim;
  eng::Ref<eng::AudioSource> myAudio;      // the gush
  eng::Ref<eng::AudioSource> rumbleAudio;  // the rumble before it
  int spoutRotation = 0;  // 0, 270, 180 or 90 degrees
  eng::ObjectRef horizontalOffset;
  bool editorMode = false;

  // ---- state ----
  FlowState state = FlowState::delay;
  float nextFlow = 0;
  float flowTimeRemaining = 0;  // game time at which the running gush ends
  bool splashing = false;
  eng::ObjectRef player;
  float playerDistance = 0;
  bool spoutRumbling = false;
  int nextLavaSegment = -1;
  int currentLavaSegment = -1;

  // ---- operations ----
  // The creation set-up; the level editor runs it again when its spout panel opens.
  void SetUp();
  void RestartLavaFlow();
  void BeginFlow();
  void EditorEndFlow();
  void TurnOnSplash();
  int IncreaseFlowLength();
  int DecreaseFlowLength();
  float IncreaseInitialDelay();
  float DecreaseInitialDelay();
  float IncreaseFlowDuration();
  float DecreaseFlowDuration();
  float IncreaseTimeBetween();
  float DecreaseTimeBetween();
  void RotateClockwise();
  // A stored turn put back as RotateClockwise leaves it: angle, and the mouth's offset child for
  // a quarter turn (degrees taken as 0 to 359).
  void SetRotation(int degrees);
  void PauseAudio();
  void UnpauseAudio();

  // clamp((25 - distance) / 2.5, 0, cap): silent from 25 units away.
  static float VolumeForDistance(float distance, float cap);

  void OnCreate() override;
  void OnEnable() override;
  void OnPhysicsStep() override;

  FK_COMPONENT(LavaFlow)

 private:
  void StepIdle(float now);
  void StepFlowing(float now);
  void FindPlayer();
  float DistanceToPlayer() const;
  void CrossFadeSpout(const char* state);
  // Moves a shown piece down one step and hides it past the column's end; true when hidden.
  bool Fall(eng::SceneObject* piece);
  eng::Routine Splash();
};

}  // namespace fk
