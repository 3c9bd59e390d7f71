/*
 * Reads and sets component fields of a scene object by class name and field name. The readers go
 * through Get, or through Find and the list getter, and hand back nothing when the component, the
 * field, its getter or the expected type is missing, so a caller must test the result. Set goes
 * the other way with a JSON value and is the only one here that logs a failure.
 */
#include "editor/object_fields.h"

#include <nlohmann/json.hpp>

#include "platform/core/class_info.h"
#include "platform/core/field_types.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace fk::object_fields {

namespace {

// Walks up the base classes, so a component also matches the name of a class it derives from.
bool IsA(const eng::ClassInfo* cls, std::string_view name) {
  for (; cls; cls = cls->base) {
    if (cls->name == name) return true;
  }
  return false;
}

const eng::FieldInfo* FieldOf(const eng::Component& c, std::string_view field) {
  return c.GetClass().FindField(field);
}

std::optional<eng::Arg> Get(eng::SceneObject& object, std::string_view className, std::string_view field) {
  eng::Component* c = Find(object, className);
  if (!c) return std::nullopt;
  const eng::FieldInfo* info = FieldOf(*c, field);
  if (!info || !info->get) return std::nullopt;
  return info->get(*c);
}

template <class T>
std::optional<T> As(const std::optional<eng::Arg>& arg) {
  if (!arg) return std::nullopt;
  // There is no conversion: an int field asked for through Float gives nothing, and get_if does so
  // without throwing.
  if (const T* v = std::get_if<T>(&*arg)) return *v;
  return std::nullopt;
}

// Field values from the editor are plain values: no references to resolve.
class PlainValues : public eng::LoadContext {
 public:
  // The returned text is the error message; Set takes a non-empty string from the setter as a
  // failure.
  std::string ResolveObject(const nlohmann::json&, eng::ObjectRef&) override { return "no references here"; }
  std::string ResolveComponent(const nlohmann::json&, bool (*)(const eng::Component*),
                               eng::ComponentRefBase&) override {
    return "no references here";
  }
  void DeferMethodCheck(eng::ObjectRef, std::string, bool) override {}
};

}  // namespace

// Depth first: the object's own components come before those of its children, and one child's
// whole subtree before the next child. Only the first match counts: if it lacks the field, Get
// does not look further.
eng::Component* Find(eng::SceneObject& object, std::string_view className) {
  for (const auto& c : object.Components()) {
    if (IsA(&c->GetClass(), className)) return c.get();
  }
  for (int i = 0; i < object.ChildCount(); ++i) {
    if (eng::SceneObject* child = object.Child(i)) {
      if (eng::Component* c = Find(*child, className)) return c;
    }
  }
  return nullptr;
}

std::optional<int> Int(eng::SceneObject& object, std::string_view className, std::string_view field) {
  return As<int>(Get(object, className, field));
}

std::optional<float> Float(eng::SceneObject& object, std::string_view className, std::string_view field) {
  return As<float>(Get(object, className, field));
}

std::optional<bool> Bool(eng::SceneObject& object, std::string_view className, std::string_view field) {
  return As<bool>(Get(object, className, field));
}

eng::SceneObject* ObjectField(eng::SceneObject& object, std::string_view className, std::string_view field) {
  const std::optional<eng::ObjectRef> ref = As<eng::ObjectRef>(Get(object, className, field));
  // An empty reference and a missing field both come back as null.
  return ref ? ref->Get() : nullptr;
}

std::optional<float> ObjectLocalX(eng::SceneObject& object, std::string_view className, std::string_view field) {
  eng::SceneObject* target = ObjectField(object, className, field);
  if (!target) return std::nullopt;
  return target->GetTransform().LocalPosition().x;
}

std::optional<std::vector<eng::Vector3>> Vector3List(eng::SceneObject& object, std::string_view className,
                                                     std::string_view field) {
  eng::Component* c = Find(object, className);
  if (!c) return std::nullopt;
  const eng::FieldInfo* info = FieldOf(*c, field);
  if (!info || !info->getList) return std::nullopt;
  std::vector<eng::Vector3> out;
  for (const eng::Arg& a : info->getList(*c)) {
    const eng::Vector3* v = std::get_if<eng::Vector3>(&a);
    // One element of another type rejects the whole list; a list with no elements gives an empty
    // vector, which is not the same as nothing.
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

bool Set(eng::SceneObject& object, std::string_view className, std::string_view field, const nlohmann::json& value) {
  eng::Component* c = Find(object, className);
  const eng::FieldInfo* info = c ? FieldOf(*c, field) : nullptr;
  // A missing component and a missing field both end here, with the same message.
  if (!info) {
    eng::Log::Error("Level editor: " + object.GetName() + " has no " + std::string(className) + "." +
                    std::string(field));
    return false;
  }
  PlainValues context;
  const std::string error = info->set(*c, value, context);
  if (!error.empty()) {
    eng::Log::Error("Level editor: " + object.GetName() + ": " + std::string(className) + "." + std::string(field) +
                    ": " + error);
    return false;
  }
  return true;
}

}  // namespace fk::object_fields
