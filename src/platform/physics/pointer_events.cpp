/*
 * Turns mouse button 0 into messages to scene objects. OnSampleInput reads the button, and
 * ObjectAt finds the target with a point query on the physics world, cut down to active objects
 * that have a pointer handler. The press lives across samples in three members: the object it
 * began on, the object last seen under the pointer, and whether it is held.
 */
#include "platform/physics/pointer_events.h"

#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"

namespace eng {
namespace {

const Name& DownName() {
  static const Name name("OnPointerDown");
  return name;
}
const Name& EnterName() {
  static const Name name("OnPointerEnter");
  return name;
}
const Name& UpName() {
  static const Name name("OnPointerUp");
  return name;
}

// One handler is enough, so an object that only answers OnPointerUp still hides those behind it.
bool TakesPointer(const SceneObject& o) {
  for (const Component* c : o.GetComponents<Component>()) {
    const ClassInfo& info = c->GetClass();
    if (info.FindMethod(DownName()) || info.FindMethod(EnterName()) || info.FindMethod(UpName())) return true;
  }
  return false;
}

}  // namespace

PointerEvents::PointerEvents(Engine& engine) : engine_(engine) { engine_.AddModule(this, kModuleOrder); }

PointerEvents::~PointerEvents() { engine_.RemoveModule(this); }

SceneObject* PointerEvents::ObjectAt(Vector2 screen) const {
  const Camera* camera = Camera::Main();
  PhysicsWorld* world = engine_.GetService<PhysicsWorld>();
  if (camera == nullptr || world == nullptr) return nullptr;
  const Vector3 p = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  world->SyncTransforms();  // objects made or moved this frame count
  std::vector<Collider*> hits;
  QueryFilter filter;
  filter.hitTriggers = true;
  world->OverlapPointAll({p.x, p.y}, filter, hits);
  SceneObject* best = nullptr;
  float bestZ = 0;
  for (Collider* c : hits) {
    SceneObject& o = c->Object();
    if (!o.ActiveInHierarchy() || !TakesPointer(o)) continue;
    const float z = o.GetTransform().Position().z;
    // The strict test keeps the first of equals: z values 2, -1, -1 pick the second hit.
    if (best == nullptr || z < bestZ) {
      best = &o;
      bestZ = z;
    }
  }
  return best;
}

void PointerEvents::OnSampleInput() {
  const InputSystem* input = engine_.GetService<InputSystem>();
  if (input == nullptr) return;
  const Vector2 mouse = input->MousePosition();
  if (input->GetMouseButtonDown(0)) {
    const HudSystem* hud = HudSystem::Current();
    const bool onHud = hud != nullptr && hud->WidgetAt(mouse) != nullptr;
    SceneObject* target = onHud ? nullptr : ObjectAt(mouse);
    pressed_ = ObjectRef(target);
    // Starting from the pressed object stops the next sample from sending it an enter as well.
    over_ = ObjectRef(target);
    // A press on a widget is not held, so dragging off it sends no enter and its release no up.
    held_ = !onHud;
    if (target != nullptr) target->SendMessage(DownName());
  } else if (held_ && input->GetMouseButton(0)) {
    SceneObject* target = ObjectAt(mouse);
    if (target != over_.Get()) {
      over_ = ObjectRef(target);
      if (target != nullptr) target->SendMessage(EnterName());
    }
  }
  // Not an else branch: a press and release in the same sample send both messages.
  if (input->GetMouseButtonUp(0) && held_) {
    held_ = false;
    over_ = ObjectRef();
    // Copied so that the press is already cleared when the handler runs.
    const ObjectRef pressed = pressed_;
    pressed_ = ObjectRef();
    if (SceneObject* target = pressed.Get()) target->SendMessage(UpName());
  }
}

void PointerEvents::OnSceneUnloading() {
  pressed_ = ObjectRef();
  over_ = ObjectRef();
  held_ = false;
}

}  // namespace eng
