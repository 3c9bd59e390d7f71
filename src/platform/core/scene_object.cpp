/*
 * Implements the object tree: parent and child links, lookup by name, the active flag, and
 * component creation. A link lives on both sides, in parent_ and in the parent's children_, and a
 * parentless object that is not a template goes into the engine's root list instead, so SetParent
 * updates all of these together. Activation changes, component registration and messages are
 * passed on to the engine. Templates change their flags and links without the engine hearing of
 * it.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

SceneObject::SceneObject(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  // An out-of-range layer is logged and clamped, not refused: 40 becomes 31 and -1 becomes 0.
  if (layer < 0 || layer > 31) {
    Log::Warning("layer " + std::to_string(layer) + " of \"" + name_ + "\" is outside 0 to 31");
    layer = std::clamp(layer, 0, 31);
  }
  layer_ = layer;
}

void SceneObject::SetActive(bool active) {
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  if (!isTemplate_) engine_->ActivationChanged(*this, active);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
  if (destroyed_ || parent == parent_ || parent == this) return;
  // IsChildOf also counts the object itself, but that case has already returned quietly above, so
  // the error is logged just for a real descendant, which would close a loop in the tree.
  if (parent && parent->IsChildOf(this)) {
    Log::Error("cannot put \"" + name_ + "\" under its own descendant \"" + parent->name_ + "\"");
    return;
  }
  if (parent && parent->destroyed_) return;
  // World values are derived from the current parents, so they must be read before the links
  // change.
  Vector3 worldPosition, worldScale;
  Quaternion worldRotation;
  if (keepWorldPosition) {
    worldPosition = transform_.Position();
    worldRotation = transform_.Rotation();
    worldScale = transform_.LossyScale();
  }
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else if (!isTemplate_) {
    engine_->RemoveRoot(this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else if (!isTemplate_) {
    engine_->AddRoot(this);
  }
  // The setters convert through parent_, so they must run after the new link is in place. Scale is
  // divided per axis: a world scale of 6 under a parent scale of 2 becomes a local 3. Under a
  // parent scale of 0 the world value is stored as it is.
  if (keepWorldPosition) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
    const Vector3 parentScale = parent ? parent->transform_.LossyScale() : Vector3::One();
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.SetLocalScale({div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                              div(worldScale.z, parentScale.z)});
  }
  // Needed even when no setter ran: the local values are then unchanged, but the world values
  // moved with the parent.
  transform_.Touch();
  // The own flag is the same as before, but the new parents may give a different state in the
  // hierarchy.
  if (!isTemplate_) engine_->ActivationChanged(*this, activeSelf_);
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int SceneObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_->Roots();
  auto it = std::find(list.begin(), list.end(), this);
  // An object missing from the list also gives 0, so 0 alone does not prove that it comes first.
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // The index counts the list without this object: in A, B, C, moving A to 1 gives B, A, C. Too
  // large an index puts it last, a negative one first.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

// The first name of a path must be a direct child, while the last name may lie at any depth below
// the one before it. If one child of the right name leads nowhere, the next child with that name
// is tried. For a single name, direct children win over deeper ones.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (SceneObject* child : children_) {
    if (child->name_ != head) continue;
    if (slash == std::string_view::npos) return child;
    if (SceneObject* found = child->FindChild(path.substr(slash + 1))) return found;
  }
  if (slash == std::string_view::npos) {
    for (SceneObject* child : children_) {
      if (SceneObject* found = child->FindChild(path)) return found;
    }
  }
  return nullptr;
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

Component* SceneObject::AddComponent(const ClassInfo& cls) {
  if (destroyed_) return nullptr;
  Component* c = cls.create();
  c->object_ = this;
  c->class_ = &cls;
  c->id_ = engine_->RegisterComponent(c);
  components_.emplace_back(c);
  // The owner, class, id and list entry are set by now, so OnCreate can use them. On an inactive
  // object OnCreate is not run here and created_ is left unset.
  if (activeInHierarchy_) {
    c->created_ = true;
    c->OnCreate();
    engine_->ComponentEnabledChanged(*c);
  }
  return c;
}

void SceneObject::SendMessage(Name method, const Arg& arg, SendOptions options) {
  engine_->SendMessage(*this, method, arg, options);
}
void SceneObject::BroadcastMessage(Name method, const Arg& arg, SendOptions options) {
  engine_->BroadcastMessage(*this, method, arg, options);
}
void SceneObject::SendMessageUpwards(Name method, const Arg& arg, SendOptions options) {
  engine_->SendMessageUpwards(*this, method, arg, options);
}

}  // namespace eng
