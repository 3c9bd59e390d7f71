#pragma once
// The touch-layout screen: the player swaps the sides of the jump and movement pads and moves
// the two ability buttons with the keyboard or gamepad, then saves the layout or goes back.
// Items: 0 Reset, 1 Flip sides, 2 Save, 3 Back, 4 sonic-attack button, 5 shield button. A latch
// lets one step through per push of a direction.

#include <string>
#include <vector>

#include "common/controllers.h"
#include "menus/customize_controls.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/hud/hud_scale_tween.h"
#include "platform/hud/hud_widget.h"

namespace fk {

class ButtonPositioner : public eng::Component {
  FK_COMPONENT(ButtonPositioner)

 public:
  enum Item : int { kReset = 0, kFlip = 1, kSave = 2, kBack = 3, kSonic = 4, kShield = 5 };

  // ---- fields as the scene sets them ----
  eng::ObjectRef sonicButton, shieldButton;
  eng::Vector2 sonicPosition, shieldPosition;
  eng::Ref<eng::HudLabel> leftSideText, rightSideText;
  std::string jumpTouchSide = "right";
  eng::ObjectRef controlsGroup;
  std::vector<eng::ObjectRef> highlights;  // 6, by item
  eng::Ref<eng::HudScaleTween> sonicHighlightAnim, shieldHighlightAnim;
  int position = 0;
  eng::Ref<Controllers> controller;
  eng::Ref<CustomizeControls> customizeControlsScript;
  bool movingSonicButton = false, movingShieldButton = false;
  int moveSpeed = 10;  // HUD units per step
  bool joystickDown = false;

  // ---- operations ----
  void ResetAll();
  void FlipTouchSides();
  void SavePositions();
  void LeaveButtonPositionMenu();
  void RefreshTouchText();
  void RefreshHighlights();
  void UpdateSonicPosition();
  void UpdateShieldPosition();

  void OnEnable() override;
  void OnFrame() override;

 private:
  bool KeyFired(int keyCode) const;
  bool Fires(int keyCode, int binding) const;
  void ToggleMove(bool sonic);
  // Moves the button of item 4 or 5 by (dx, dy) within the screen's limits.
  void Nudge(int item, float dx, float dy);
  eng::SceneObject* ButtonOf(int item) const;
};

}  // namespace fk
