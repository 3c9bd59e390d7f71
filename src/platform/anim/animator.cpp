/*
 * Keeps one LayerRun for each controller layer and one ParamValue for each parameter, and moves
 * the clip times forward in the late frame call. Play and the cross-fades set the animator up
 * through Ready, find the layer and enter a state there. AdvanceLayer then moves the time, sends
 * the events it crossed and takes the first transition that holds, which goes back through
 * StartFade. The controller data is shared and constant; the run-time vectors are indexed in
 * parallel with it, so a change of controller needs a Reset.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

namespace {

// Clip times are compared with this slack, so that an event at 0.1 s is reached after five
// frames of 0.02 s whatever the rounding of the sum and of float durations.
constexpr double kTimeSlack = 1e-6;
// A frame never runs more passes of a looping clip than this (a tiny clip at a huge speed).
constexpr int kMaxPassesPerAdvance = 1000;

// CurrentState and PreviousState return references, so their "none" answer needs a string that
// outlives the call.
const std::string kNoState;

}  // namespace

void Animator::Describe(ClassBuilder<Animator>& c) {
  c.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

void RegisterAnimComponents() { RegisterComponent<Animator>(); }

std::string Animator::Who() const {
  return "animator of \"" + Object().GetName() + "\" (controller \"" + controller.name + "\")";
}

void Animator::OnCreate() {
  // If Ready has already set the animator up for an earlier caller, a second Reset would throw
  // away the state played and the parameters set by then.
  if (!playedBeforeCreate_) Reset();
  playedBeforeCreate_ = false;
  created_ = true;
}

// Runs at the head of the calls that change states, parameters or weights, and of Advance. The
// getters are const and skip it: before the set-up they see no layers and answer with an empty
// name or 0.
void Animator::Ready() {
  const AnimatorControllerData* data = controller.data.get();
  if (data == nullptr) return;
  if (!created_ && !playedBeforeCreate_) {
    // A copy carries its source's state; it starts fresh, as creation would start it.
    Reset();
    // Keeps the next call before creation from resetting again, and tells OnCreate to keep what is
    // there.
    playedBeforeCreate_ = true;
  } else if (layers_.size() != data->layers.size() || params_.size() != data->parameters.size()) {
    // A controller put into the field without SetController is noticed here when its layer or
    // parameter count differs from the run-time vectors.
    Reset();
  }
}

void Animator::OnLateFrame() { Advance(Engine::Current().DeltaTime()); }

bool Animator::SetController(const std::string& name) {
  std::string error;
  auto data = LoadAnimatorController(Engine::Current().Config().assetsDir, name, error);
  // The current controller and what it plays stay untouched when the load fails.
  if (!data) {
    Log::Error(error);
    return false;
  }
  controller.name = name;
  controller.data = std::move(data);
  Reset();
  return true;
}

// Rebuilds the run-time state from the controller: running fades, parameter values and a
// StopPlayback are all dropped. Without a controller both vectors stay empty.
void Animator::Reset() {
  layers_.clear();
  params_.clear();
  stopped_ = false;
  const AnimatorControllerData* data = controller.data.get();
  if (data == nullptr) return;
  // Pushed in the controller's order, since parameter indices from the data are used directly on
  // params_.
  for (const AnimParameter& p : data->parameters) params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  layers_.resize(data->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i) {
    layers_[i].weight = data->layers[i].weight;
    // A layer without a default state keeps state -1, and AdvanceLayer passes over it until
    // something is played there.
    if (data->layers[i].defaultState >= 0) Enter(static_cast<int>(i), data->layers[i].defaultState, 0);
  }
}

// ---- playing -------------------------------------------------------------------------------

int Animator::ResolveLayer(std::string_view state, int layer, int& stateIndex) const {
  const AnimatorControllerData* data = controller.data.get();
  stateIndex = -1;
  if (data == nullptr) {
    Log::Error(Who() + ": no controller; cannot play \"" + std::string(state) + "\"");
    return -1;
  }
  if (layer >= static_cast<int>(data->layers.size())) {
    Log::Error(Who() + ": no layer " + std::to_string(layer));
    return -1;
  }
  // With layer -1 the search goes through layers 0, 1, 2 and so on until one has the state; with
  // layer 1 it looks there and stops.
  for (int l = layer < 0 ? 0 : layer; l < static_cast<int>(data->layers.size()); ++l) {
    stateIndex = data->layers[static_cast<size_t>(l)].FindState(state);
    if (stateIndex >= 0) return l;
    if (layer >= 0) break;
  }
  Log::Error(Who() + ": unknown state \"" + std::string(state) + "\"" +
             (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
  return -1;
}

// Puts a layer into a state at once and ends a running fade. Both indices must be valid; callers
// get them from ResolveLayer or from the checked controller data.
void Animator::Enter(int layer, int state, double normalizedTime) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimState& s = controller.data->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  run.state = state;
  // Normalized 0.5 of a 2 s clip is 1 s. A looping state may start beyond its first pass, so 1.5
  // gives 3 s; a clip that does not loop is held at its end.
  run.time = std::max(0.0, normalizedTime) * s.length;
  if (!s.loop) run.time = std::min(run.time, s.length);
  run.fresh = true;
  run.fromState = -1;
  run.fadeDuration = run.fadeElapsed = 0;
  // AdvanceLayer compares this number around each event to see whether the handler entered a
  // state.
  ++run.serial;
}

void Animator::StartFade(int layer, int state, double seconds, double normalizedTime) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  // Read before Enter, which overwrites the state and its time. If a fade is already running, the
  // state being entered becomes the one left and the older one is dropped.
  const int from = run.state;
  const double fromTime = run.time;
  Enter(layer, state, normalizedTime);
  // A fade of 0 s is a plain cut. With this test fadeDuration is above 0 whenever fromState is
  // set, and TransitionProgress can divide by it.
  if (from >= 0 && seconds > 0) {
    run.fromState = from;
    run.fromTime = fromTime;
    run.fadeDuration = seconds;
  }
}

void Animator::Play(std::string_view state, int layer, std::optional<float> normalizedTime) {
  Ready();
  int index = -1;
  const int l = ResolveLayer(state, layer, index);
  if (l < 0) return;
  // Comes before the early return, so playing the current state again also ends a StopPlayback.
  stopped_ = false;
  const LayerRun& run = layers_[static_cast<size_t>(l)];
  // During a fade into this same state the call goes on instead: the state restarts at 0 and the
  // fade is cut.
  if (!normalizedTime && run.state == index && run.fromState < 0) return;  // already playing it
  Enter(l, index, normalizedTime.value_or(0.0f));
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
  Ready();
  int index = -1;
  const int l = ResolveLayer(state, layer, index);
  if (l < 0) return;
  stopped_ = false;
  const LayerRun& run = layers_[static_cast<size_t>(l)];
  const auto& states = controller.data->layers[static_cast<size_t>(l)].states;
  // Leaving a 2 s state with a duration of 0.25 fades for 0.5 s. Playback speeds do not enter into
  // it, and with no state to leave the new one starts at once.
  const double leaving = run.state >= 0 ? states[static_cast<size_t>(run.state)].length : 0.0;
  StartFade(l, index, std::max(0.0f, normalizedDuration) * leaving, normalizedTime);
}

void Animator::CrossFadeSeconds(std::string_view state, float seconds, int layer, float normalizedTime) {
  Ready();
  int index = -1;
  const int l = ResolveLayer(state, layer, index);
  if (l < 0) return;
  stopped_ = false;
  StartFade(l, index, std::max(0.0f, seconds), normalizedTime);
}

// The layers keep their states and times; transitions are not looked at either, though parameters
// can still be set meanwhile.
void Animator::StopPlayback() { stopped_ = true; }

// ---- parameters ----------------------------------------------------------------------------

const AnimParameter* Animator::Param(std::string_view name, AnimParamType type, int& index) const {
  const AnimatorControllerData* data = controller.data.get();
  index = data ? data->FindParameter(name) : -1;
  if (index < 0) {
    Log::Error(Who() + ": unknown parameter \"" + std::string(name) + "\"");
    return nullptr;
  }
  const AnimParameter& p = data->parameters[static_cast<size_t>(index)];
  // The controller knows the name but the values are not set up yet. A getter then returns its
  // zero value without a log line.
  if (static_cast<size_t>(index) >= params_.size()) {
    index = -1;
    return nullptr;
  }
  // Triggers and booleans share the field b but not the type, so GetBool on a trigger logs an
  // error and returns false.
  if (p.type != type) {
    Log::Error(Who() + ": parameter \"" + std::string(name) + "\" has another type");
    return nullptr;
  }
  return &p;
}

void Animator::SetFloat(std::string_view name, float value) {
  Ready();
  int i = -1;
  if (Param(name, AnimParamType::Float, i)) params_[static_cast<size_t>(i)].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  Ready();
  int i = -1;
  if (Param(name, AnimParamType::Int, i)) params_[static_cast<size_t>(i)].i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  Ready();
  int i = -1;
  if (Param(name, AnimParamType::Bool, i)) params_[static_cast<size_t>(i)].b = value;
}
// The trigger stays set until a transition that asks for it is taken, or until ResetTrigger.
void Animator::SetTrigger(std::string_view name) {
  Ready();
  int i = -1;
  if (Param(name, AnimParamType::Trigger, i)) params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  Ready();
  int i = -1;
  if (Param(name, AnimParamType::Trigger, i)) params_[static_cast<size_t>(i)].b = false;
}
float Animator::GetFloat(std::string_view name) const {
  int i = -1;
  return Param(name, AnimParamType::Float, i) ? params_[static_cast<size_t>(i)].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  int i = -1;
  return Param(name, AnimParamType::Int, i) ? params_[static_cast<size_t>(i)].i : 0;
}
bool Animator::GetBool(std::string_view name) const {
  int i = -1;
  return Param(name, AnimParamType::Bool, i) ? params_[static_cast<size_t>(i)].b : false;
}

// ---- layers and queries --------------------------------------------------------------------

void Animator::SetLayerWeight(int layer, float weight) {
  Ready();
  if (layer < 0 || layer >= LayerCount()) {
    Log::Error(Who() + ": no layer " + std::to_string(layer));
    return;
  }
  // The weight is only stored: AdvanceLayer does not look at it, so a layer of weight 0 still
  // moves on and fires its events.
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

const std::string& Animator::CurrentState(int layer) const {
  if (layer < 0 || layer >= LayerCount() || layers_[static_cast<size_t>(layer)].state < 0) return kNoState;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  return controller.data->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)].name;
}

const std::string& Animator::PreviousState(int layer) const {
  // Also covers a layer number out of range, for which IsInTransition is false.
  if (!IsInTransition(layer)) return kNoState;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  return controller.data->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.fromState)].name;
}

float Animator::NormalizedTime(int layer) const {
  if (layer < 0 || layer >= LayerCount() || layers_[static_cast<size_t>(layer)].state < 0) return 0.0f;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  const AnimState& s = controller.data->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)];
  // A looping 2 s state at 5 s gives 2.5. The parser refuses lengths that are not above 0, so the
  // division holds.
  return static_cast<float>(run.time / s.length);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < LayerCount() && layers_[static_cast<size_t>(layer)].fromState >= 0;
}

float Animator::TransitionProgress(int layer) const {
  if (!IsInTransition(layer)) return 0.0f;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  return static_cast<float>(std::min(1.0, run.fadeElapsed / run.fadeDuration));
}

// ---- advancing -----------------------------------------------------------------------------

double Animator::Rate(const AnimState& state) const {
  // State speed 1.5, animator speed 2 and a speed parameter of 0.5 give 1.5 clip seconds per game
  // second.
  double rate = static_cast<double>(state.speed) * speed;
  if (state.speedParameter >= 0) rate *= params_[static_cast<size_t>(state.speedParameter)].f;
  return rate;
}

// All conditions must hold; an empty list holds too, which is how a transition with only an exit
// time passes.
bool Animator::ConditionsHold(const AnimTransition& t) const {
  const AnimatorControllerData& data = *controller.data;
  for (const AnimCondition& c : t.conditions) {
    const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
    const bool isInt = data.parameters[static_cast<size_t>(c.parameter)].type == AnimParamType::Int;
    const float x = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.op) {
      case AnimCondition::Op::Set: ok = v.b; break;
      case AnimCondition::Op::Clear: ok = !v.b; break;
      case AnimCondition::Op::Greater: ok = x > c.value; break;
      case AnimCondition::Op::Less: ok = x < c.value; break;
      // An exact comparison, better suited to integers than to computed floats.
      case AnimCondition::Op::Equals: ok = x == c.value; break;
      case AnimCondition::Op::NotEquals: ok = x != c.value; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::Advance(double seconds) {
  Ready();
  // Written as a negation so that NaN is turned away along with negative times.
  if (stopped_ || controller.data == nullptr || !(seconds >= 0)) return;
  for (int l = 0; l < LayerCount(); ++l) {
    AdvanceLayer(l, seconds);
    if (IsDestroyed() || !IsActiveAndEnabled()) return;  // an event switched us off
  }
}

void Animator::AdvanceLayer(int layer, double seconds) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.state < 0) return;
  const AnimLayer& data = controller.data->layers[static_cast<size_t>(layer)];
  const AnimState& state = data.states[static_cast<size_t>(run.state)];

  if (run.fromState >= 0) {
    const AnimState& from = data.states[static_cast<size_t>(run.fromState)];
    // The state being left keeps its own rate, while the fade itself runs on unscaled game
    // seconds.
    run.fromTime += seconds * Rate(from);
    run.fadeElapsed += seconds;
    if (run.fadeElapsed + kTimeSlack >= run.fadeDuration) run.fromState = -1;
  }

  // The events between the old and the new clip time, pass by pass.
  const double rate = Rate(state);
  const double t0 = run.time;
  // A rate of 0 or below holds the clip where it is; clips do not run backwards.
  double t1 = rate > 0 ? t0 + seconds * rate : t0;
  if (!state.loop) t1 = std::min(t1, state.length);
  pending_.clear();
  if (!state.events.empty()) {
    bool inclusive = run.fresh;
    // Example with a looping 1 s clip going from 2.3 to 3.3: the pass starts at 2, so lo is 0.3
    // and the first round takes events after 0.3 up to 1. The pass start then moves to 3, and the
    // second round takes events from 0 up to 0.3.
    double passStart = state.loop ? std::floor((t0 + kTimeSlack) / state.length) * state.length : 0.0;
    double lo = t0 - passStart;
    for (int pass = 0; pass < kMaxPassesPerAdvance; ++pass) {
      const double hi = std::min(t1 - passStart, state.length);
      for (const AnimEvent& e : state.events) {
        // An event exactly at lo was sent by the advance that ended there, so it is left out,
        // except right after entering the state and at the start of a further pass.
        const bool after = inclusive ? e.time + kTimeSlack >= lo : e.time > lo + kTimeSlack;
        if (after && e.time <= hi + kTimeSlack) pending_.push_back(&e);
      }
      passStart += state.length;
      if (!state.loop || passStart > t1 + kTimeSlack) break;
      lo = 0;
      inclusive = true;
    }
  }
  // Stored before the events go out: a handler that calls Play writes the new time itself, and
  // storing afterwards would overwrite it.
  run.time = t1;
  run.fresh = false;

  // An event may play another state, switch the animator off or destroy the object: the rest
  // of the old state's events are dropped then.
  const unsigned serial = run.serial;
  // A copy, because a handler may call Advance again, which clears and refills pending_.
  const std::vector<const AnimEvent*> events = pending_;
  for (const AnimEvent* e : events) {
    Object().SendMessage(e->method, e->argument, SendOptions::RequireReceiver);
    if (IsDestroyed() || !IsActiveAndEnabled() || stopped_ || layers_.size() <= static_cast<size_t>(layer) ||
        layers_[static_cast<size_t>(layer)].serial != serial) {
      return;
    }
  }

  // Looked up again, since a handler may have caused layers_ to be rebuilt.
  LayerRun& after = layers_[static_cast<size_t>(layer)];
  if (after.fromState >= 0) return;  // transitions wait for a fade to end
  // Not wrapped: an exit time of 0.75 on a 2 s loop is reached at 1.5 s and stays reached, and 2
  // means after two passes.
  const double normalized = after.time / state.length;
  // The list order is the priority, and at most one transition is taken per advance.
  for (const AnimTransition& t : state.transitions) {
    if (t.hasExitTime && normalized + kTimeSlack < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    for (const AnimCondition& c : t.conditions) {
      // Only the transition taken uses up its triggers. Layers run in order, so a trigger taken by
      // layer 0 is already clear when layer 1 looks at it.
      if (controller.data->parameters[static_cast<size_t>(c.parameter)].type == AnimParamType::Trigger) {
        params_[static_cast<size_t>(c.parameter)].b = false;
      }
    }
    // A duration of 0.1 on a 2 s state fades for 0.2 s.
    StartFade(layer, t.target, t.duration * state.length, 0);
    break;
  }
}

}  // namespace eng
