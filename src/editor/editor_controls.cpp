/*
 * Turns pointer and button events of the editor scene into calls on the one LevelEditor, and fits
 * lists and cameras to the screen. Grid squares and slot rows look the editor up once, when
 * created, while the cover swatches take theirs from a described field. Squares share the editor's
 * mouseDown flag: a press sets it, entering another square reads it to go on with the drag, and a
 * release clears it. Swatches share coverTileSelected and dim one another through a broadcast. The
 * handlers check their references before use, so an unset one makes that step do nothing.
 */
#include "editor/editor_controls.h"

#include <algorithm>
#include <cmath>

#include "common/screen_shape.h"
#include "editor/level_editor.h"
#include "editor/level_text.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/hud/hud_system.h"
#include "platform/input/input_system.h"
#include "platform/system/system_services.h"

namespace fk {

namespace {

constexpr const char* kEditorObject = "levelEditor";
const eng::Color kLit{1, 1, 1, 1};
const eng::Color kDim{1, 1, 1, 0.5f};

// Finds the editor by its object's name, so the scene object has to keep the name in
// kEditorObject. Gives null when the object or its LevelEditor component is missing.
LevelEditor* FindEditor() {
  eng::SceneObject* o = eng::Find(kEditorObject);
  return o ? o->GetComponent<LevelEditor>() : nullptr;
}

bool Control() {
  return eng::Input::GetKey(eng::KeyCode::LeftControl) || eng::Input::GetKey(eng::KeyCode::RightControl);
}

}  // namespace

// ---- grid square -------------------------------------------------------------------------

void GridSquareLevelEditor::Describe(eng::ClassBuilder<GridSquareLevelEditor>& c) {
  c.Field("currentTileX", &GridSquareLevelEditor::currentTileX)
      .Field("currentTileY", &GridSquareLevelEditor::currentTileY)
      .Field("editorScript", &GridSquareLevelEditor::editorScript)
      .Method("OnPointerDown", &GridSquareLevelEditor::OnPointerDown)
      .Method("OnPointerEnter", &GridSquareLevelEditor::OnPointerEnter)
      .Method("OnPointerUp", &GridSquareLevelEditor::OnPointerUp);
}

void GridSquareLevelEditor::OnCreate() { editorScript = FindEditor(); }

// Truncated toward zero twice: the square at world 3 is cell 1, the one at 45 cell 22.
int GridSquareLevelEditor::CellOf(float position) { return static_cast<int>(position - 0.5f) / 2; }

// Reads the cell from the square's present world position at each press or drag step, so a square
// that has been moved still reports the cell it stands on.
void GridSquareLevelEditor::ComputeCell() {
  const eng::Vector3 p = GetTransform().Position();
  currentTileX = CellOf(p.x);
  currentTileY = CellOf(p.y);
}

void GridSquareLevelEditor::CheckTile(int tileX, int tileY, bool clicked) {
  if (LevelEditor* editor = editorScript.Get()) editor->CheckTile(tileX, tileY, clicked);
}

// Outside Main mode the press is dropped before mouseDown is set. OnPointerEnter has no mode check
// of its own and relies on this to keep a drag from starting there.
void GridSquareLevelEditor::OnPointerDown() {
  LevelEditor* editor = editorScript.Get();
  if (!editor || editor->currentEditMode != LevelEditor::EditModes::Main) return;
  ComputeCell();
  // Set before the Control branch, so a Control press also counts as held: letting go of Control
  // while still dragging makes the next squares entered act as a normal drag.
  editor->mouseDown = true;
  // With Control held, Platform sends the cell to UpdateTile and stops, CoverTiles goes on to the
  // ordinary CheckTile below, and other tile types do nothing.
  if (Control()) {
    const eng::Vector2 cell(static_cast<float>(currentTileX), static_cast<float>(currentTileY));
    if (editor->tileType == LevelEditor::TileTypes::Platform) editor->UpdateTile(cell, true);
    if (editor->tileType != LevelEditor::TileTypes::CoverTiles) return;
  }
  CheckTile(currentTileX, currentTileY, true);
}

void GridSquareLevelEditor::OnPointerEnter() {
  LevelEditor* editor = editorScript.Get();
  if (!editor || !editor->mouseDown || Control()) return;
  ComputeCell();
  CheckTile(currentTileX, currentTileY, false);
}

// Clears the flag in whatever mode the editor is by now, so a drag can't outlive its press.
void GridSquareLevelEditor::OnPointerUp() {
  if (LevelEditor* editor = editorScript.Get()) editor->mouseDown = false;
}

// ---- cover swatches ----------------------------------------------------------------------

void LevelEditorCoverOverride::Describe(eng::ClassBuilder<LevelEditorCoverOverride>& c) {
  // The broadcasts below reach UpdateColor by this registered string, so the two must change
  // together.
  c.Field("id", &LevelEditorCoverOverride::id)
      .Field("groupController", &LevelEditorCoverOverride::groupController)
      .Field("levelEditorScript", &LevelEditorCoverOverride::levelEditorScript)
      .Field("offButton", &LevelEditorCoverOverride::offButton)
      .Method("OnPointerDown", &LevelEditorCoverOverride::OnPointerDown)
      .Method("UpdateColor", &LevelEditorCoverOverride::UpdateColor)
      .Method("StopOverride", &LevelEditorCoverOverride::StopOverride);
}

void LevelEditorCoverOverride::OnCreate() { mySprite = Object().GetComponent<eng::SpriteRenderer>(); }

// The order matters: the broadcast dims the group's swatches, this one included if it belongs to
// the group, so its own lighting has to come after. The off button lights up too, as there is now
// a choice to clear.
void LevelEditorCoverOverride::OnPointerDown() {
  static const eng::Name kUpdateColor("UpdateColor");
  if (eng::SceneObject* group = groupController.Get()) group->BroadcastMessage(kUpdateColor);
  if (LevelEditor* editor = levelEditorScript.Get()) editor->coverTileSelected = id;
  if (eng::SpriteRenderer* s = mySprite.Get()) s->SetColor(kLit);
  if (eng::HudSprite* off = offButton.Get()) off->SetColor(kLit);
}

void LevelEditorCoverOverride::UpdateColor() {
  if (eng::SpriteRenderer* s = mySprite.Get()) s->SetColor(kDim);
}

// Dims the group for any swatch, but only the one whose id is kNoOverride goes on to reset the
// editor's selection and dim the off button.
void LevelEditorCoverOverride::StopOverride() {
  static const eng::Name kUpdateColor("UpdateColor");
  if (eng::SceneObject* group = groupController.Get()) group->BroadcastMessage(kUpdateColor);
  if (id != kNoOverride) return;
  if (LevelEditor* editor = levelEditorScript.Get()) editor->coverTileSelected = kNoOverride;
  if (eng::HudSprite* off = offButton.Get()) off->SetColor(kDim);
}

// ---- text-field focus --------------------------------------------------------------------

void NameSelectorField::Describe(eng::ClassBuilder<NameSelectorField>& c) {
  c.Field("myText", &NameSelectorField::myText).Method("OnPress", &NameSelectorField::OnPress);
}

// Acts on the press alone; the release arrives here with false and is ignored.
void NameSelectorField::OnPress(bool pressed) {
  if (!pressed) return;
  eng::HudTextInput* input = myText.Get();
  if (!input) return;
  input->SetSelected(true);
  eng::Log::Info("Clicked!");
}

// ---- slot rows ---------------------------------------------------------------------------

void LevelSlotSelected::Describe(eng::ClassBuilder<LevelSlotSelected>& c) {
  c.Field("myText", &LevelSlotSelected::myText)
      .Required()
      .Field("editorScript", &LevelSlotSelected::editorScript)
      .Method("ClickedOn", &LevelSlotSelected::ClickedOn);
}

void LevelSlotSelected::OnCreate() { editorScript = FindEditor(); }

void LevelSlotSelected::ClickedOn() {
  LevelEditor* editor = editorScript.Get();
  const eng::HudLabel* label = myText.Get();
  if (editor && label) editor->LoadLevelRequest(label->text);
}

void SaveLevelSlotSelected::Describe(eng::ClassBuilder<SaveLevelSlotSelected>& c) {
  c.Field("myText", &SaveLevelSlotSelected::myText)
      .Required()
      .Field("editorScript", &SaveLevelSlotSelected::editorScript)
      .Method("ClickedOn", &SaveLevelSlotSelected::ClickedOn);
}

void SaveLevelSlotSelected::OnCreate() { editorScript = FindEditor(); }

void SaveLevelSlotSelected::ClickedOn() {
  LevelEditor* editor = editorScript.Get();
  const eng::HudLabel* label = myText.Get();
  if (!editor || !label) return;
  const std::string& text = label->text;
  // Takes the digits before the first ')': a row reading "7) Cave" gives slot 7. Without a ')'
  // find returns npos, and the whole text goes to ParseInt.
  const std::optional<int> slot = level_text::ParseInt(std::string_view(text).substr(0, text.find(')')));
  // Tests whether a number was parsed, not its value, so slot 0 passes.
  if (!slot) {
    eng::Log::Warning("Level editor: the row \"" + text + "\" names no save slot");
    return;
  }
  editor->SaveDataRequest(*slot);
}

// ---- slot list scrolling -----------------------------------------------------------------

void SlotListScroll::Describe(eng::ClassBuilder<SlotListScroll>& c) {
  c.Field("list", &SlotListScroll::list)
      .Method("ScrollUp", &SlotListScroll::ScrollUp)
      .Method("ScrollDown", &SlotListScroll::ScrollDown);
}

void SlotListScroll::ScrollUp() { ScrollBy(-kRowsPerScroll); }
void SlotListScroll::ScrollDown() { ScrollBy(kRowsPerScroll); }
void SlotListScroll::OnEnable() { ShowPage(); }

// Counts from 0: a list moved up by 460 starts at row 10. Rounding keeps a small float error in
// the height from giving the row before.
int SlotListScroll::FirstShownRow() const {
  const eng::SceneObject* o = list.Get();
  return o ? static_cast<int>(std::lround(o->GetTransform().LocalPosition().y / kRowStep)) : 0;
}

void SlotListScroll::ScrollBy(int rows) {
  eng::SceneObject* o = list.Get();
  if (!o) return;
  // The offset that puts the last row at the page's foot. The clamp needs it not to be negative,
  // so kSlotCount must be at least kRowsShown.
  const float lowest = (LevelEditor::kSlotCount - kRowsShown) * kRowStep;
  eng::Vector3 p = o->GetTransform().LocalPosition();
  p.y = std::clamp(p.y + rows * kRowStep, 0.0f, lowest);
  o->GetTransform().SetLocalPosition(p);
  ShowPage();
}

void SlotListScroll::ShowPage() {
  eng::SceneObject* o = list.Get();
  if (!o) return;
  // A row is on the page when its height in the list's frame is one of the page's row heights.
  const float scrolled = o->GetTransform().LocalPosition().y;
  // Half a step of slack at each end keeps float error from hiding a row: the limits are 373 and
  // -547, while the page's rows stand from 350 down to -524. Scrolled by 460, row 10 lands on 350
  // and shows; row 9 lands on 396 and is hidden.
  const float top = kTopRowY + kRowStep * 0.5f, bottom = kTopRowY - kRowStep * (kRowsShown - 0.5f);
  for (eng::SceneObject* row : o->Children()) {
    const float y = row->GetTransform().LocalPosition().y + scrolled;
    row->SetActive(y < top && y > bottom);
  }
}

void EditorAccessLauncher::Describe(eng::ClassBuilder<EditorAccessLauncher>& c) {
  c.Method("OpenAccessScreen", &EditorAccessLauncher::OpenAccessScreen);
}

void EditorAccessLauncher::OpenAccessScreen() { eng::Engine::Current().LoadScene(kAccessScene); }

// ---- camera fit ------------------------------------------------------------------------

void EditorCameraFit::Describe(eng::ClassBuilder<EditorCameraFit>& c) {
  c.Field("viewCamera", &EditorCameraFit::viewCamera).Required().Field("hudCamera", &EditorCameraFit::hudCamera).Required();
}

// A narrow screen gives 1.78 / 1.25, about 1.42; an aspect of 1.6 not classed as narrow gives
// about 1.11. Wider than 16:9 the quotient falls below 1, and max holds it at 1.
float EditorCameraFit::ZoomFor(int width, int height) {
  const float aspect = IsNarrowScreen(width, height) ? kNarrowestAspect : static_cast<float>(width) / static_cast<float>(height);
  return std::max(1.0f, kLayoutAspect / aspect);
}

void EditorCameraFit::OnStart() {
  const eng::Resolution screen = eng::SystemServices::Current().ScreenSize();
  const float zoom = ZoomFor(screen.width, screen.height);
  for (eng::Camera* camera : {viewCamera.Get(), hudCamera.Get()})
    if (camera != nullptr) camera->orthographicSize *= zoom;
}

// ---- debug line --------------------------------------------------------------------------

void DebugLine::Describe(eng::ClassBuilder<DebugLine>& c) { c.Field("l", &DebugLine::l); }

void DebugLine::OnCreate() {
  eng::LineRenderer* line = l.Get();
  if (!line) return;
  constexpr float kWidth = 0.2f;
  const eng::Color red{1, 0, 0, 1};
  // In world space the line runs from the origin to (10, 10) wherever its object stands.
  line->useWorldSpace = true;
  line->startWidth = line->endWidth = kWidth;
  line->startColor = line->endColor = red;
  line->SetPositionCount(2);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {10, 10, 0});
}

}  // namespace fk
