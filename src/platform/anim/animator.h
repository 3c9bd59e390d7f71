#pragma once
// The animator: plays the states of a controller (animator_controller.h) on its layers,
// advances clip time headlessly after the frame calls (in the late pass, on game time) and
// fires the clip events, which call a method by name on the components of its object.
//
// - An event fires once per pass through its clip time, also when a frame steps over it;
//   only the state being entered fires events during a cross-fade.
// - CrossFade's duration is a fraction of the length of the state being left;
//   CrossFadeSeconds takes seconds.
// - A disabled animator, or one on an inactive object, stands still.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"

namespace eng {

class Animator : public Component {
  FK_COMPONENT(Animator)
 public:
  // ---- fields (scene data) ----
  AnimatorControllerRef controller;
  float speed = 1;  // playback speed, on top of each state's speed

  // ---- operations ----
  // Loads anim/<name>.json and enters each layer's default state; false (logged) on an error.
  bool SetController(const std::string& name);
  const AnimatorControllerData* Controller() const { return controller.data.get(); }

  // Starts a state at once. layer -1: the first layer that has the state. Without a time the
  // state goes on where it stands when it is already playing, and starts at 0 otherwise.
  void Play(std::string_view state, int layer = -1, std::optional<float> normalizedTime = std::nullopt);
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTime = 0);
  void CrossFadeSeconds(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0);
  // Every layer stands still until the next Play or CrossFade.
  void StopPlayback();
  bool IsStopped() const { return stopped_; }

  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // The state playing (being entered, during a cross-fade) on a layer; "" when none.
  const std::string& CurrentState(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const { return CurrentState(layer) == state; }
  // Seconds into the current state over its length; passes of a looping state add 1 each.
  float NormalizedTime(int layer = 0) const;
  // The layer whose state is shown: the topmost layer with weight whose current state `shown`
  // accepts (a pose layer drawn over the movement), else layer 0.
  template <typename Shown>
  int ShownLayer(Shown&& shown) const {
    for (int layer = LayerCount() - 1; layer > 0; --layer) {
      if (GetLayerWeight(layer) > 0 && shown(std::string_view(CurrentState(layer)))) return layer;
    }
    return 0;
  }
  bool IsInTransition(int layer = 0) const;
  // The state being left during a cross-fade, and how far the fade is (0 to 1).
  const std::string& PreviousState(int layer = 0) const;
  float TransitionProgress(int layer = 0) const;

  // Advances every layer by `seconds` of game time (the late pass calls it with the frame's
  // delta; tests may call it directly).
  void Advance(double seconds);

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerRun {
    int state = -1;
    double time = 0;     // seconds into the state, not wrapped
    bool fresh = false;  // events at `time` itself fire on the next advance
    int fromState = -1;  // the state being left while fading
    double fromTime = 0;
    double fadeDuration = 0, fadeElapsed = 0;
    float weight = 1;
    unsigned serial = 0;  // bumped whenever the layer changes state
  };

  void Reset();
  // Sets the run-time state up from the controller if that has not happened yet: a sibling's
  // creation may play or set parameters before this animator's own creation step.
  void Ready();
  int ResolveLayer(std::string_view state, int layer, int& stateIndex) const;
  void Enter(int layer, int state, double normalizedTime);
  void StartFade(int layer, int state, double seconds, double normalizedTime);
  double Rate(const AnimState& state) const;
  bool ConditionsHold(const AnimTransition& t) const;
  void AdvanceLayer(int layer, double seconds);
  const AnimParameter* Param(std::string_view name, AnimParamType type, int& index) const;
  std::string Who() const;

  std::vector<LayerRun> layers_;
  std::vector<ParamValue> params_;
  bool stopped_ = false;
  bool playedBeforeCreate_ = false;  // set up by Ready() before OnCreate; creation keeps that state
  bool created_ = false;
  std::vector<const AnimEvent*> pending_;  // scratch for one layer's events
};

// Calls through an animator a scene may leave unset (a null or destroyed reference's Get()):
// without an animator they do nothing.
inline void Play(Animator* animator, std::string_view state, int layer = -1,
                 std::optional<float> normalizedTime = std::nullopt) {
  if (animator != nullptr) animator->Play(state, layer, normalizedTime);
}
inline void CrossFade(Animator* animator, std::string_view state, float normalizedDuration, int layer = -1,
                      float normalizedTime = 0) {
  if (animator != nullptr) animator->CrossFade(state, normalizedDuration, layer, normalizedTime);
}
inline void CrossFadeSeconds(Animator* animator, std::string_view state, float seconds, int layer = -1,
                             float normalizedTime = 0) {
  if (animator != nullptr) animator->CrossFadeSeconds(state, seconds, layer, normalizedTime);
}

// Registers the animator component.
void RegisterAnimComponents();

}  // namespace eng
