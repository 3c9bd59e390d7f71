/*
 * Turns mouse and touch input into messages to scene objects. OnSampleInput feeds Press, Drag and
 * Release; Press hit-tests with WidgetAt and records the object it finds in pointers_, and the
 * later steps look that record up by pointer id, so a drag stays with the pressed object wherever
 * the pointer goes. The pressed object is held as a handle and resolved again after messages,
 * because a handler may destroy it. Drawing order and hit testing both come from widget depth,
 * then scene order.
 */
#include "platform/hud/hud_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/hud/hud_button.h"
#include "platform/hud/hud_canvas.h"
#include "platform/hud/hud_scale_tween.h"
#include "platform/hud/hud_text_input.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/camera.h"

namespace eng {
namespace {
const Name& OnPressName() {
  static const Name name("OnPress");
  return name;
}
const Name& OnDragName() {
  static const Name name("OnDrag");
  return name;
}
const Name& OnClickName() {
  static const Name name("OnClick");
  return name;
}

// A button or text input on the object makes every widget of that object take the pointer.
bool TakesPointer(const HudWidget& w) {
  const SceneObject& o = w.Object();
  return w.interactive || o.GetComponent<HudButton>() != nullptr || o.GetComponent<HudTextInput>() != nullptr;
}
}  // namespace

HudSystem::HudSystem(Engine& engine) : engine_(engine) {
  engine_.AddModule(this, kModuleOrder);
  engine_.SetService<HudSystem>(this);
}

HudSystem::~HudSystem() {
  engine_.RemoveModule(this);
  // Clears the service only while it is still this instance, so a system registered later keeps
  // its place.
  if (engine_.GetService<HudSystem>() == this) engine_.SetService<HudSystem>(nullptr);
}

HudSystem* HudSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetService<HudSystem>() : nullptr;
}

HudTextInput* HudSystem::SelectedInput() const { return dynamic_cast<HudTextInput*>(ResolveComponent(selected_)); }

void HudSystem::Select(HudTextInput* input) {
  const SlotId id = input ? input->Id() : SlotId{};
  // Compared before selected_ changes: selecting the input that already has the focus leaves its
  // blink running.
  if (input != nullptr && id != selected_) input->RestartCaret();
  selected_ = id;
}

HudWidget* HudSystem::WidgetAt(Vector2 screen) const {
  HudWidget* best = nullptr;
  engine_.ForEachActive([&](SceneObject* o) {
    for (HudWidget* w : o->GetComponents<HudWidget>()) {
      if (!w->IsShown() || !TakesPointer(*w) || !w->GetScreenRect().Contains(screen)) continue;
      if (best == nullptr || w->depth >= best->depth) best = w;  // later in scene order is on top
    }
    return true;
  });
  return best;
}

std::vector<HudWidget*> HudSystem::BuildHudList() const {
  std::vector<HudWidget*> list;
  engine_.ForEachActive([&](SceneObject* o) {
    for (HudWidget* w : o->GetComponents<HudWidget>()) {
      if (w->IsShown()) list.push_back(w);
    }
    return true;
  });
  // The sort must be stable so that equal depths keep scene order. With depths 5, 0, 5 the list
  // ends with the third widget, the one WidgetAt also picks through its >= test.
  std::stable_sort(list.begin(), list.end(), [](const HudWidget* a, const HudWidget* b) { return a->depth < b->depth; });
  return list;
}

HudSystem::Pointer* HudSystem::Find(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void HudSystem::Press(int id, Vector2 position) {
  lastEventPosition_ = position;
  lastPointerId_ = id;
  HudWidget* widget = WidgetAt(position);
  SceneObject* target = widget ? &widget->Object() : nullptr;
  // The focus moves before OnPress is sent, so a handler already sees the new selection.
  Select(target ? target->GetComponent<HudTextInput>() : nullptr);
  // One record per id, stored even when nothing was hit; such a pointer is tracked until its
  // release but sends no messages.
  if (Pointer* existing = Find(id)) *existing = Pointer{id, ObjectRef(target), position};
  else pointers_.push_back(Pointer{id, ObjectRef(target), position});
  if (target != nullptr) target->SendMessage(OnPressName(), true);
}

void HudSystem::Drag(int id, Vector2 position) {
  Pointer* p = Find(id);
  if (p == nullptr || position == p->last) return;
  const Vector2 delta = position - p->last;
  // Updated before the message, since a handler may unload the scene and clear pointers_, after
  // which p must not be used. Moving from (100, 50) to (130, 50) sends (30, 0).
  p->last = position;
  SceneObject* target = p->pressed.Get();
  if (target == nullptr) return;
  lastEventPosition_ = position;
  lastPointerId_ = id;
  target->SendMessage(OnDragName(), delta);
}

void HudSystem::Release(int id, Vector2 position, bool click) {
  // Sends any last movement before the release, then looks the record up again because the drag
  // handler may have emptied pointers_.
  Drag(id, position);
  Pointer* p = Find(id);
  if (p == nullptr) return;
  const ObjectRef pressed = p->pressed;
  // The handle is copied and the record erased before any message goes out, so nothing below
  // depends on pointers_.
  pointers_.erase(pointers_.begin() + (p - pointers_.data()));
  SceneObject* target = pressed.Get();
  if (target == nullptr) return;
  lastEventPosition_ = position;
  lastPointerId_ = id;
  target->SendMessage(OnPressName(), false);
  if (!click) return;
  HudWidget* over = WidgetAt(position);
  // Compares objects, not widgets. If the OnPress handler destroyed the object, Get() returns null
  // and the click is dropped.
  if (over == nullptr || &over->Object() != pressed.Get()) return;
  target->SendMessage(OnClickName());
  if (SceneObject* still = pressed.Get()) {
    if (HudButton* button = still->GetComponent<HudButton>()) button->Click();
  }
}

void HudSystem::OnSampleInput() {
  const InputSystem* input = engine_.GetService<InputSystem>();
  if (input == nullptr) return;
  const Vector2 mouse = input->MousePosition();
  // Down, held, up in this order, so a press and release sampled in one frame still make a full
  // click.
  if (input->GetMouseButtonDown(0)) Press(kMousePointerId, mouse);
  if (input->GetMouseButton(0)) Drag(kMousePointerId, mouse);
  if (input->GetMouseButtonUp(0)) Release(kMousePointerId, mouse, true);
  for (const Touch& t : input->Touches()) {
    switch (t.phase) {
      case TouchPhase::Began: Press(t.fingerId, t.position); break;
      case TouchPhase::Moved: Drag(t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: Release(t.fingerId, t.position, true); break;
      case TouchPhase::Canceled: Release(t.fingerId, t.position, false); break;
    }
  }
}

// Forgets held pointers without sending a release. A finger still down afterwards has no record,
// so its moves and its end do nothing until it presses again.
void HudSystem::OnSceneUnloading() {
  pointers_.clear();
  selected_ = {};
}

Vector2 Hud::LastEventPosition() {
  const HudSystem* hud = HudSystem::Current();
  return hud ? hud->LastEventPosition() : Vector2{};
}

int Hud::LastPointerId() {
  const HudSystem* hud = HudSystem::Current();
  return hud ? hud->LastPointerId() : HudSystem::kMousePointerId;
}

bool Hud::PlaceOverWorld(SceneObject& widget, Vector3 world, const Camera& camera) {
  const HudCanvas* canvas = HudCanvas::For(widget);
  if (canvas == nullptr) return false;
  const Vector3 screen = camera.WorldToScreenPoint(world);
  const Vector2 hud = canvas->ScreenToHud(screen.XY());
  // Keep the widget's own depth on the canvas.
  const Vector3 local = canvas->GetTransform().InverseTransformPoint(widget.GetTransform().Position());
  // Set as a world position, so objects between the canvas and the widget may have transforms of
  // their own.
  widget.GetTransform().SetPosition(canvas->GetTransform().TransformPoint({hud.x, hud.y, local.z}));
  return true;
}

void RegisterHudComponents() {
  RegisterComponent<HudCanvas>();
  RegisterComponent<HudWidget>();
  RegisterComponent<HudLabel>();
  RegisterComponent<HudSprite>();
  RegisterComponent<HudButton>();
  RegisterComponent<HudTextInput>();
  RegisterComponent<HudScaleTween>();
}

}  // namespace eng
