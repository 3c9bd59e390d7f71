/*
 * Turns JSON values into typed fields and reports problems as text rather than by throwing. Each
 * Set checks the value's JSON type and range first, then writes the field and returns an empty
 * string; a non-empty string is the error message. References cannot be settled from the JSON
 * alone, so they go through the LoadContext, and Remap later swaps their ids through a RefRemap.
 * MethodBinding joins these pieces: its Set reads a target, a method name and a literal argument,
 * and its Invoke makes the call at run time.
 */
#include "platform/core/field_types.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/class_info.h"
#include "platform/core/scene_object.h"

namespace eng {
namespace {
using json = nlohmann::json;

std::string Expected(const char* what, const json& value) {
  return std::string("expects ") + what + ", got " + value.type_name();
}

// Reads through double so a number such as 1e39, finite as a double but beyond float's range, is
// refused before the cast. out is written only on success.
bool ReadFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// out must have room for maxCount floats. Entries the array does not supply keep the caller's
// defaults, and a bad element leaves earlier ones already written, so callers read into a local
// array and copy it to the field only on success.
std::string ReadFloats(const json& v, float* out, size_t minCount, size_t maxCount, const char* what) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return Expected(what, v);
  for (size_t i = 0; i < v.size(); ++i) {
    if (!ReadFloat(v[i], out[i])) return std::string("expects ") + what + " of finite numbers";
  }
  return {};
}

// Returns -1 for a non-hex character, since 0 is a valid digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

const char* FieldCodec<int>::TypeName() { return "int"; }
std::string FieldCodec<int>::Set(int& field, const json& value, LoadContext&) {
  if (value.is_number_integer()) {
    // Read at 64 bits so that 3000000000 is seen whole and refused instead of being narrowed to a
    // wrong int.
    const auto v = value.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return "int out of range";
    field = static_cast<int>(v);
    return {};
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // A number written with a fraction part is accepted when it is whole: 3.0 stores 3, 3.5 is
    // refused. The magnitude test comes before the cast because converting an out-of-range double
    // to int is undefined.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2147483647.0) {
      field = static_cast<int>(d);
      return {};
    }
    return "expects a whole number";
  }
  return Expected("an int", value);
}

const char* FieldCodec<long long>::TypeName() { return "long"; }
std::string FieldCodec<long long>::Set(long long& field, const json& value, LoadContext&) {
  // Stricter than the int codec: 3.0 is refused here.
  if (!value.is_number_integer()) return Expected("a whole number", value);
  field = value.get<long long>();
  return {};
}

const char* FieldCodec<float>::TypeName() { return "float"; }
std::string FieldCodec<float>::Set(float& field, const json& value, LoadContext&) {
  if (!ReadFloat(value, field)) return Expected("a finite number", value);
  return {};
}

const char* FieldCodec<double>::TypeName() { return "double"; }
std::string FieldCodec<double>::Set(double& field, const json& value, LoadContext&) {
  // The type test must come first, because get<double>() throws on a value such as a string.
  if (!value.is_number() || !std::isfinite(value.get<double>())) return Expected("a finite number", value);
  field = value.get<double>();
  return {};
}

const char* FieldCodec<bool>::TypeName() { return "bool"; }
std::string FieldCodec<bool>::Set(bool& field, const json& value, LoadContext&) {
  if (!value.is_boolean()) return Expected("true or false", value);
  field = value.get<bool>();
  return {};
}

const char* FieldCodec<std::string>::TypeName() { return "string"; }
std::string FieldCodec<std::string>::Set(std::string& field, const json& value, LoadContext&) {
  if (!value.is_string()) return Expected("a string", value);
  field = value.get<std::string>();
  return {};
}

const char* FieldCodec<Vector2>::TypeName() { return "Vector2"; }
std::string FieldCodec<Vector2>::Set(Vector2& field, const json& value, LoadContext&) {
  float f[2] = {0, 0};
  if (auto e = ReadFloats(value, f, 2, 2, "[x, y]"); !e.empty()) return e;
  field = {f[0], f[1]};
  return {};
}

const char* FieldCodec<Vector3>::TypeName() { return "Vector3"; }
std::string FieldCodec<Vector3>::Set(Vector3& field, const json& value, LoadContext&) {
  float f[3] = {0, 0, 0};
  // Two numbers are enough; z then stays 0, so [1, 2] gives (1, 2, 0).
  if (auto e = ReadFloats(value, f, 2, 3, "[x, y, z]"); !e.empty()) return e;
  field = {f[0], f[1], f[2]};
  return {};
}

const char* FieldCodec<Color>::TypeName() { return "Color"; }
std::string FieldCodec<Color>::Set(Color& field, const json& value, LoadContext&) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expects a colour \"#rrggbb\" or \"#rrggbbaa\"";
    // Alpha starts at 1, so "#rrggbb" is opaque.
    float channels[4] = {1, 1, 1, 1};
    // i sits just before each digit pair and i / 2 is the channel. "#ff8000" runs i = 0, 2, 4 and
    // gives 1, 128/255 (about 0.502) and 0, then stops at i = 6 with alpha untouched.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return "expects a colour \"#rrggbb\" or \"#rrggbbaa\"";
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    field = Color{channels[0], channels[1], channels[2], channels[3]};
    return {};
  }
  float f[4] = {1, 1, 1, 1};
  if (auto e = ReadFloats(value, f, 3, 4, "[r, g, b, a]"); !e.empty()) return e;
  // Array components can be any finite number, hence the clamp; a hex pair cannot leave 0 to 1.
  field = Color{f[0], f[1], f[2], f[3]}.Clamped();
  return {};
}

std::string FieldCodec<ObjectRef>::Set(ObjectRef& field, const json& value, LoadContext& ctx) {
  if (value.is_null()) {
    field = {};
    return {};
  }
  return ctx.ResolveObject(value, field);
}

void FieldCodec<ObjectRef>::Remap(ObjectRef& field, const RefRemap& remap) {
  // A null reference stays null and is never passed to the remap function.
  if (!field.Id().IsNull()) field = ObjectRef(remap.object(field.Id()));
}

std::string SetComponentRef(ComponentRefBase& field, const json& value, LoadContext& ctx,
                            bool (*accepts)(const Component*)) {
  if (value.is_null()) {
    field = {};
    return {};
  }
  // The accepts predicate carries the field's component type, so this one function serves them
  // all.
  return ctx.ResolveComponent(value, accepts, field);
}

void RemapComponentRef(ComponentRefBase& field, const RefRemap& remap) {
  if (!field.Id().IsNull()) field = ComponentRefBase(remap.component(field.Id()));
}

// Checks only the container; count is left alone on error, and elements are not examined.
std::string SetArray(const json& value, size_t& count) {
  if (!value.is_array()) return Expected("an array", value);
  count = value.size();
  return {};
}

// index must be below the count from SetArray, as this access is unchecked. The reference points
// into value and lasts no longer than it.
const json& ArrayElement(const json& value, size_t index) { return value[index]; }

namespace {
// The JSON form picks the argument type: 5 is an int, 5.0 a float, [1, 2] a Vector2 and [1, 2, 3]
// a Vector3. Null means no argument.
std::string ReadLiteral(const json& v, Arg& out) {
  if (v.is_null()) out = std::monostate{};
  else if (v.is_boolean()) out = v.get<bool>();
  else if (v.is_number_integer()) {
    const auto i = v.get<long long>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return "argument out of range";
    out = static_cast<int>(i);
  } else if (v.is_number_float()) {
    float f = 0;
    if (!ReadFloat(v, f)) return "argument is not a finite number";
    out = f;
  } else if (v.is_string()) {
    out = v.get<std::string>();
  } else if (v.is_array() && (v.size() == 2 || v.size() == 3)) {
    float f[3] = {0, 0, 0};
    if (auto e = ReadFloats(v, f, 2, 3, "a vector"); !e.empty()) return e;
    if (v.size() == 2) out = Vector2{f[0], f[1]};
    else out = Vector3{f[0], f[1], f[2]};
  } else {
    return Expected("a literal argument", v);
  }
  return {};
}
}  // namespace

std::string FieldCodec<MethodBinding>::Set(MethodBinding& field, const json& value, LoadContext& ctx) {
  if (value.is_null()) {
    field = {};
    return {};
  }
  if (!value.is_object()) return Expected("{\"target\", \"method\", \"arg\"}", value);
  // Filled locally so that an error part way leaves the field as it was.
  MethodBinding binding;
  // Refusing unknown keys makes a typo such as "args" an error instead of a silently missing
  // argument.
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
      return "unknown key \"" + it.key() + "\" in a method binding";
    }
  }
  if (!value.contains("method") || !value["method"].is_string()) return "a method binding needs a \"method\" name";
  binding.method = value["method"].get<std::string>();
  if (value.contains("target")) {
    if (auto e = ctx.ResolveObject(value["target"], binding.target); !e.empty()) return e;
  }
  if (value.contains("arg")) {
    if (auto e = ReadLiteral(value["arg"], binding.argument); !e.empty()) return e;
  }
  // Without an "arg" key the argument keeps its default alternative, index 0, so the flag is
  // false. This has to precede the move below, which gives binding's contents away.
  ctx.DeferMethodCheck(binding.target, binding.method, binding.argument.index() != 0);
  field = std::move(binding);
  return {};
}

void FieldCodec<MethodBinding>::Remap(MethodBinding& field, const RefRemap& remap) {
  // The method name and literal argument hold no ids, so only the target needs remapping.
  FieldCodec<ObjectRef>::Remap(field.target, remap);
}

// Offers the call to each component of the target and returns true if at least one took it.
bool MethodBinding::Invoke() const {
  SceneObject* o = target.Get();
  if (o == nullptr || method.empty()) return false;
  bool any = false;
  // Ids are copied first because a called method may add or remove components, which would upset a
  // loop over the live list.
  for (const auto& c : std::vector<SlotId>([&] {
         std::vector<SlotId> ids;
         for (const auto& comp : o->Components()) ids.push_back(comp->Id());
         return ids;
       }())) {
    // The id is resolved again just before its call, so a component removed by an earlier one is
    // skipped. CallMethod stands left of || so that an earlier success does not short-circuit the
    // remaining calls.
    if (Component* comp = ResolveComponent(c)) any = CallMethod(*comp, Name(method), argument) || any;
  }
  return any;
}

}  // namespace eng
