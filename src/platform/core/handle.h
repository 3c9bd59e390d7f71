#pragma once
// Generation-checked handles: every stored reference to a scene object or a component.
// A handle to something destroyed reads as missing at once; using it is a no-op.

#include <cstdint>
#include <functional>

namespace eng {

class SceneObject;
class Component;

struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  bool IsNull() const { return generation == 0; }
  friend bool operator==(const SlotId&, const SlotId&) = default;
};

// Resolve against the live world; null when the slot was freed or reused.
SceneObject* ResolveObject(SlotId id);
Component* ResolveComponent(SlotId id);

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(const SceneObject* object);  // NOLINT: handles convert from live objects
  explicit ObjectRef(SlotId id) : id_(id) {}

  SceneObject* Get() const { return ResolveObject(id_); }
  SceneObject* operator->() const { return Get(); }
  SceneObject& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsMissing() const { return Get() == nullptr; }

  SlotId Id() const { return id_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

 private:
  SlotId id_;
};

class ComponentRefBase {
 public:
  ComponentRefBase() = default;
  explicit ComponentRefBase(SlotId id) : id_(id) {}
  Component* GetBase() const { return ResolveComponent(id_); }
  SlotId Id() const { return id_; }
  friend bool operator==(const ComponentRefBase& a, const ComponentRefBase& b) { return a.id_ == b.id_; }

 protected:
  SlotId id_;
};

// A handle to a component of type T (or derived from T).
template <class T>
class Ref : public ComponentRefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* component);  // defined in component.h
  explicit Ref(SlotId id) : ComponentRefBase(id) {}

  T* Get() const;  // defined in component.h
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsMissing() const { return Get() == nullptr; }
};

}  // namespace eng

template <>
struct std::hash<eng::SlotId> {
  size_t operator()(const eng::SlotId& id) const noexcept {
    return std::hash<uint64_t>()((uint64_t(id.generation) << 32) | id.index);
  }
};
