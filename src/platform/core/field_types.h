#pragma once
// How each field type is read from scene data, converted from a message argument and
// remapped in a template copy.

#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/arg.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace eng {

class Component;
class SceneObject;
struct RefRemap;

// A method of some component on a target object, with an optional literal argument: what
// buttons, animation events and scene triggers call. Validated when the scene loads.
struct MethodBinding {
  ObjectRef target;
  std::string method;
  Arg argument;
  bool IsSet() const { return !method.empty(); }
  // Sends the method to the target's components; returns whether any had it.
  bool Invoke() const;
};

// Resolves references while a file loads; implemented by the scene loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // {"ref": "id"} (an object of the file) or {"template": "path"} (a template's root).
  virtual std::string ResolveObject(const nlohmann::json& value, ObjectRef& out) = 0;
  // {"ref": "id"}: a component id of the file, or an object of the file and then the first
  // of its components that `accepts`.
  virtual std::string ResolveComponent(const nlohmann::json& value, bool (*accepts)(const Component*),
                                       ComponentRefBase& out) = 0;
  // Checks that `method` may be called on a component of `target` (after all objects exist).
  virtual void DeferMethodCheck(ObjectRef target, std::string method, bool hasArgument) = 0;
};

template <class F, class Enable = void>
struct FieldCodec;

#define FK_DECLARE_CODEC(Type)                                                               \
  template <>                                                                                \
  struct FieldCodec<Type> {                                                                  \
    static constexpr bool kHoldsRefs = false;                                                \
    static const char* TypeName();                                                           \
    static std::string Set(Type& field, const nlohmann::json& value, LoadContext& ctx);      \
  };
FK_DECLARE_CODEC(int)
FK_DECLARE_CODEC(long long)
FK_DECLARE_CODEC(float)
FK_DECLARE_CODEC(double)
FK_DECLARE_CODEC(bool)
FK_DECLARE_CODEC(std::string)
FK_DECLARE_CODEC(Vector2)
FK_DECLARE_CODEC(Vector3)
FK_DECLARE_CODEC(Color)
#undef FK_DECLARE_CODEC

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool kHoldsRefs = false;
  static const char* TypeName() { return "enum"; }
  static std::string Set(E& field, const nlohmann::json& value, LoadContext& ctx) {
    int raw = 0;
    std::string error = FieldCodec<int>::Set(raw, value, ctx);
    if (error.empty()) field = static_cast<E>(raw);
    return error;
  }
};

template <>
struct FieldCodec<ObjectRef> {
  static constexpr bool kHoldsRefs = true;
  static const char* TypeName() { return "object"; }
  static std::string Set(ObjectRef& field, const nlohmann::json& value, LoadContext& ctx);
  static void Remap(ObjectRef& field, const RefRemap& remap);
};

template <>
struct FieldCodec<MethodBinding> {
  static constexpr bool kHoldsRefs = true;
  static const char* TypeName() { return "method binding"; }
  static std::string Set(MethodBinding& field, const nlohmann::json& value, LoadContext& ctx);
  static void Remap(MethodBinding& field, const RefRemap& remap);
};

template <class T>
class Ref;

std::string SetComponentRef(ComponentRefBase& field, const nlohmann::json& value, LoadContext& ctx,
                            bool (*accepts)(const Component*));
void RemapComponentRef(ComponentRefBase& field, const RefRemap& remap);

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kHoldsRefs = true;
  static const char* TypeName() { return "component"; }
  static bool Accepts(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
  static std::string Set(Ref<T>& field, const nlohmann::json& value, LoadContext& ctx) {
    return SetComponentRef(field, value, ctx, &Accepts);
  }
  static void Remap(Ref<T>& field, const RefRemap& remap) { RemapComponentRef(field, remap); }
};

// Arrays: a JSON array of the element's form.
std::string SetArray(const nlohmann::json& value, size_t& count);  // checks it is an array
const nlohmann::json& ArrayElement(const nlohmann::json& value, size_t index);

template <class E>
struct FieldCodec<std::vector<E>> {
  static constexpr bool kHoldsRefs = FieldCodec<E>::kHoldsRefs;
  static const char* TypeName() { return "array"; }
  static std::string Set(std::vector<E>& field, const nlohmann::json& value, LoadContext& ctx) {
    size_t count = 0;
    if (std::string error = SetArray(value, count); !error.empty()) return error;
    std::vector<E> result(count);
    for (size_t i = 0; i < count; ++i) {
      std::string error;
      if constexpr (std::is_same_v<E, bool>) {
        bool b = false;
        error = FieldCodec<bool>::Set(b, ArrayElement(value, i), ctx);
        result[i] = b;
      } else {
        error = FieldCodec<E>::Set(result[i], ArrayElement(value, i), ctx);
      }
      if (!error.empty()) return "element " + std::to_string(i) + ": " + error;
    }
    field = std::move(result);
    return {};
  }
  static void Remap(std::vector<E>& field, const RefRemap& remap) {
    if constexpr (FieldCodec<E>::kHoldsRefs) {
      for (auto& e : field) FieldCodec<E>::Remap(e, remap);
    }
  }
};

// ---- message arguments -------------------------------------------------------------

template <class P, class Enable = void>
struct ArgTraits;

#define FK_ARG_TRAITS(Type, Name)                                                             \
  template <>                                                                                 \
  struct ArgTraits<Type> {                                                                    \
    static const char* TypeName() { return Name; }                                            \
    static Type From(const Arg& arg, bool& ok) {                                              \
      if (const Type* v = std::get_if<Type>(&arg)) return *v;                                 \
      ok = false;                                                                             \
      return Type{};                                                                          \
    }                                                                                         \
  };
FK_ARG_TRAITS(int, "int")
FK_ARG_TRAITS(bool, "bool")
FK_ARG_TRAITS(std::string, "string")
FK_ARG_TRAITS(Vector3, "Vector3")
FK_ARG_TRAITS(ObjectRef, "object")
#undef FK_ARG_TRAITS

// A float parameter also takes an int argument (no precision is lost for the game's values).
template <>
struct ArgTraits<float> {
  static const char* TypeName() { return "float"; }
  static float From(const Arg& arg, bool& ok) {
    if (const float* v = std::get_if<float>(&arg)) return *v;
    if (const int* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    ok = false;
    return 0;
  }
};

// A 2-vector parameter also takes a 3-vector (z dropped), as the game's 2D code expects.
template <>
struct ArgTraits<Vector2> {
  static const char* TypeName() { return "Vector2"; }
  static Vector2 From(const Arg& arg, bool& ok) {
    if (const Vector2* v = std::get_if<Vector2>(&arg)) return *v;
    if (const Vector3* v3 = std::get_if<Vector3>(&arg)) return v3->XY();
    ok = false;
    return {};
  }
};

template <class T>
struct ArgTraits<Ref<T>> {
  static const char* TypeName() { return "component"; }
  static Ref<T> From(const Arg& arg, bool& ok);  // defined in component.h
};

}  // namespace eng
