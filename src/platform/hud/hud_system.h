#pragma once
// Pointer events of the HUD: every frame, after input is sampled, mouse button 0 and each
// touch are hit-tested against the shown widgets that take the pointer (the highest depth
// wins). The pressed widget's object receives, by message:
//   "OnPress"(bool)     true on the press, false on the release (wherever the release is)
//   "OnDrag"(Vector2)   the pointer's movement in screen pixels since the last event
//   "OnClick"()         a release over the widget that was pressed; its HudButton fires too
// The last event position (screen pixels) is kept for the handlers to read. A press on a text
// input gives it the focus; a press anywhere else takes the focus away.
//
//   eng::HudSystem hud(engine);   // after the engine's InputSystem

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/module.h"
#include "platform/input/input_system.h"

namespace eng {

class Engine;
class Camera;
class HudWidget;
class HudTextInput;
class SceneObject;

class HudSystem : public EngineModule {
 public:
  static constexpr int kModuleOrder = InputSystem::kModuleOrder + 10;
  static constexpr int kMousePointerId = -1;

  explicit HudSystem(Engine& engine);
  ~HudSystem() override;
  HudSystem(const HudSystem&) = delete;
  HudSystem& operator=(const HudSystem&) = delete;

  static HudSystem* Current();

  HudTextInput* SelectedInput() const;
  void Select(HudTextInput* input);

  Vector2 LastEventPosition() const { return lastEventPosition_; }
  // The touch id of the last event, or kMousePointerId for the mouse.
  int LastPointerId() const { return lastPointerId_; }

  // The topmost shown widget that takes the pointer at a screen position, or null.
  HudWidget* WidgetAt(Vector2 screen) const;
  // Shown widgets in drawing order (ascending depth, then scene order), for the backend.
  std::vector<HudWidget*> BuildHudList() const;

  void OnSampleInput() override;
  void OnSceneUnloading() override;

 private:
  struct Pointer {
    int id;
    ObjectRef pressed;
    Vector2 last;
  };
  Pointer* Find(int id);
  void Press(int id, Vector2 position);
  void Drag(int id, Vector2 position);
  void Release(int id, Vector2 position, bool click);

  Engine& engine_;
  std::vector<Pointer> pointers_;
  SlotId selected_;
  Vector2 lastEventPosition_;
  int lastPointerId_ = kMousePointerId;
};

class Hud {
 public:
  static Vector2 LastEventPosition();
  static int LastPointerId();
  // Moves a widget's object so that it sits over a world position seen through a camera.
  // Returns false (and moves nothing) when the object is under no canvas.
  static bool PlaceOverWorld(SceneObject& widget, Vector3 world, const Camera& camera);
};

// Registers HudCanvas, HudWidget, HudLabel, HudSprite, HudButton, HudTextInput, HudScaleTween.
void RegisterHudComponents();

}  // namespace eng
