#pragma once
// Pointer events on scene objects with colliders (the mouse, button 0): a press that is not
// taken by a HUD widget goes to the object under the pointer, seen through the main camera.
// The object receives, by message (no receiver required):
//   "OnPointerDown"()    the button went down over it
//   "OnPointerEnter"()   the pointer moved onto it while the button is held
//   "OnPointerUp"()      the press that began on it ended, wherever the pointer is
// Only objects whose components answer one of these take the pointer; among those under it the
// one nearest the camera wins (smallest world z, then the first found). Disabled colliders and
// inactive objects are not hit.
//
//   eng::PointerEvents pointer(engine);   // after the HUD system, which takes its presses first

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/module.h"
#include "platform/hud/hud_system.h"

namespace eng {

class Engine;
class SceneObject;

class PointerEvents : public EngineModule {
 public:
  static constexpr int kModuleOrder = HudSystem::kModuleOrder + 10;

  explicit PointerEvents(Engine& engine);
  ~PointerEvents() override;
  PointerEvents(const PointerEvents&) = delete;
  PointerEvents& operator=(const PointerEvents&) = delete;

  // The object that takes the pointer at a screen position, or null.
  SceneObject* ObjectAt(Vector2 screen) const;

  void OnSampleInput() override;
  void OnSceneUnloading() override;

 private:
  Engine& engine_;
  ObjectRef pressed_;
  ObjectRef over_;
  bool held_ = false;
};

}  // namespace eng
