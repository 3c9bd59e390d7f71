#pragma once
// The small controls of the editor scene: the clickable grid squares, the cover swatches, the
// focus helper of the text fields, the rows of the load and save lists, the fit of the cameras
// to the screen's shape, and a debug line.

#include <string>

#include "platform/core/engine.h"
#include "platform/hud/hud_text_input.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class LevelEditor;

// One 2 x 2 square of the clickable grid: turns presses and drags on it into tool calls on
// the cell it stands on.
class GridSquareLevelEditor : public eng::Component {
  FK_COMPONENT(GridSquareLevelEditor)

 public:
  int currentTileX = 0, currentTileY = 0;  // the level cell under the square (2 units a cell); set at creation
  eng::Ref<LevelEditor> editorScript;

  // The cell of a square standing at world (px, py).
  static int CellOf(float position);

  void CheckTile(int tileX, int tileY, bool clicked);
  void OnPointerDown();
  void OnPointerEnter();
  void OnPointerUp();

  void OnCreate() override;

 private:
  void ComputeCell();
};

// A cover swatch: the pressed one lights up, the others dim.
class LevelEditorCoverOverride : public eng::Component {
  FK_COMPONENT(LevelEditorCoverOverride)

 public:
  static constexpr int kNoOverride = -10;
  int id = 0;  // the cover tile it selects; kNoOverride for the swatch that clears the cover
  eng::ObjectRef groupController;
  eng::Ref<LevelEditor> levelEditorScript;
  eng::Ref<eng::SpriteRenderer> mySprite;
  eng::Ref<eng::HudSprite> offButton;

  void OnPointerDown();
  void UpdateColor();
  void StopOverride();

  void OnCreate() override;
};

// Gives its text input the focus when the field is pressed.
class NameSelectorField : public eng::Component {
  FK_COMPONENT(NameSelectorField)

 public:
  eng::Ref<eng::HudTextInput> myText;

  void OnPress(bool pressed);
};

// A row of the load list: loads the slot its label names.
class LevelSlotSelected : public eng::Component {
  FK_COMPONENT(LevelSlotSelected)

 public:
  eng::Ref<eng::HudLabel> myText;
  eng::Ref<LevelEditor> editorScript;

  void ClickedOn();
  void OnCreate() override;
};

// A row of the save list: saves into the slot its label names.
class SaveLevelSlotSelected : public eng::Component {
  FK_COMPONENT(SaveLevelSlotSelected)

 public:
  eng::Ref<eng::HudLabel> myText;
  eng::Ref<LevelEditor> editorScript;

  void ClickedOn();
  void OnCreate() override;
};

// Scrolls a slot list by ten rows, between its first and its last rows, and shows one page:
// the rows that stand whole on the screen, the others hidden (on a narrow screen the HUD shows
// more than the list's panel, and a hidden row takes no click).
class SlotListScroll : public eng::Component {
  FK_COMPONENT(SlotListScroll)

 public:
  static constexpr float kTopRowY = 350;  // the first row's local height, as the editor places it
  static constexpr float kRowStep = 46;
  static constexpr int kRowsPerScroll = 10;
  static constexpr int kRowsShown = 20;
  eng::ObjectRef list;

  void ScrollUp();
  void ScrollDown();
  // The first slot on the page.
  int FirstShownRow() const;

  void OnEnable() override;

 private:
  void ScrollBy(int rows);
  void ShowPage();
};

// The title menu's way to the editor: opens the access-code screen.
class EditorAccessLauncher : public eng::Component {
  FK_COMPONENT(EditorAccessLauncher)

 public:
  static constexpr const char* kAccessScene = "levelEditorAccess";
  void OpenAccessScreen();
};

// The editor is one screen laid out for 16:9. On a screen less wide than that, the view camera
// and the HUD camera zoom out by the same factor, so the whole layout shrinks and the HUD's
// buttons stay beside their cells; wider screens keep the layout's size. Narrow screens (the
// band where the worlds switch to their narrow cameras) all take the zoom of the narrowest
// shape, 5:4, as the worlds use one narrow size. Runs once at start; test play sets its own
// view size and gives this one back.
class EditorCameraFit : public eng::Component {
  FK_COMPONENT(EditorCameraFit)

 public:
  static constexpr float kLayoutAspect = 16.0f / 9.0f;
  static constexpr float kNarrowestAspect = 5.0f / 4.0f;
  eng::Ref<eng::Camera> viewCamera, hudCamera;

  // The zoom for a screen of this size: 1 at 16:9 and wider.
  static float ZoomFor(int width, int height);

  void OnStart() override;
};

// Draws one red line when created; nothing refers to it.
class DebugLine : public eng::Component {
  FK_COMPONENT(DebugLine)

 public:
  eng::Ref<eng::LineRenderer> l;

  void OnCreate() override;
};

}  // namespace fk
