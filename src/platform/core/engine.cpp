/*
 * Runs the scene: keeps the objects, drives their lifecycle and advances modules, physics steps,
 * frame calls, routines and delayed calls in a fixed order each frame. Objects and components
 * carry slot ids that go stale on destruction, so code that calls into the game keeps ids or
 * rechecks flags afterwards. Destruction runs callbacks and drops ids at once, while memory waits
 * in the graveyards until FreeDestroyed has pruned the raw pointer lists. An enabled component
 * must start before it enters the hook lists that RunFrame walks. Loaded scenes and copies are
 * built as templates, out of play, and released when complete.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

namespace eng {
namespace {
// The engine that handles resolve against. Each engine saves the previous value when built and
// puts it back when destroyed, so nested engines must go in the reverse order of their creation.
Engine* currentEngine = nullptr;

// The clocks count whole microseconds, so 0.0166667 s becomes 16667. Negative, infinite and NaN
// input gives 0.
int64_t ToMicros(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return static_cast<int64_t>(std::llround(seconds * 1e6));
}
}  // namespace

// ---- handles -------------------------------------------------------------------------

SceneObject* ResolveObject(SlotId id) {
  if (id.IsNull() || currentEngine == nullptr) return nullptr;
  return currentEngine->ObjectAt(id);
}

Component* ResolveComponent(SlotId id) {
  if (id.IsNull() || currentEngine == nullptr) return nullptr;
  return currentEngine->ComponentAt(id);
}

ObjectRef::ObjectRef(const SceneObject* object) : id_(object ? object->Id() : SlotId{}) {}

// The index freed last is reused first. It comes with the generation that Remove left in the slot,
// so the new id differs from the one its last holder had.
SlotId Engine::SlotTable::Add(void* ptr) {
  uint32_t index;
  if (!freeList.empty()) {
    index = freeList.back();
    freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].ptr = ptr;
  return {index, slots[index].generation};
}

// A second removal with the same id does nothing, because the first one changed the generation.
// When the counter overflows it skips 0.
void Engine::SlotTable::Remove(SlotId id) {
  if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  Slot& s = slots[id.index];
  s.ptr = nullptr;
  if (++s.generation == 0) s.generation = 1;
  freeList.push_back(id.index);
}

// ---- engine ----------------------------------------------------------------------------

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  previous_ = currentEngine;
  currentEngine = this;
}

Engine::~Engine() {
  // Tear down without running game callbacks: the engine is going away.
  for (auto& [order, module] : modules_) (void)module;
  modules_.clear();
  for (auto& r : routines_) {
    // Coroutine frames go before the components, because a routine's locals and the method it runs
    // in may refer to them.
    if (r.live && r.handle) r.handle.destroy();
    r.live = false;
  }
  routines_.clear();
  roots_.clear();
  graveyardComponents_.clear();
  graveyardObjects_.clear();
  owned_.clear();
  currentEngine = previous_;
}

Engine& Engine::Current() {
  if (currentEngine == nullptr) {
    Log::Error("no engine is running");
    std::abort();
  }
  return *currentEngine;
}

Engine* Engine::CurrentOrNull() { return currentEngine; }

SlotId Engine::RegisterObject(SceneObject* object) {
  SlotId id = objects_.Add(object);
  // owned_ runs parallel to the slot table and holds the owning pointers; parents, children and
  // roots_ only refer to objects. The entry of a reused index is empty, since DestroyNow has moved
  // the old object out.
  if (owned_.size() <= id.index) owned_.resize(id.index + 1);
  owned_[id.index].reset(object);
  return id;
}

SlotId Engine::RegisterComponent(Component* component) { return components_.Add(component); }

SceneObject* Engine::ObjectAt(SlotId id) const { return static_cast<SceneObject*>(objects_.Get(id)); }
Component* Engine::ComponentAt(SlotId id) const { return static_cast<Component*>(components_.Get(id)); }

// Adding a root twice leaves one entry. New roots go last, which sets the order in which
// ForEachActive visits them.
void Engine::AddRoot(SceneObject* object) {
  if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Engine::RemoveRoot(SceneObject* object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
  auto* object = new SceneObject(this, std::move(name));
  object->id_ = RegisterObject(object);
  if (parent) {
    object->isTemplate_ = parent->isTemplate_;
    object->parent_ = parent;
    parent->children_.push_back(object);
    // Set directly and without callbacks, as no component is attached here. Below a template the
    // child is a template too and stays inactive.
    object->activeInHierarchy_ = !object->isTemplate_ && parent->activeInHierarchy_;
  } else {
    AddRoot(object);
    object->activeInHierarchy_ = true;
  }
  return object;
}

// A template without a parent is not listed as a root, so searches and the root walk of
// UnloadScene do not meet it.
SceneObject* Engine::CreateTemplateObject(std::string name, SceneObject* parent) {
  auto* object = new SceneObject(this, std::move(name));
  object->id_ = RegisterObject(object);
  object->isTemplate_ = true;
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
  }
  return object;
}

// ---- activation and lifecycle ------------------------------------------------------------

void Engine::CollectHierarchyChange(SceneObject& object, bool parentActive, std::vector<SceneObject*>& changed) {
  const bool now = parentActive && object.activeSelf_ && !object.isTemplate_ && !object.destroyed_;
  // An unchanged object ends the walk, because its children depend only on its state and their own
  // flags. When a parent comes on above a child whose own flag is off, that child and everything
  // below it stay out of the list.
  if (now == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = now;
  changed.push_back(&object);
  for (SceneObject* child : object.children_) CollectHierarchyChange(*child, now, changed);
}

void Engine::ActivationChanged(SceneObject& object, bool) {
  const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : !object.isTemplate_;
  std::vector<SceneObject*> changed;
  CollectHierarchyChange(object, parentActive, changed);
  if (changed.empty()) return;
  // One walk changes objects in one direction only, since nothing below an inactive parent is
  // active. The first entry therefore speaks for all.
  if (changed.front()->activeInHierarchy_) {
    RunCreateAndEnable(changed);
  } else {
    RunDisable(changed);
  }
}

void Engine::RunCreateAndEnable(const std::vector<SceneObject*>& objects) {
  // Every component of the newly active objects is created before any is enabled, so that
  // enabling code can rely on its siblings and children having been set up.
  std::vector<SlotId> ids;
  // Ids are kept instead of pointers: a callback may destroy components or change these lists, and
  // an id that no longer resolves is skipped below.
  for (SceneObject* o : objects) {
    for (auto& c : o->components_) ids.push_back(c->id_);
  }
  for (SlotId id : ids) {
    Component* c = ComponentAt(id);
    // A disabled component is created as well; only enabling depends on enabled_.
    if (c && !c->created_ && c->object_->activeInHierarchy_) {
      c->created_ = true;
      c->OnCreate();
    }
  }
  for (SlotId id : ids) {
    Component* c = ComponentAt(id);
    // Tested again because a callback may have destroyed, disabled or deactivated the component.
    // live_ is set before OnEnable, so switching off inside it runs OnDisable at once, and nothing
    // is then queued for a start.
    if (c && c->created_ && c->enabled_ && !c->live_ && c->object_->activeInHierarchy_) {
      c->live_ = true;
      c->OnEnable();
      if (c->live_) QueueStart(*c);
    }
  }
}

void Engine::RunDisable(const std::vector<SceneObject*>& objects) {
  std::vector<SlotId> ids;
  for (SceneObject* o : objects) {
    for (auto& c : o->components_) ids.push_back(c->id_);
  }
  for (SlotId id : ids) {
    Component* c = ComponentAt(id);
    if (!c) continue;
    // The object's active flag must already be cleared by the caller. Components that were not
    // enabled, or are disabled already, are passed over, so each OnDisable pairs with one
    // OnEnable.
    if (c->live_ && !c->object_->activeInHierarchy_) {
      c->live_ = false;
      listsDirty_ = true;
      c->OnDisable();
    }
  }
  // Every routine of the deactivated objects stops before any routine waiting on one of them
  // wakes, so no waiter runs game code on a half-stopped object.
  StopRoutinesWhere([this](SlotId owner) {
    const Component* c = ComponentAt(owner);
    return c == nullptr || !c->object_->activeInHierarchy_;
  });
}

void Engine::ComponentEnabledChanged(Component& c) {
  // On an inactive object only the flag changes; RunCreateAndEnable reads it at the next
  // activation.
  if (!c.object_->activeInHierarchy_) return;
  if (c.enabled_ && !c.live_) {
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
      // OnCreate may have switched the component or its object off, and OnEnable must not run
      // then.
      if (!c.enabled_ || !c.object_->activeInHierarchy_) return;
    }
    c.live_ = true;
    c.OnEnable();
    if (c.live_) QueueStart(c);
  } else if (!c.enabled_ && c.live_) {
    c.live_ = false;
    listsDirty_ = true;
    c.OnDisable();
  }
}

// A component that has started before goes straight back to the hook lists, while a new one passes
// through RunPendingStarts. startQueued_ keeps it from queueing twice when it is switched off and
// on before its start.
void Engine::QueueStart(Component& c) {
  if (!c.started_) {
    if (!c.startQueued_) {
      c.startQueued_ = true;
      pendingStarts_.push_back(&c);
    }
  } else {
    listAdditions_.push_back(&c);
  }
}

void Engine::RunPendingStarts() {
  // OnStart may activate further components, so batches repeat until none is left. Destroyed
  // entries can still be read, because their memory is kept until FreeDestroyed, which also drops
  // them from this list.
  while (!pendingStarts_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStarts_);
    for (Component* c : batch) {
      // Cleared even when the start is skipped, so that a later enabling can queue the component
      // again.
      c->startQueued_ = false;
      if (c->destroyed_ || !c->live_ || c->started_) continue;
      c->started_ = true;
      c->OnStart();
      if (c->live_) listAdditions_.push_back(c);
    }
  }
}

// Enabling and destroying only leave notes for this function. The passes in RunFrame can therefore
// walk the lists while game code switches components on and off.
void Engine::RefreshHookLists() {
  if (listsDirty_) {
    auto prune = [](std::vector<Component*>& list, unsigned bit) {
      auto keep = std::remove_if(list.begin(), list.end(), [bit](Component* c) {
        if (c->live_ && !c->destroyed_) return false;
        c->listed_ &= ~bit;
        return true;
      });
      list.erase(keep, list.end());
    };
    prune(frameList_, kHookFrame);
    prune(physicsList_, kHookPhysicsStep);
    prune(lateList_, kHookLateFrame);
    listsDirty_ = false;
  }
  for (Component* c : listAdditions_) {
    if (!c->live_ || c->destroyed_) continue;
    const unsigned hooks = c->class_->hooks;
    auto add = [c](std::vector<Component*>& list, unsigned bit, unsigned has) {
      // A component switched off and on between two refreshes is live again at the prune, so it
      // keeps its bit and its place and is not added a second time.
      if ((has & bit) && !(c->listed_ & bit)) {
        c->listed_ |= bit;
        list.push_back(c);
      }
    };
    add(frameList_, kHookFrame, hooks);
    add(physicsList_, kHookPhysicsStep, hooks);
    add(lateList_, kHookLateFrame, hooks);
  }
  listAdditions_.clear();
}

// ---- destroy -----------------------------------------------------------------------------

void Engine::Destroy(SceneObject* object) {
  if (object == nullptr || object->destroyed_) return;
  DestroyNow(object);
}

void Engine::Destroy(SceneObject* object, float delaySeconds) {
  if (object == nullptr || object->destroyed_) return;
  if (delaySeconds <= 0) {
    Destroy(object);
    return;
  }
  // The id is stored, so an object destroyed earlier by other means resolves to null when its time
  // comes. A delay of 0.5 s requested at 2 s is due at 2500000.
  timedDestroys_.push_back({NowMicros() + ToMicros(delaySeconds), object->id_});
}

void Engine::DestroyNow(SceneObject* object) {
  // Waiters of the tree's routines wake once the whole tree is gone.
  ++wakeHold_;
  // Detach, then deactivate the whole tree so every live component is disabled.
  if (object->parent_) {
    auto& siblings = object->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent_ = nullptr;
  } else {
    RemoveRoot(object);
  }
  std::vector<SceneObject*> tree;
  std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
    tree.push_back(o);
    for (SceneObject* c : o->children_) collect(c);
  };
  collect(object);
  // The whole tree is marked before any callback runs, so a callback that destroys a part of it
  // returns at once from Destroy.
  for (SceneObject* o : tree) o->destroyed_ = true;
  std::vector<SceneObject*> changed;
  // The active flags of the whole tree are cleared first, because RunDisable only disables
  // components whose object is inactive.
  for (SceneObject* o : tree) {
    if (o->activeInHierarchy_) {
      o->activeInHierarchy_ = false;
      changed.push_back(o);
    }
  }
  RunDisable(changed);
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      // A component that was not created, such as one whose object was never active, gets no
      // OnDestroy.
      if (c->created_) c->OnDestroy();
    }
  }
  StopRoutinesWhere([this](SlotId owner) {
    const Component* c = ComponentAt(owner);
    return c == nullptr || c->destroyed_;
  });
  for (SceneObject* o : tree) {
    // Ids are removed after the callbacks, so OnDisable and OnDestroy can still resolve handles
    // into the tree.
    for (auto& c : o->components_) components_.Remove(c->id_);
    objects_.Remove(o->id_);
    // Ownership moves but the address stays valid, so raw pointers in the hook and start lists can
    // still be tested for destroyed_.
    graveyardObjects_.push_back(std::move(owned_[o->id_.index]));
  }
  listsDirty_ = true;
  // Holds nest: a destroy made from a callback of another destroy leaves the waking to the
  // outermost one.
  if (--wakeHold_ == 0) WakeWaitersOfFinished();
}

void Engine::Destroy(Component* component) {
  if (component == nullptr || component->destroyed_) return;
  if (component->live_) {
    component->live_ = false;
    listsDirty_ = true;
    component->OnDisable();
  }
  // OnDisable may itself have destroyed this component, in which case the inner call has done all
  // the rest.
  if (component->destroyed_) return;
  component->destroyed_ = true;
  if (component->created_) component->OnDestroy();
  StopRoutinesOf(*component);
  components_.Remove(component->id_);
  auto& list = component->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == component) {
      // Kept in memory until FreeDestroyed, since this call may come from one of the component's
      // own methods.
      graveyardComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
  }
  listsDirty_ = true;
}

// Must not run inside a pass over components or one of their callbacks, whose pointers it would
// invalidate. RunFrame calls it after the last module callback of the frame.
void Engine::FreeDestroyed() {
  if (graveyardObjects_.empty() && graveyardComponents_.empty()) return;
  // Lists may still point at what is freed: prune them first.
  listsDirty_ = true;
  RefreshHookLists();
  auto dropDead = [](std::vector<Component*>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](Component* c) { return c->destroyed_; }), v.end());
  };
  dropDead(pendingStarts_);
  dropDead(listAdditions_);
  graveyardComponents_.clear();
  // Children are owned by the engine too and were moved here in the same destroy.
  graveyardObjects_.clear();
}

// ---- finding -----------------------------------------------------------------------------

void Engine::ForEachActive(const std::function<bool(SceneObject*)>& fn) const {
  std::function<bool(SceneObject*)> visit = [&](SceneObject* o) {
    // True here skips the subtree of an inactive object and goes on with its neighbour, whereas
    // false from fn ends the walk at every level.
    if (!o->activeInHierarchy_) return true;
    if (!fn(o)) return false;
    for (SceneObject* c : o->children_) {
      if (!visit(c)) return false;
    }
    return true;
  };
  // A copy is walked, because fn may add or remove roots.
  for (SceneObject* root : std::vector<SceneObject*>(roots_)) {
    if (!visit(root)) return;
  }
}

// Names must match exactly. The first hit in depth-first order wins, beginning with the oldest
// root, and inactive objects are not found.
SceneObject* Engine::Find(std::string_view name) const {
  SceneObject* found = nullptr;
  ForEachActive([&](SceneObject* o) {
    if (o->name_ == name) found = o;
    return found == nullptr;
  });
  return found;
}

SceneObject* Engine::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  ForEachActive([&](SceneObject* o) {
    if (o->tag_ == tag) found = o;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachActive([&](SceneObject* o) {
    if (o->tag_ == tag) out.push_back(o);
    return true;
  });
  return out;
}

// ---- templates ---------------------------------------------------------------------------

SceneObject* Engine::LoadTemplate(std::string_view path) {
  std::string key(path);
  if (auto it = templates_.find(key); it != templates_.end()) {
    if (ObjectAt(it->second->id_) == it->second) return it->second;
    templates_.erase(it);
  }
  SceneObject* root = nullptr;
  std::string error = SceneLoader::LoadTemplateFile(*this, key, root);
  // A failed load is not kept, so the next request for the same path tries the file again.
  if (!error.empty()) {
    Log::Error(error);
    return nullptr;
  }
  templates_[key] = root;
  return root;
}

namespace {
// The generation fills the high half, so a reused index gets a new key. Index 5 with generation 2
// gives 2 * 4294967296 + 5 = 8589934597.
uint64_t SlotKey(SlotId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }
}  // namespace

void Engine::SetTemplateIds(const SceneObject* root, TemplateIds ids) {
  if (root == nullptr) return;
  // An empty set removes the entry, so GetTemplateIds answers null for this root.
  if (ids.empty()) {
    templateIds_.erase(SlotKey(root->id_));
    return;
  }
  templateIds_[SlotKey(root->id_)] = std::move(ids);
}

const Engine::TemplateIds* Engine::GetTemplateIds(const SceneObject* root) const {
  if (root == nullptr || ObjectAt(root->id_) != root) return nullptr;
  auto it = templateIds_.find(SlotKey(root->id_));
  return it == templateIds_.end() ? nullptr : &it->second;
}

SceneObject* Engine::Instantiate(const SceneObject* source, SceneObject* parent) {
  if (source == nullptr || source->destroyed_) {
    Log::Warning("instantiate: the source object is missing");
    return nullptr;
  }
  return Instantiate(source, source->transform_.LocalPosition(), parent);
}

SceneObject* Engine::Instantiate(const SceneObject* source, Vector3 position, SceneObject* parent) {
  if (source == nullptr || source->destroyed_) {
    Log::Warning("instantiate: the source object is missing");
    return nullptr;
  }
  // Below a template parent the copy becomes part of that template: it stays out of play and none
  // of its lifecycle callbacks run.
  const bool intoPlay = !(parent && parent->isTemplate_);
  SceneObject* root = CopyTree(source, parent, intoPlay);
  root->name_ = source->name_ + "(Clone)";
  root->transform_.SetLocalPosition(position);
  return root;
}

// The whole tree is marked, so that a part later detached from its root still counts in
// SceneTemplates, which takes parentless objects only.
void Engine::MarkSceneTemplate(SceneObject* root) {
  root->sceneTemplate_ = true;
  for (SceneObject* c : root->children_) MarkSceneTemplate(c);
}

// Works in three passes: copy the tree, rewrite the handles, enter play. The rewrite waits for the
// last copy because a field may name an object that is copied after the field's own component.
SceneObject* Engine::CopyTree(const SceneObject* source, SceneObject* parent, bool intoPlay) {
  std::unordered_map<SlotId, SlotId> objectMap, componentMap;
  std::vector<Component*> copies;
  std::function<SceneObject*(const SceneObject*, SceneObject*)> copy = [&](const SceneObject* from,
                                                                         SceneObject* to) {
    auto* o = new SceneObject(this, from->name_);
    o->id_ = RegisterObject(o);
    o->isTemplate_ = true;  // kept out of play until the whole copy is built
    o->tag_ = from->tag_;
    o->layer_ = from->layer_;
    o->activeSelf_ = from->activeSelf_;
    o->transform_.localPosition_ = from->transform_.localPosition_;
    o->transform_.localEuler_ = from->transform_.localEuler_;
    o->transform_.localScale_ = from->transform_.localScale_;
    if (to) {
      o->parent_ = to;
      to->children_.push_back(o);
    }
    objectMap[from->id_] = o->id_;
    for (const auto& c : from->components_) {
      Component* clone = c->CloneComponent();
      // Component's copy constructor takes over enabled_ alone, so object, class and id are filled
      // in here. The clone counts as neither created nor started and goes through its own
      // lifecycle.
      clone->object_ = o;
      clone->class_ = c->class_;
      clone->id_ = RegisterComponent(clone);
      o->components_.emplace_back(clone);
      componentMap[c->id_] = clone->id_;
      copies.push_back(clone);
    }
    for (const SceneObject* child : from->children_) copy(child, o);
    return o;
  };
  // Copied without a parent and attached further down. If the parent lies inside the source tree,
  // the walk would otherwise meet its own copy.
  SceneObject* root = copy(source, nullptr);

  RefRemap remap;
  remap.object = [&](SlotId id) {
    auto it = objectMap.find(id);
    // Handles that lead out of the source tree keep their target. If objects 3 and 7 were copied
    // as 20 and 21, a handle to 7 becomes 21 and one to 9 stays 9.
    return it == objectMap.end() ? id : it->second;
  };
  remap.component = [&](SlotId id) {
    auto it = componentMap.find(id);
    return it == componentMap.end() ? id : it->second;
  };
  for (Component* clone : copies) {
    for (const FieldInfo& f : clone->GetClass().Fields()) {
      if (f.remap) f.remap(*clone, remap);
    }
  }

  std::function<void(SceneObject*)> release = [&](SceneObject* o) {
    o->isTemplate_ = false;
    for (SceneObject* c : o->children_) release(c);
  };
  // Must come before the activation below, since CollectHierarchyChange treats an object marked as
  // a template as inactive.
  if (intoPlay) release(root);
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
  } else if (intoPlay) {
    AddRoot(root);
  }
  if (intoPlay) {
    std::vector<SceneObject*> changed;
    CollectHierarchyChange(*root, parent ? parent->activeInHierarchy_ : true, changed);
    RunCreateAndEnable(changed);
  }
  return root;
}

// ---- messages ----------------------------------------------------------------------------

void Engine::DeliverTo(SceneObject& object, Name method, const Arg& arg, bool& received) {
  // Snapshot the receivers, then re-check each before its call: handlers may add, remove or
  // destroy components while the delivery runs.
  const size_t n = object.components_.size();
  if (n == 0) return;
  // Objects with up to four components need no heap allocation here. The component count is a
  // sufficient size, as each component adds at most one id.
  SlotId inlineIds[4];
  std::vector<SlotId> heapIds;
  SlotId* ids = inlineIds;
  if (n > std::size(inlineIds)) {
    heapIds.resize(n);
    ids = heapIds.data();
  }
  size_t count = 0;
  for (auto& c : object.components_) {
    if (c->class_->FindMethod(method)) ids[count++] = c->id_;
  }
  for (size_t i = 0; i < count; ++i) {
    Component* c = ComponentAt(ids[i]);
    // Only the object has to be active; a disabled component still receives the message.
    if (c == nullptr || !c->object_->activeInHierarchy_) continue;
    const MethodInfo* m = c->class_->FindMethod(method);
    if (m == nullptr) continue;
    // Set before the call, so a wrong argument type is reported as such and not also as a missing
    // receiver.
    received = true;
    if (m->Call(*c, arg) == CallResult::WrongArgument) {
      Log::Error("message \"" + method.Text() + "\" to \"" + object.name_ + "\": wrong argument type " +
                 ArgTypeName(arg) + " (expects " + m->parameterType + ")");
    }
  }
}

// An inactive target receives nothing, which is an error when a receiver is required.
void Engine::SendMessage(SceneObject& target, Name method, const Arg& arg, SendOptions options) {
  bool received = false;
  if (target.activeInHierarchy_) DeliverTo(target, method, arg, received);
  if (!received && options == SendOptions::RequireReceiver) {
    Log::Error("message \"" + method.Text() + "\" has no receiver on \"" + target.name_ + "\"");
  }
}

// Returns the buffer of the current message depth. The caller fills it and then calls
// DeliverToAll, which reads the same depth and raises it, so a message sent by a handler gets the
// next buffer.
std::vector<Engine::Receiver>& Engine::ScratchReceivers() {
  if (scratch_.size() <= messageDepth_) scratch_.resize(messageDepth_ + 1);
  std::vector<Receiver>& list = scratch_[messageDepth_];
  list.clear();
  return list;
}

void Engine::DeliverToAll(Name method, const Arg& arg, bool& received) {
  // The list sits in a per-depth scratch buffer so that nested messages keep their own.
  const size_t depth = messageDepth_++;
  // The list is looked up anew on each pass and the receiver copied, because a nested message may
  // resize scratch_ and move its lists.
  for (size_t i = 0; i < scratch_[depth].size(); ++i) {
    const Receiver r = scratch_[depth][i];
    // Objects that an earlier receiver destroyed or switched off are passed over.
    if (ObjectAt(r.id) == r.object && r.object->activeInHierarchy_) DeliverTo(*r.object, method, arg, received);
  }
  --messageDepth_;
}

void Engine::BroadcastMessage(SceneObject& target, Name method, const Arg& arg, SendOptions options) {
  std::vector<Receiver>& list = ScratchReceivers();
  if (target.activeInHierarchy_) {
    // Depth-first, children in order, iteratively: the list itself is the work queue's output.
    std::vector<SceneObject*>& stack = stack_;
    // One shared stack is enough, because no game code runs until the receiver list is complete.
    stack.clear();
    stack.push_back(&target);
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy_) continue;
      list.push_back({o, o->id_});
      // Pushed in reverse so that the first child is popped first. A target with children A and B,
      // where A has a child C, is listed as target, A, C, B.
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
  }
  bool received = false;
  DeliverToAll(method, arg, received);
  if (!received && options == SendOptions::RequireReceiver) {
    Log::Error("message \"" + method.Text() + "\" has no receiver on \"" + target.name_ + "\"");
  }
}

void Engine::SendMessageUpwards(SceneObject& target, Name method, const Arg& arg, SendOptions options) {
  std::vector<Receiver>& list = ScratchReceivers();
  // Lists the target first and its topmost ancestor last. Inactive objects are listed too, and
  // DeliverToAll drops them.
  for (SceneObject* o = &target; o; o = o->parent_) list.push_back({o, o->id_});
  bool received = false;
  DeliverToAll(method, arg, received);
  if (!received && options == SendOptions::RequireReceiver) {
    Log::Error("message \"" + method.Text() + "\" has no receiver on \"" + target.name_ + "\"");
  }
}

// ---- delayed calls -----------------------------------------------------------------------

void Engine::Invoke(Component& component, Name method, double seconds, double repeatRate) {
  // Checked now, so an unknown name is reported when the call is requested and not when it falls
  // due.
  if (component.GetClass().FindMethod(method) == nullptr) {
    Log::Error("delayed call: \"" + component.GetClass().name + "\" has no method \"" + method.Text() + "\"");
    return;
  }
  DelayedCall call;
  call.component = component.id_;
  call.method = method;
  call.due = NowMicros() + ToMicros(seconds);
  // -1 marks a single call. A positive rate counts as at least 1 microsecond, because
  // RunDelayedCalls adds it until it passes the clock: 0.0000001 s rounds to 0 and would never get
  // there.
  call.repeat = repeatRate > 0 ? std::max<int64_t>(ToMicros(repeatRate), 1) : -1;
  call.order = ++delayedOrder_;
  delayed_.push_back(call);
}

// Without a method, all waiting calls of the component are removed.
void Engine::CancelInvoke(Component& component, std::optional<Name> method) {
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [&](const DelayedCall& d) {
                                  return d.component == component.id_ && (!method || d.method == *method);
                                }),
                 delayed_.end());
}

bool Engine::IsInvoking(const Component& component, Name method) const {
  return std::any_of(delayed_.begin(), delayed_.end(),
                     [&](const DelayedCall& d) { return d.component == component.id_ && d.method == method; });
}

void Engine::RunDelayedCalls() {
  if (delayed_.empty()) return;
  // Only calls that existed when this point began; a call made now waits for the next one.
  const uint64_t lastOrder = delayedOrder_;
  std::vector<DelayedCall> due;
  // Due calls are copied out and erased before the first one runs, since a called method may
  // itself add to or erase from delayed_.
  for (auto& d : delayed_) {
    if (d.order <= lastOrder && d.due <= gameMicros_) due.push_back(d);
  }
  if (due.empty()) return;
  // The earliest due time runs first, and calls due at the same moment run in the order they were
  // queued.
  std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [&](const DelayedCall& d) { return d.order <= lastOrder && d.due <= gameMicros_; }),
                 delayed_.end());
  for (DelayedCall& d : due) {
    Component* c = ComponentAt(d.component);
    // An earlier call of this batch may have destroyed the component.
    if (c == nullptr) continue;
    if (d.repeat > 0) {
      DelayedCall next = d;
      // However late it is, a repeating call runs once per pass: missed times are skipped and the
      // rhythm is kept. Due at 12 s with a repeat of 0.5 s and the clock at 13.2 s, it is next due
      // at 13.5 s.
      next.due = d.due + d.repeat;
      while (next.due <= gameMicros_) next.due += d.repeat;
      next.order = ++delayedOrder_;
      // Queued before the call, so that the method can cancel its own repetition.
      delayed_.push_back(next);
    }
    CallMethod(*c, d.method, {});
  }
}

// ---- routines ----------------------------------------------------------------------------

uint32_t Engine::AllocateRoutine() {
  if (!freeRoutines_.empty()) {
    uint32_t i = freeRoutines_.back();
    freeRoutines_.pop_back();
    return i;
  }
  // The table may move when it grows, so a reference to an entry must not be kept across a start.
  routines_.push_back({});
  return static_cast<uint32_t>(routines_.size() - 1);
}

// Takes over the coroutine frame and runs it up to its first wait before returning. If the start
// is refused, the frame is destroyed here.
RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.object_->activeInHierarchy_ || owner.destroyed_) {
    Log::Warning("routine not started: \"" + owner.object_->name_ + "\" is inactive");
    h.destroy();
    return {};
  }
  uint32_t index = AllocateRoutine();
  RoutineEntry& e = routines_[index];
  e.handle = h;
  e.owner = owner.id_;
  e.live = true;
  e.stopped = false;
  e.running = false;
  e.wait = detail::WaitKind::None;
  h.promise().index = index;
  // Made before the first resume, since a routine that ends at once raises its entry's generation.
  // This handle then reads as not running.
  RoutineHandle handle(index, e.generation);
  lastStarted_ = handle;
  ResumeRoutine(index);
  return handle;
}

void Engine::ResumeRoutine(uint32_t index) {
  RoutineEntry* e = &routines_[index];
  // The running test matters because resuming a coroutine that is not suspended is undefined
  // behaviour.
  if (!e->live || e->stopped || e->running) return;
  // A routine whose object went inactive or away is stopped, never resumed.
  const Component* owner = ComponentAt(e->owner);
  if (owner == nullptr || owner->destroyed_ || !owner->object_->activeInHierarchy_) {
    e->stopped = true;
    FinishRoutine(index);
    return;
  }
  e->wait = detail::WaitKind::None;
  e->running = true;
  std::coroutine_handle<> h = e->handle;
  const uint32_t previous = runningRoutine_;
  // Stored as index plus one, so that routine 0 differs from the value 0. The old value is put
  // back afterwards, because a routine started inside another nests these calls.
  runningRoutine_ = index + 1;
  h.resume();
  runningRoutine_ = previous;
  e = &routines_[index];  // the table may have grown
  e->running = false;
  // A stop requested while the routine was executing was only noted, because its frame was in use.
  // It is carried out now that control is back here.
  if (e->stopped || h.done()) FinishRoutine(index);
}

// Records what the routine waits for and files it where the matching point of the frame will find
// it. True leaves the routine suspended, false lets it go on without waiting.
bool Engine::SuspendRoutine(uint32_t index, detail::WaitRequest request) {
  using detail::WaitKind;
  if (index >= routines_.size()) return false;
  // Stopped while it ran (its object was switched off): it goes no further.
  if (routines_[index].stopped) {
    // The child has not been started, so no table entry owns it and its frame is destroyed here.
    if (request.child) std::coroutine_handle<>::from_address(request.child.address()).destroy();
    return true;
  }
  RoutineHandle other = request.other;
  if (request.kind == WaitKind::Routine) {
    if (request.child) {
      Component* owner = ComponentAt(routines_[index].owner);
      if (owner == nullptr) {
        std::coroutine_handle<>::from_address(request.child.address()).destroy();
        return false;
      }
      // The child belongs to the same component and runs to its first wait inside this call.
      other = StartRoutine(*owner, Routine(Routine::Handle::from_address(request.child.address())));
      if (routines_[index].stopped) return true;  // the child switched its parent off
    }
    // A child that ended without waiting, or a handle to a routine that is already over, leaves
    // nothing to wait for.
    if (!IsRoutineRunning(other)) return false;
  }
  // Taken only now, because starting the child may have grown the table.
  RoutineEntry& e = routines_[index];
  e.wait = request.kind;
  // A fresh number for each wait lets IsCurrentWait reject list entries left over from an earlier
  // wait of the same routine.
  e.waitId = ++lastWaitId_;
  e.waitFrame = frameCount_;
  e.waitStep = physicsSteps_;
  const Waiter waiter{index, e.generation, e.waitId};
  switch (request.kind) {
    case WaitKind::Routine:
      // This kind needs no list entry, as WakeWaitersOfFinished searches the routine table for
      // waitingOn.
      e.waitingOn = other;
      break;
    case WaitKind::Frame:
      frameWaiters_.push_back(waiter);
      break;
    case WaitKind::GameTime:
      e.deadline = NowMicros() + ToMicros(request.seconds);
      frameWaiters_.push_back(waiter);
      break;
    case WaitKind::RealTime:
      // Unscaled time goes on at time scale 0, though a single frame adds at most kMaxFrameMicros
      // to it.
      e.deadline = unscaledMicros_ + ToMicros(request.seconds);
      frameWaiters_.push_back(waiter);
      break;
    case WaitKind::Condition:
      e.condition = request.condition;
      frameWaiters_.push_back(waiter);
      break;
    case WaitKind::PhysicsStep:
      physicsWaiters_.push_back(waiter);
      break;
    case WaitKind::EndOfFrame:
      endOfFrameWaiters_.push_back(waiter);
      break;
    default:
      e.wait = WaitKind::None;
      return false;
  }
  return true;
}

bool detail::SuspendRunningRoutine(uint32_t routineIndex, WaitRequest request) {
  return Engine::Current().SuspendRoutine(routineIndex, std::move(request));
}

// The exception is logged and goes no further. The coroutine then moves to its final suspend point
// like one that completed, so routines waiting on it wake.
void detail::RoutinePromise::unhandled_exception() noexcept {
  Log::Error("a routine ended with an exception");
}

void Engine::FinishRoutine(uint32_t index) {
  RoutineEntry& e = routines_[index];
  if (!e.live) return;
  if (e.running) {
    e.stopped = true;  // finished by ResumeRoutine once it suspends
    return;
  }
  // Carries the old generation, which is what waiters hold in waitingOn. The entry's own
  // generation is raised below, so old handles stop matching.
  const RoutineHandle finished(index, e.generation);
  std::coroutine_handle<> h = e.handle;
  e.handle = {};
  e.live = false;
  e.stopped = false;
  e.wait = detail::WaitKind::None;
  e.condition = {};
  if (++e.generation == 0) e.generation = 1;
  freeRoutines_.push_back(index);
  // The entry is already cleared and listed as free, so destructors of the routine's locals may
  // start or stop routines.
  if (h) h.destroy();
  finishedRoutines_.push_back(finished);
  if (wakeHold_ == 0) WakeWaitersOfFinished();
}

void Engine::WakeWaitersOfFinished() {
  while (!finishedRoutines_.empty()) {
    std::vector<RoutineHandle> finished;
    // Swapped out first, because a waiter resumed below may finish and add to the list.
    finished.swap(finishedRoutines_);
    // Waiters wake in the order their waits began; each wait once.
    std::vector<Waiter> waiters;
    for (uint32_t i = 0; i < routines_.size(); ++i) {
      const RoutineEntry& w = routines_[i];
      if (w.live && !w.stopped && w.wait == detail::WaitKind::Routine &&
          std::find(finished.begin(), finished.end(), w.waitingOn) != finished.end()) {
        waiters.push_back({i, w.generation, w.waitId});
      }
    }
    std::sort(waiters.begin(), waiters.end(), [](const Waiter& a, const Waiter& b) { return a.waitId < b.waitId; });
    for (const Waiter& w : waiters) {
      // Tested again, as an earlier waiter of this batch may have stopped this one.
      if (IsCurrentWait(w)) ResumeRoutine(w.index);
    }
  }
}

bool Engine::IsCurrentWait(const Waiter& w) const {
  if (w.index >= routines_.size()) return false;
  const RoutineEntry& e = routines_[w.index];
  // The generation rules out a reused entry, and the wait id an older wait of the same routine.
  return e.live && !e.stopped && e.generation == w.generation && e.waitId == w.waitId;
}

template <class Pred>
void Engine::StopRoutinesWhere(Pred owned) {
  // Waking is held back until the loop ends, so no waiter runs while some of the matching routines
  // are still alive.
  ++wakeHold_;
  for (uint32_t i = 0; i < routines_.size(); ++i) {
    RoutineEntry& e = routines_[i];
    if (e.live && owned(e.owner)) {
      e.stopped = true;
      FinishRoutine(i);
    }
  }
  if (--wakeHold_ == 0) WakeWaitersOfFinished();
}

void Engine::StopRoutine(RoutineHandle routine) {
  if (routine.IsNull() || routine.Index() >= routines_.size()) return;
  RoutineEntry& e = routines_[routine.Index()];
  // A handle whose routine has ended fails the generation test, so it cannot stop a newer routine
  // in the same entry.
  if (!e.live || e.generation != routine.Generation()) return;
  e.stopped = true;
  FinishRoutine(routine.Index());
}

void Engine::StopRoutinesOf(const Component& owner) {
  const SlotId id = owner.id_;
  StopRoutinesWhere([id](SlotId o) { return o == id; });
}

bool Engine::IsRoutineRunning(RoutineHandle routine) const {
  if (routine.IsNull() || routine.Index() >= routines_.size()) return false;
  const RoutineEntry& e = routines_[routine.Index()];
  // A waiting routine counts as running; one that is marked as stopped but still executing does
  // not.
  return e.live && !e.stopped && e.generation == routine.Generation();
}

size_t Engine::RunningRoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const RoutineEntry& e) { return e.live && !e.stopped; }));
}

bool RoutineHandle::IsRunning() const {
  Engine* engine = Engine::CurrentOrNull();
  return engine && engine->IsRoutineRunning(*this);
}

void Engine::RunRoutinePoint(detail::WaitKind kind) {
  const bool step = kind == detail::WaitKind::PhysicsStep;
  std::vector<Waiter>& list = step ? physicsWaiters_ : endOfFrameWaiters_;
  if (list.empty()) return;
  std::vector<Waiter> batch, kept;
  // A routine that waits for the same point again during this pass lands in the emptied list and
  // is not resumed twice.
  batch.swap(list);
  for (const Waiter& w : batch) {
    if (!IsCurrentWait(w)) continue;  // ended, stopped, or waiting for something else now
    // A wait begun inside this step (a physics-step call, a contact callback) is for the next.
    if (step && routines_[w.index].waitStep >= physicsSteps_) {
      // A wait begun during step 7 carries waitStep 7, so it is held back in step 7 and resumed in
      // step 8.
      kept.push_back(w);
      continue;
    }
    ResumeRoutine(w.index);
  }
  // Held entries go before waits begun during this pass, which keeps the older ones first.
  kept.insert(kept.end(), list.begin(), list.end());
  list.swap(kept);
}

void Engine::RunFrameRoutines() {
  using detail::WaitKind;
  if (frameWaiters_.empty()) return;
  std::vector<Waiter> batch, kept;
  batch.swap(frameWaiters_);
  for (const Waiter& w : batch) {
    if (!IsCurrentWait(w)) continue;
    RoutineEntry& e = routines_[w.index];
    // A wait begun in this frame has to see a new frame first, even one of 0 seconds or with a
    // condition that already holds.
    if (e.waitFrame >= frameCount_) {
      kept.push_back(w);
      continue;
    }
    bool ready = false;
    switch (e.wait) {
      case WaitKind::Frame: ready = true; break;
      // Waiting 0.1 s from 1000000 gives the deadline 1100000. With frames of 16667 the sixth one,
      // at 1100002, resumes the routine.
      case WaitKind::GameTime: ready = gameMicros_ >= e.deadline; break;
      case WaitKind::RealTime: ready = unscaledMicros_ >= e.deadline; break;
      case WaitKind::Condition: {
        const WaitUntil condition = e.condition;  // game code may grow the routine table
        ready = condition();
        break;
      }
      default: continue;
    }
    // The condition may have stopped or moved the routine on.
    if (ready && IsCurrentWait(w)) {
      ResumeRoutine(w.index);
    } else if (!ready) {
      // Kept even if the condition stopped the routine; IsCurrentWait then drops the entry in the
      // next frame.
      kept.push_back(w);
    }
  }
  kept.insert(kept.end(), frameWaiters_.begin(), frameWaiters_.end());
  frameWaiters_.swap(kept);
}

// ---- clocks and the frame loop -------------------------------------------------------------

void Engine::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    Log::Warning("time scale must be a number of at least 0");
    return;
  }
  // The next RunFrame picks this up, as it computes its delta once at the start. At 0, game time
  // and physics stand still while unscaled time goes on.
  timeScale_ = scale;
}

// Only the pointer is stored, so a module must stay alive until RemoveModule or the end of the
// engine.
void Engine::AddModule(EngineModule* module, int order) { modules_.insert({order, module}); }

void Engine::RemoveModule(EngineModule* module) {
  for (auto it = modules_.begin(); it != modules_.end();) {
    it = it->second == module ? modules_.erase(it) : std::next(it);
  }
}

void Engine::RunFrames(int count) {
  // A quit request lets the current frame finish and keeps the next one from starting.
  for (int i = 0; i < count && !quitRequested_; ++i) RunFrame();
}

void Engine::RunFrame(double realSeconds) {
  inFrame_ = true;
  ++frameCount_;
  const int64_t real = ToMicros(realSeconds);
  realMicros_ += real;
  // The cap limits how many physics steps one long stall can owe, while realMicros_ still counts
  // the full time.
  unscaledDeltaMicros_ = std::min(real, kMaxFrameMicros);
  unscaledMicros_ += unscaledDeltaMicros_;
  // At scale 0.5 a frame of 16667 gives 8333.5, which is rounded to 8334.
  deltaMicros_ = static_cast<int64_t>(std::llround(static_cast<double>(unscaledDeltaMicros_) * timeScale_));
  gameMicros_ += deltaMicros_;

  // 1. input
  ForEachModule([](EngineModule& m) { m.OnSampleInput(); });

  // 2. physics steps owed by game time
  while (physicsMicros_ + kFixedStepMicros <= gameMicros_) {
    // The physics clock moves in whole steps and the rest carries over: with 2.5 steps owed, two
    // run now and half a step is left for later frames.
    physicsMicros_ += kFixedStepMicros;
    ++physicsSteps_;
    inPhysicsStep_ = true;
    // Repeated before each step, so that components activated by the previous step are started
    // before their first physics call.
    RunPendingStarts();
    RefreshHookLists();
    for (size_t i = 0, n = physicsList_.size(); i < n; ++i) {
      Component* c = physicsList_[i];
      // A component earlier in the list may have switched this one off during the same pass.
      if (c->live_) c->OnPhysicsStep();
    }
    ForEachModule([](EngineModule& m) { m.OnPhysicsPass(); });
    ForEachModule([](EngineModule& m) { m.OnContactCallbacks(); });
    RunRoutinePoint(detail::WaitKind::PhysicsStep);
    inPhysicsStep_ = false;
  }

  // 3. frame calls, routines, delayed calls, tweens, late calls
  RunPendingStarts();
  // Components started now join the frame and late lists together. One enabled during OnFrame gets
  // no late call in this frame, because it has not started yet.
  RefreshHookLists();
  for (size_t i = 0, n = frameList_.size(); i < n; ++i) {
    Component* c = frameList_[i];
    if (c->live_) c->OnFrame();
  }
  RunFrameRoutines();
  RunDelayedCalls();
  ForEachModule([](EngineModule& m) { m.OnTweens(); });
  for (size_t i = 0, n = lateList_.size(); i < n; ++i) {
    Component* c = lateList_[i];
    if (c->live_) c->OnLateFrame();
  }
  if (!timedDestroys_.empty()) {
    std::vector<std::pair<int64_t, SlotId>> due;
    for (auto it = timedDestroys_.begin(); it != timedDestroys_.end();) {
      if (it->first <= gameMicros_) {
        // Collected before the first destroy, because an OnDestroy may add timed destroys of its
        // own.
        due.push_back(*it);
        it = timedDestroys_.erase(it);
      } else {
        ++it;
      }
    }
    // An object that is already gone resolves to null, which Destroy ignores.
    for (auto& [when, id] : due) Destroy(ObjectAt(id));
  }

  // 4. drawing, end of frame routines
  ForEachModule([](EngineModule& m) { m.OnDraw(); });
  RunRoutinePoint(detail::WaitKind::EndOfFrame);

  // 5. end-of-frame work
  ForEachModule([](EngineModule& m) { m.OnEndOfFrame(); });
  FreeDestroyed();
  inFrame_ = false;
  if (pendingScene_) {
    std::string name = std::move(*pendingScene_);
    // Cleared before loading, so a LoadScene call from the new scene's callbacks is kept for the
    // end of the next frame.
    pendingScene_.reset();
    std::string error = LoadSceneNow(name);
    if (!error.empty()) Log::Error(error);
  }
}

void Engine::Quit() {
  quitRequested_ = true;
  ForEachModule([](EngineModule& m) { m.OnQuit(); });
}

// ---- scenes ------------------------------------------------------------------------------

const std::vector<std::string>& Engine::SceneList() {
  if (!sceneListLoaded_) {
    // Set before reading, so a failed read is reported once and not tried again on each call.
    sceneListLoaded_ = true;
    std::string error = SceneLoader::ReadSceneList(config_.assetsDir, sceneList_);
    if (!error.empty()) Log::Error(error);
  }
  return sceneList_;
}

void Engine::LoadScene(std::string_view name) {
  if (pendingScene_) {
    Log::Warning("scene \"" + std::string(name) + "\" ignored: \"" + *pendingScene_ +
                 "\" was requested first this frame");
    return;
  }
  // Only noted here. RunFrame loads the scene once the frame's callbacks are over, since loading
  // destroys objects that may still be executing.
  pendingScene_ = std::string(name);
}

void Engine::LoadScene(int buildIndex) {
  const auto& list = SceneList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("no scene at build index " + std::to_string(buildIndex));
    return;
  }
  LoadScene(list[static_cast<size_t>(buildIndex)]);
}

std::vector<ObjectRef> Engine::SceneTemplates() const {
  std::vector<ObjectRef> sceneTemplates;
  for (const auto& o : owned_) {
    // Parts of a template are left out, because destroying its root takes them along.
    if (o && o->sceneTemplate_ && !o->destroyed_ && o->parent_ == nullptr) sceneTemplates.emplace_back(o.get());
  }
  return sceneTemplates;
}

void Engine::UnloadScene(const std::vector<ObjectRef>& sceneTemplates) {
  // A copy is walked, since Destroy takes entries out of roots_. A root destroyed meanwhile by
  // another root's callback can still be read, and Destroy ignores it.
  for (SceneObject* root : std::vector<SceneObject*>(roots_)) {
    if (!root->keepOnSceneChange_) Destroy(root);
  }
  for (const ObjectRef& t : sceneTemplates) {
    if (SceneObject* o = t.Get()) DestroyNow(o);
  }
  // Delayed calls and routines of what was destroyed are gone with their handles.
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [this](const DelayedCall& d) { return ComponentAt(d.component) == nullptr; }),
                 delayed_.end());
}

std::string Engine::LoadSceneNow(std::string_view name) {
  // The old scene's templates, taken before the new scene's own are made.
  const std::vector<ObjectRef> oldTemplates = SceneTemplates();
  SceneLoader::Result staged;
  // The new scene is built out of play first, so a failed load returns before anything of the old
  // scene is destroyed.
  std::string error = SceneLoader::LoadSceneFile(*this, std::string(name), staged);
  if (!error.empty()) return error;
  // Modules hear of the change while the old scene's objects still exist.
  ForEachModule([](EngineModule& m) { m.OnSceneUnloading(); });
  UnloadScene(oldTemplates);
  FreeDestroyed();
  sceneName_ = std::string(name);
  std::function<void(SceneObject*)> release = [&](SceneObject* o) {
    o->isTemplate_ = false;
    for (SceneObject* c : o->children_) release(c);
  };
  for (SceneObject* root : staged.roots) {
    // All roots are released and listed before the first callback of the new scene runs.
    release(root);
    AddRoot(root);
  }
  for (SceneObject* root : staged.roots) {
    // A callback from an earlier root may have destroyed this one.
    if (root->destroyed_) continue;
    std::vector<SceneObject*> changed;
    CollectHierarchyChange(*root, true, changed);
    RunCreateAndEnable(changed);
  }
  ForEachModule([](EngineModule& m) { m.OnSceneLoaded(); });
  Log::Info("scene \"" + sceneName_ + "\"");
  return {};
}

}  // namespace eng
