/*
 * Turns controller JSON into data the animator can index without further tests: names of
 * parameters, states and transition targets are resolved to indices here, and a name that does not
 * resolve is an error. The functions report problems as text that says where in the data they lie,
 * and an empty string means success. Parameters are read first, then states, then transitions,
 * because each stage looks up names from the ones before. LoadAnimatorController adds file reading
 * and a cache shared by all callers, and the field codec at the end goes through it.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/class_info.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"

namespace eng {

using json = nlohmann::json;

// Exact match, first hit, -1 when there is none. The parser also calls it on the half-built layer
// to find duplicate names.
int AnimLayer::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorControllerData::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == n) return static_cast<int>(i);
  }
  return -1;
}

namespace {

std::string Quote(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted.append(1, '"').append(s).append(1, '"');
  return quoted;
}

// Reads a JSON document with comments; the error names the label and the position.
std::string ParseJson(std::string_view text, const std::string& label, json& doc) {
  // The first attempt reports failure through a discarded value instead of an exception; comments
  // are allowed in both attempts.
  doc = json::parse(text.begin(), text.end(), nullptr, false, true);
  if (!doc.is_discarded()) return {};
  try {
    // Only a document that failed is parsed a second time, with exceptions on, to get the message
    // with the position.
    [[maybe_unused]] json probe = json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const json::exception& e) {  // parse errors, and numbers out of range
    return label + ": not valid JSON (" + e.what() + ")";
  }
  return label + ": not valid JSON";
}

// Catches misspelt keys, which would otherwise be ignored in silence. The value must already be
// known to be an object, because key() throws on the iterators of other JSON types.
std::string CheckKeys(const json& obj, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; })) {
      return where + ": unknown key " + Quote(it.key());
    }
  }
  return {};
}

// Numbers of the data become floats: anything a float cannot hold is refused.
constexpr double kLargestValue = 1e30;

bool ReadFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // The limit of 1e30 lies well below the largest float, about 3.4e38, so the cast cannot
  // overflow. On failure out is left as it was.
  if (!std::isfinite(d) || std::fabs(d) > kLargestValue) return false;
  out = static_cast<float>(d);
  return true;
}

bool GetNumber(const json& obj, const char* key, double& out) {
  auto it = obj.find(key);
  // A missing key counts as success and leaves the caller's default in place; only a present but
  // bad value fails. Callers that require the key have to test for it themselves.
  if (it == obj.end()) return true;
  if (!it->is_number()) return false;
  const double d = it->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kLargestValue) return false;
  out = d;
  return true;
}

// Goes through every registered class, since the parser cannot know which components will sit
// beside the animator. Component classes must therefore be registered before a controller with
// events is parsed.
bool MethodDeclaredSomewhere(Name method) {
  const ClassRegistry& registry = ClassRegistry::Get();
  for (const std::string& cls : registry.Names()) {
    const ClassInfo* info = registry.Find(cls);
    if (info && info->FindMethod(method)) return true;
  }
  return false;
}

// Serves both clip files and states that carry their clip data inline; the caller's label in the
// messages tells which. Both callers check that "length" is present first.
std::string ReadClipBody(const json& clip, const std::string& where, AnimState& state) {
  double length = state.length;
  // Read before the events, whose times are checked against it. The animator divides by this
  // length, so 0 must not get through.
  if (!GetNumber(clip, "length", length) || !(length > 0)) return where + ": \"length\" must be a number above 0";
  state.length = length;
  if (auto it = clip.find("loop"); it != clip.end()) {
    if (!it->is_boolean()) return where + ": \"loop\" must be true or false";
    state.loop = it->get<bool>();
  }
  if (auto it = clip.find("events"); it != clip.end()) {
    if (!it->is_array()) return where + ": \"events\" must be an array";
    for (size_t i = 0; i < it->size(); ++i) {
      const json& e = (*it)[i];
      const std::string at = where + " event " + std::to_string(i);
      if (!e.is_object()) return at + ": must be an object";
      if (std::string err = CheckKeys(e, {"time", "method", "arg"}, at); !err.empty()) return err;
      AnimEvent ev;
      // Both ends are allowed: an event may sit at 0 or exactly at the clip's length.
      if (!GetNumber(e, "time", ev.time) || ev.time < 0 || ev.time > state.length) {
        return at + ": \"time\" must lie between 0 and the clip's length";
      }
      auto m = e.find("method");
      if (m == e.end() || !m->is_string() || m->get<std::string>().empty()) return at + ": \"method\" is missing";
      ev.method = Name(m->get<std::string>());
      // A misspelt method is found while loading, before playback ever reaches the event.
      if (!MethodDeclaredSomewhere(ev.method)) {
        return at + ": unknown method " + Quote(ev.method.Text()) + " (no component class declares it)";
      }
      if (auto a = e.find("arg"); a != e.end()) {
        // The order decides the argument's type. ReadFloat would accept whole numbers as well, so
        // the integer test comes first: 2 is passed as an int and 2.0 as a float.
        if (a->is_boolean()) ev.argument = a->get<bool>();
        else if (a->is_number_integer()) ev.argument = a->get<int>();
        else if (float f = 0; ReadFloat(*a, f)) ev.argument = f;
        else if (a->is_string()) ev.argument = a->get<std::string>();
        else return at + ": \"arg\" must be a number, a string or a boolean";
      }
      state.events.push_back(std::move(ev));
    }
    // The animator sends events in list order, so they are sorted by time. The stable sort keeps
    // events with the same time in the order of the file.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  return {};
}

std::string ReadCondition(const json& c, const AnimatorControllerData& data, const std::string& at,
                          AnimCondition& out) {
  if (!c.is_object()) return at + ": must be an object";
  if (std::string err = CheckKeys(c, {"parameter", "is", "greater", "less", "equals", "notEquals"}, at);
      !err.empty()) {
    return err;
  }
  auto p = c.find("parameter");
  if (p == c.end() || !p->is_string()) return at + ": \"parameter\" is missing";
  // Stored as an index, so the parameters must be complete before any condition is read.
  out.parameter = data.FindParameter(p->get<std::string>());
  if (out.parameter < 0) return at + ": unknown parameter " + Quote(p->get<std::string>());
  const AnimParamType type = data.parameters[static_cast<size_t>(out.parameter)].type;
  const std::pair<const char*, AnimCondition::Op> ops[] = {{"greater", AnimCondition::Op::Greater},
                                                           {"less", AnimCondition::Op::Less},
                                                           {"equals", AnimCondition::Op::Equals},
                                                           {"notEquals", AnimCondition::Op::NotEquals}};
  // The first of these keys that is present settles the condition, so a range such as above 1 and
  // below 5 takes two conditions.
  for (const auto& [key, op] : ops) {
    if (auto v = c.find(key); v != c.end()) {
      // ConditionsHold compares the numeric fields of a parameter, which bools and triggers do not
      // use.
      if (type == AnimParamType::Bool || type == AnimParamType::Trigger) {
        return at + ": " + Quote(key) + " needs a float or int parameter";
      }
      if (!ReadFloat(*v, out.value)) return at + ": " + Quote(key) + " must be a number";
      out.op = op;
      return {};
    }
  }
  if (type == AnimParamType::Float || type == AnimParamType::Int) {
    return at + ": a float or int parameter needs \"greater\", \"less\", \"equals\" or \"notEquals\"";
  }
  // Only bools and triggers get this far. Naming the parameter alone asks for it to be set, and
  // "is": false asks for a clear bool.
  out.op = AnimCondition::Op::Set;
  if (auto v = c.find("is"); v != c.end()) {
    if (!v->is_boolean()) return at + ": \"is\" must be true or false";
    if (!v->get<bool>()) {
      if (type == AnimParamType::Trigger) return at + ": a trigger condition cannot ask for a clear trigger";
      out.op = AnimCondition::Op::Clear;
    }
  }
  return {};
}

}  // namespace

std::string ReadClipFile(const std::string& assetsDir, const std::string& path, std::string& text) {
  // Tested before the file name is put together, so a refused path opens nothing.
  if (!SceneLoader::IsSafeName(path)) return "clip path " + Quote(path) + " leaves the assets folder";
  const std::string file = assetsDir + "/anim/clips/" + path + ".json";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "clip file " + file + " not found";
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return {};
}

// The clip reader is passed in, so clip text need not come from the disk. The result is built in a
// local value and moved to out at the very end; after an error out is unchanged.
std::string ParseAnimatorController(std::string_view text, const std::string& label, const std::string& assetsDir,
                                    ClipReader readClip, AnimatorControllerData& out) {
  json doc;
  if (std::string err = ParseJson(text, label, doc); !err.empty()) return err;
  if (!doc.is_object()) return label + ": a controller must be a JSON object";
  if (std::string err = CheckKeys(doc, {"parameters", "layers"}, label); !err.empty()) return err;
  AnimatorControllerData data;
  // The name comes from the caller, not from the document, and has to survive the final move into
  // out.
  data.name = out.name;

  if (auto ps = doc.find("parameters"); ps != doc.end()) {
    if (!ps->is_array()) return label + ": \"parameters\" must be an array";
    for (size_t i = 0; i < ps->size(); ++i) {
      const json& p = (*ps)[i];
      const std::string at = label + ": parameter " + std::to_string(i);
      if (!p.is_object()) return at + ": must be an object";
      if (std::string err = CheckKeys(p, {"name", "type", "default"}, at); !err.empty()) return err;
      AnimParameter param;
      auto n = p.find("name");
      if (n == p.end() || !n->is_string() || n->get<std::string>().empty()) return at + ": \"name\" is missing";
      param.name = n->get<std::string>();
      // Lookups stop at the first match, so a second parameter of the same name could not be
      // reached.
      if (data.FindParameter(param.name) >= 0) return at + ": parameter " + Quote(param.name) + " is declared twice";
      auto t = p.find("type");
      // A missing type, or one that is not a string, becomes empty text and ends in the unknown
      // type message below.
      const std::string type = t != p.end() && t->is_string() ? t->get<std::string>() : "";
      auto d = p.find("default");
      if (type == "float") {
        param.type = AnimParamType::Float;
        if (d != p.end() && !ReadFloat(*d, param.defaultFloat)) return at + ": bad default";
      } else if (type == "int") {
        param.type = AnimParamType::Int;
        // Strictly an integer: 1.0 is refused as the default of an int parameter.
        if (d != p.end() && !d->is_number_integer()) return at + ": bad default";
        if (d != p.end()) param.defaultInt = d->get<int>();
      } else if (type == "bool") {
        param.type = AnimParamType::Bool;
        if (d != p.end() && !d->is_boolean()) return at + ": bad default";
        if (d != p.end()) param.defaultBool = d->get<bool>();
      } else if (type == "trigger") {
        param.type = AnimParamType::Trigger;
        if (d != p.end()) return at + ": a trigger has no default";
      } else {
        return at + " " + Quote(param.name) + ": unknown type " + Quote(type) +
               " (float, int, bool or trigger)";
      }
      data.parameters.push_back(std::move(param));
    }
  }

  auto ls = doc.find("layers");
  if (ls == doc.end() || !ls->is_array() || ls->empty()) return label + ": \"layers\" must list at least one layer";
  // Transitions name states that may come later: read the states first, then the links.
  std::vector<std::vector<const json*>> transitionLists;
  // First pass. The entries of transitionLists match data.layers by index, and their inner entries
  // match the layer's states. They point into doc, which must stay alive and unchanged until the
  // second pass is done.
  for (size_t li = 0; li < ls->size(); ++li) {
    const json& l = (*ls)[li];
    const std::string lat = label + ": layer " + std::to_string(li);
    if (!l.is_object()) return lat + ": must be an object";
    if (std::string err = CheckKeys(l, {"name", "weight", "default", "states"}, lat); !err.empty()) return err;
    AnimLayer layer;
    if (auto n = l.find("name"); n != l.end() && n->is_string()) layer.name = n->get<std::string>();
    double weight = 1;
    if (!GetNumber(l, "weight", weight)) return lat + ": \"weight\" must be a number";
    // A weight outside 0 to 1 is clamped, not refused: 1.5 becomes 1.
    layer.weight = static_cast<float>(std::clamp(weight, 0.0, 1.0));
    auto ss = l.find("states");
    if (ss == l.end() || !ss->is_array()) return lat + ": \"states\" must be an array";
    std::vector<const json*> transitions;
    for (size_t si = 0; si < ss->size(); ++si) {
      const json& s = (*ss)[si];
      std::string sat = lat + " state " + std::to_string(si);
      if (!s.is_object()) return sat + ": must be an object";
      if (std::string err = CheckKeys(s, {"name", "clip", "length", "loop", "events", "speed", "speedParameter",
                                          "transitions"},
                                      sat);
          !err.empty()) {
        return err;
      }
      AnimState state;
      auto n = s.find("name");
      if (n == s.end() || !n->is_string() || n->get<std::string>().empty()) return sat + ": \"name\" is missing";
      state.name = n->get<std::string>();
      // From here on the messages name the state instead of giving its number.
      sat = lat + " state " + Quote(state.name);
      if (layer.FindState(state.name) >= 0) return sat + ": declared twice";
      if (auto c = s.find("clip"); c != s.end()) {
        if (!c->is_string()) return sat + ": \"clip\" must be a clip path";
        // Refused so that there is a single source for these values, with no question of which one
        // wins.
        if (s.contains("length") || s.contains("loop") || s.contains("events")) {
          return sat + ": a state with a clip file takes its length, loop and events from it";
        }
        const std::string clipPath = c->get<std::string>();
        std::string clipText;
        if (std::string err = readClip(assetsDir, clipPath, clipText); !err.empty()) return sat + ": " + err;
        json clip;
        const std::string clipLabel = "anim/clips/" + clipPath + ".json";
        if (std::string err = ParseJson(clipText, clipLabel, clip); !err.empty()) return sat + ": " + err;
        if (!clip.is_object()) return sat + ": " + clipLabel + ": a clip must be a JSON object";
        if (std::string err = CheckKeys(clip, {"length", "loop", "events"}, clipLabel); !err.empty()) {
          return sat + ": " + err;
        }
        // ReadClipBody takes a missing length as "keep the default", so the presence test has to
        // be made here.
        if (!clip.contains("length")) return sat + ": " + clipLabel + ": \"length\" is missing";
        if (std::string err = ReadClipBody(clip, sat + ": " + clipLabel, state); !err.empty()) return err;
      } else {
        if (!s.contains("length")) return sat + ": \"length\" is missing";
        if (std::string err = ReadClipBody(s, sat, state); !err.empty()) return err;
      }
      // Any number within the limit is accepted, also 0 and negative ones, at which the animator
      // holds the clip still.
      double speed = 1;
      if (!GetNumber(s, "speed", speed)) return sat + ": \"speed\" must be a number";
      state.speed = static_cast<float>(speed);
      if (auto sp = s.find("speedParameter"); sp != s.end()) {
        if (!sp->is_string()) return sat + ": \"speedParameter\" must be a parameter name";
        state.speedParameter = data.FindParameter(sp->get<std::string>());
        if (state.speedParameter < 0) return sat + ": unknown parameter " + Quote(sp->get<std::string>());
        // The animator's Rate reads the float value of the parameter without looking at its type.
        if (data.parameters[static_cast<size_t>(state.speedParameter)].type != AnimParamType::Float) {
          return sat + ": speed parameter " + Quote(sp->get<std::string>()) + " must be a float";
        }
      }
      auto t = s.find("transitions");
      if (t != s.end() && !t->is_array()) return sat + ": \"transitions\" must be an array";
      // A state without transitions still adds an entry, a null, or the lists after it would
      // belong to the wrong states.
      transitions.push_back(t == s.end() ? nullptr : &*t);
      layer.states.push_back(std::move(state));
    }
    // Looked up after all the layer's states are read, so the default may be any of them. Without
    // the key it is the first state, and a layer with no states is accepted.
    if (auto d = l.find("default"); d != l.end()) {
      if (!d->is_string()) return lat + ": \"default\" must be a state name";
      layer.defaultState = layer.FindState(d->get<std::string>());
      if (layer.defaultState < 0) return lat + ": unknown default state " + Quote(d->get<std::string>());
    } else if (!layer.states.empty()) {
      layer.defaultState = 0;
    }
    transitionLists.push_back(std::move(transitions));
    data.layers.push_back(std::move(layer));
  }

  // Second pass, now that every state has its index; a transition may name a state that comes
  // later in the file.
  for (size_t li = 0; li < data.layers.size(); ++li) {
    AnimLayer& layer = data.layers[li];
    for (size_t si = 0; si < layer.states.size(); ++si) {
      const json* list = transitionLists[li][si];
      if (list == nullptr) continue;
      for (size_t ti = 0; ti < list->size(); ++ti) {
        const json& t = (*list)[ti];
        const std::string at = label + ": layer " + std::to_string(li) + " state " + Quote(layer.states[si].name) +
                               " transition " + std::to_string(ti);
        if (!t.is_object()) return at + ": must be an object";
        if (std::string err = CheckKeys(t, {"to", "duration", "exitTime", "conditions"}, at); !err.empty()) {
          return err;
        }
        AnimTransition tr;
        auto to = t.find("to");
        if (to == t.end() || !to->is_string()) return at + ": \"to\" is missing";
        // Searched in the transition's own layer only, so a transition cannot lead to another
        // layer. It may lead back to its own state.
        tr.target = layer.FindState(to->get<std::string>());
        if (tr.target < 0) return at + ": unknown state " + Quote(to->get<std::string>());
        double duration = 0, exitTime = 0;
        // A fraction of the length of the state being left; 0, also used when the key is missing,
        // is a cut.
        if (!GetNumber(t, "duration", duration) || duration < 0) return at + ": bad \"duration\"";
        tr.duration = static_cast<float>(duration);
        // The presence of the key is what counts, so an exit time of 0 is still recorded as one.
        if (t.contains("exitTime")) {
          if (!GetNumber(t, "exitTime", exitTime) || exitTime < 0) return at + ": bad \"exitTime\"";
          tr.hasExitTime = true;
          tr.exitTime = static_cast<float>(exitTime);
        }
        if (auto cs = t.find("conditions"); cs != t.end()) {
          if (!cs->is_array()) return at + ": \"conditions\" must be an array";
          for (size_t ci = 0; ci < cs->size(); ++ci) {
            AnimCondition cond;
            if (std::string err = ReadCondition((*cs)[ci], data, at + " condition " + std::to_string(ci), cond);
                !err.empty()) {
              return err;
            }
            tr.conditions.push_back(cond);
          }
        }
        if (!tr.hasExitTime && tr.conditions.empty()) {
          return at + ": needs conditions or an \"exitTime\" (it would be taken at once)";
        }
        layer.states[si].transitions.push_back(std::move(tr));
      }
    }
  }
  // Reached only when the whole document has passed, so a caller does not get a half-read
  // controller.
  out = std::move(data);
  return {};
}

// Returns null with error filled in on failure. On a cache hit error is not touched, so callers
// test the pointer and not the text.
std::shared_ptr<const AnimatorControllerData> LoadAnimatorController(const std::string& assetsDir,
                                                                     const std::string& name, std::string& error) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const AnimatorControllerData>> cache;
  const std::string label = "anim/" + name + ".json";
  // The empty name is tested on its own, as it would give the file name ".json".
  if (!SceneLoader::IsSafeName(name) || name.empty()) {
    error = "animator controller " + Quote(name) + ": not a path inside the assets folder";
    return nullptr;
  }
  const std::string file = assetsDir + "/" + label;
  // Held through reading and parsing, so two threads asking for the same controller do not both
  // load it.
  std::lock_guard<std::mutex> lock(mutex);
  // The key holds the assets folder too, so equal names under two folders stay apart. A hit does
  // not look at the disk, so a file changed after its first load is not read again.
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = label + ": animator controller file not found";
    return nullptr;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  auto data = std::make_shared<AnimatorControllerData>();
  data->name = name;
  error = ParseAnimatorController(ss.str(), label, assetsDir, &ReadClipFile, *data);
  // Failures are not cached; the next call reads the file again.
  if (!error.empty()) return nullptr;
  // Animators with the same controller share this one copy, which is why it is handed out as
  // const. The cache keeps its own reference, so the data outlives the animators that use it.
  cache[file] = data;
  return data;
}

std::string FieldCodec<AnimatorControllerRef>::Set(AnimatorControllerRef& field, const json& value, LoadContext&) {
  if (!value.is_string()) return "expected an animator controller name";
  // The assets folder comes from the engine's configuration, so a field of this type can be set
  // only while an engine exists.
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return "no engine to load the animator controller";
  std::string error;
  auto data = LoadAnimatorController(engine->Config().assetsDir, value.get<std::string>(), error);
  if (!data) return error;
  // Name and data change together and only after a successful load; a failed one leaves the field
  // as it was.
  field.name = value.get<std::string>();
  field.data = std::move(data);
  return {};
}

}  // namespace eng
