#pragma once
// The per-class table: what scene data may set on a component and what may be called by
// name (messages, delayed calls, UI bindings, animation events). Declared once per class in
// its Describe function; nothing else is reachable by name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/arg.h"
#include "platform/core/name.h"

namespace eng {

class Component;
class SceneObject;
class Routine;
class LoadContext;

// Maps an object or component that lies inside a copied tree to its copy; others pass through.
struct RefRemap {
  std::function<SlotId(SlotId)> object;
  std::function<SlotId(SlotId)> component;
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  // Sets the field from scene data; returns an error text (empty on success).
  std::function<std::string(Component&, const nlohmann::json&, LoadContext&)> set;
  // Present for fields that hold handles: rewrites them through a remap.
  std::function<void(Component&, const RefRemap&)> remap;
  // Present for fields of a message-argument type, and for lists of them: reads the value, for
  // tools that handle components they do not link against (the level editor's level text).
  std::function<Arg(const Component&)> get;
  std::function<std::vector<Arg>(const Component&)> getList;
  // Present for fields that hold handles: whether every handle is set (a list: not empty and
  // no element unset). Scene checks read it for the fields marked required.
  std::function<bool(const Component&)> isSet;
  // The component cannot do its job without this field set in the scene.
  bool required = false;
};

enum class CallResult { Called, WrongArgument };

struct MethodInfo {
  std::string name;
  std::string parameterType;  // "" for none
  // A plain function and the member pointer it calls: no allocation, one indirect call.
  CallResult (*thunk)(const unsigned char* method, Component&, const Arg&) = nullptr;
  alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
  CallResult Call(Component& c, const Arg& arg) const { return thunk(method, c, arg); }
};

enum HookFlags : unsigned {
  kHookFrame = 1u << 0,
  kHookPhysicsStep = 1u << 1,
  kHookLateFrame = 1u << 2,
};

class ClassInfo {
 public:
  std::string name;
  const ClassInfo* base = nullptr;
  unsigned hooks = 0;
  std::function<Component*()> create;

  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(Name method) const {
    return method.Id() < methodsById_.size() ? methodsById_[method.Id()] : nullptr;
  }
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  const std::vector<std::unique_ptr<MethodInfo>>& Methods() const { return methods_; }

  void AddField(FieldInfo field);
  // Marks the field added last as required; false when there is none.
  bool MarkLastFieldRequired();
  void AddMethod(MethodInfo method);
  void Inherit(const ClassInfo& from);

 private:
  std::vector<FieldInfo> fields_;
  size_t lastField_ = static_cast<size_t>(-1);
  std::vector<std::unique_ptr<MethodInfo>> methods_;
  std::vector<const MethodInfo*> methodsById_;  // indexed by Name id
};

// Every registered component class, by name.
class ClassRegistry {
 public:
  static ClassRegistry& Get();
  const ClassInfo* Find(std::string_view name) const;
  void Add(ClassInfo* info);
  std::vector<std::string> Names() const;

 private:
  std::unordered_map<std::string, ClassInfo*> byName_;
};

}  // namespace eng
