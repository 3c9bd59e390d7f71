#pragma once
// A scene object: name, tag, layer, active flag, parent and ordered children, a transform
// and its components.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/arg.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/name.h"
#include "platform/core/transform.h"

namespace eng {

class Engine;

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int GetLayer() const { return layer_; }
  void SetLayer(int layer);  // 0 to 31

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Runs enabled/disabled on the components whose hierarchy state changes, inside this call.
  void SetActive(bool active);
  bool IsTemplate() const { return isTemplate_; }
  bool IsDestroyed() const { return destroyed_; }
  // Kept when the scene changes (with its children).
  void SetKeepOnSceneChange(bool keep) { keepOnSceneChange_ = keep; }
  bool KeepsOnSceneChange() const { return keepOnSceneChange_; }

  SceneObject* Parent() const { return parent_; }
  // Re-parents; with keepWorldPosition the world position, rotation and scale stay.
  void SetParent(SceneObject* parent, bool keepWorldPosition = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const;
  const std::vector<SceneObject*>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const SceneObject* ancestor) const;
  // A descendant by name, or a path of names separated by '/'; inactive ones included.
  SceneObject* FindChild(std::string_view path) const;
  SceneObject* Root();

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(T::StaticClass()));
  }
  Component* AddComponent(const ClassInfo& cls);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object and its descendants, depth-first with children in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  // Messages by method name (see ENGINE rules: synchronous, nestable, not to inactive objects).
  void SendMessage(Name method, const Arg& arg = {}, SendOptions options = SendOptions::DontRequireReceiver);
  void BroadcastMessage(Name method, const Arg& arg = {}, SendOptions options = SendOptions::DontRequireReceiver);
  void SendMessageUpwards(Name method, const Arg& arg = {}, SendOptions options = SendOptions::DontRequireReceiver);

  SlotId Id() const { return id_; }
  Engine& GetEngine() const { return *engine_; }

 private:
  friend class Engine;
  friend class SceneLoader;
  SceneObject(Engine* engine, std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (SceneObject* child : children_) child->CollectInChildren(out, includeInactive);
  }

  Engine* engine_;
  SlotId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroyed_ = false;
  bool keepOnSceneChange_ = false;
  bool sceneTemplate_ = false;  // a template kept in a scene file: dropped with the scene
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- definitions that need SceneObject -------------------------------------------------

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}

// Shows or hides an object a scene may leave unset (a null or destroyed reference): without
// one, nothing.
inline void SetActive(const ObjectRef& ref, bool active) {
  if (SceneObject* object = ref.Get()) object->SetActive(active);
}

}  // namespace eng
