#pragma once
// An electricity barrier: a beam between a fixed left electrode and a movable right one (4 to
// 40 units). Switched by switchers, by a self-toggle period or by an auto-toggle timer. While
// it is on its beam hurts, and its electricity links are cut in the segment's path graph.
//
// Electricity links (electTranspMatches): whole-number 3-vectors (node A id, node B id, kind);
// kind 2 cuts both directions, any other kind A to B only; A = B is ignored. A first entry with
// x above 99 is an auto-toggle timer in milliseconds (delay, on, off) and such a barrier never
// gates; a first entry with x below 0 skips the initial gating in a play segment.

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class LevelManager;

// Who keeps the path graph of a scene whose barriers have no level manager (the level editor's
// test play): a component on the scene object "levelEditor".
class TransporterGate {
 public:
  // connectionOn: the barrier went off. Links as in electTranspMatches.
  virtual void UpdateTransporterConnection(const std::vector<eng::Vector3>& nodeInfo, bool connectionOn) = 0;

 protected:
  ~TransporterGate() = default;
};

class ElectricityController : public eng::Component {
 public:
  static constexpr int kSegments = 5;

  // ---- fields as the scene sets them ----
  std::vector<eng::ObjectRef> electricity;  // 5 beam segments from the left electrode
  eng::ObjectRef electricityScaler;  // the beam: x scale is its width, active is "on" as seen
  eng::Ref<eng::Collider> electricityCollider;
  eng::ObjectRef rightElectrode;  // local x: odd, 5 to 41
  bool startOn = true;
  std::vector<eng::Vector3> electTranspMatches{eng::Vector3(0, 0, 0)};
  eng::Ref<LevelManager> levelManager;  // none in the editor scene
  eng::Ref<eng::Animator> spark1, spark2;
  float selfToggle = 0;  // seconds; 0: none
  bool bonusRoom = false;
  bool bossLevel = false;
  eng::ObjectRef glow;
  std::vector<eng::Ref<eng::SpriteRenderer>> emitters;  // left, right
  eng::Ref<eng::AudioSource> myAudio;  // the crackle as the beam switches on, fainter far away
  eng::AudioClip barrierSound;

  // ---- state ----
  eng::ObjectRef levelEditor;  // "levelEditor", when there is no level manager
  bool electricityIsOn = false;
  bool autoTrigger = false;
  float glowColor = 0;
  eng::Vector3 glowScale{1, 1, 1};

  // ---- operations ----
  void ToggleElectricity();
  void SetUpAutoToggle();
  void InitializeElectricity();
  void ShowElectricityNow();
  void UpdateElectricityStartState();
  void ElectricityOn();
  void SetElectricityState(std::string isOn);
  void GrowElectricity();
  void ShrinkElectricity();
  void SetRightElectrode(int newPos);
  void UpdateElectricity();
  void EnableColliders();
  void DisableColliders();

  // Segments shown and beam x scale for a length; count 5 and no scale for lengths not listed.
  struct LengthLook {
    int segments;
    float scale;  // < 0: unchanged
  };
  static LengthLook LookForLength(float length);

  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

  FK_COMPONENT(ElectricityController)

 private:
  void Gate(bool connectionOn);
  void ShowSparks(bool shown, bool play);
  void SetEmitterColour(float grey);
  void PlaySwitchOnSound();
  bool BeamActive() const;
  eng::Routine AutoToggle(float delay, float onTime, float offTime);

  float nextSelfToggle_ = 0;
  eng::RoutineHandle autoToggle_;  // one timetable, however often it is asked for
};

}  // namespace fk
