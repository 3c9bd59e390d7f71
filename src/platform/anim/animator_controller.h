#pragma once
// Animator controllers as data: parameters, layers with weights, states with a clip (length,
// loop, events at clip times), speed and transitions. Files under assets/anim:
//
//   anim/<controller>.json
//   {"parameters": [{"name": "speed", "type": "float", "default": 1},
//                   {"name": "attack", "type": "trigger"}],        (float, int, bool, trigger)
//    "layers": [{"name": "Base", "weight": 1, "default": "idle",
//                "states": [{"name": "idle", "clip": "ape/idle",    (a clip file, or inline:)
//                            "length": 1.0, "loop": true,
//                            "events": [{"time": 0.5, "method": "PlayFootstepSound", "arg": 2}],
//                            "speed": 1, "speedParameter": "speed",
//                            "transitions": [{"to": "attack", "duration": 0.1, "exitTime": 0.9,
//                                             "conditions": [{"parameter": "attack"},
//                                                            {"parameter": "speed", "greater": 0.5}]}]}]}]}
//   anim/clips/<clip>.json    {"length": 1.0, "loop": true, "events": [...]}
//
// Condition forms: a trigger or bool by itself (set), {"is": false} for a clear bool, and
// "greater", "less", "equals", "notEquals" for floats and ints. A transition's duration is a
// fraction of the length of the state being left (as a cross-fade's); "exitTime" is the
// normalised time from which it may be taken. Event methods must be declared by a registered
// component class. Every fault is an error naming the file and the unknown name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/arg.h"
#include "platform/core/field_types.h"
#include "platform/core/name.h"

namespace eng {

enum class AnimParamType { Float, Int, Bool, Trigger };

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimEvent {
  double time = 0;  // seconds into the clip
  Name method;
  Arg argument;
};

struct AnimCondition {
  enum class Op { Set, Clear, Greater, Less, Equals, NotEquals };
  int parameter = 0;
  Op op = Op::Set;
  float value = 0;
};

struct AnimTransition {
  int target = 0;  // state index in the same layer
  float duration = 0;  // normalised, as CrossFade
  bool hasExitTime = false;
  float exitTime = 0;
  std::vector<AnimCondition> conditions;
};

struct AnimState {
  std::string name;
  double length = 1;  // seconds
  bool loop = false;
  float speed = 1;
  int speedParameter = -1;    // a float parameter that multiplies the speed
  std::vector<AnimEvent> events;  // sorted by time
  std::vector<AnimTransition> transitions;
};

struct AnimLayer {
  std::string name;
  float weight = 1;
  int defaultState = -1;
  std::vector<AnimState> states;
  int FindState(std::string_view name) const;
};

struct AnimatorControllerData {
  std::string name;  // the path under anim/, as scene data names it
  std::vector<AnimParameter> parameters;
  std::vector<AnimLayer> layers;
  int FindParameter(std::string_view name) const;
};

// Reads a controller from text; clips named by path are read through `readClip` (the text of
// anim/clips/<path>.json, or an error). Returns an error text naming `label`, empty on success.
using ClipReader = std::string (*)(const std::string& assetsDir, const std::string& path, std::string& text);
std::string ParseAnimatorController(std::string_view text, const std::string& label, const std::string& assetsDir,
                                    ClipReader readClip, AnimatorControllerData& out);
// Loads anim/<name>.json under assetsDir, cached per file; null with an error text on failure.
std::shared_ptr<const AnimatorControllerData> LoadAnimatorController(const std::string& assetsDir,
                                                                     const std::string& name, std::string& error);
// The file reader for clip files.
std::string ReadClipFile(const std::string& assetsDir, const std::string& path, std::string& text);

// A controller named by scene data ("controller": "fuzzlet"), loaded and checked with the scene.
struct AnimatorControllerRef {
  std::string name;
  std::shared_ptr<const AnimatorControllerData> data;
};

template <>
struct FieldCodec<AnimatorControllerRef> {
  static constexpr bool kHoldsRefs = false;
  static const char* TypeName() { return "animator controller"; }
  static std::string Set(AnimatorControllerRef& field, const nlohmann::json& value, LoadContext& ctx);
};

}  // namespace eng
