/*
 * Hands the editor's component types to the engine, one call per type, so that a scene can name
 * them; a new component of editor_controls.h needs its own line here, run before a scene that uses
 * it loads.
 */
#include "editor/editor_components.h"

#include "editor/editor_controls.h"
#include "editor/emailer.h"
#include "editor/level_editor.h"
#include "editor/password_manager.h"

namespace fk {

void RegisterEditorComponents() {
  eng::RegisterComponent<LevelEditor>();
  eng::RegisterComponent<Emailer>();
  eng::RegisterComponent<passwordManager>();
  eng::RegisterComponent<GridSquareLevelEditor>();
  eng::RegisterComponent<LevelEditorCoverOverride>();
  eng::RegisterComponent<NameSelectorField>();
  eng::RegisterComponent<LevelSlotSelected>();
  eng::RegisterComponent<SaveLevelSlotSelected>();
  eng::RegisterComponent<DebugLine>();
  eng::RegisterComponent<SlotListScroll>();
  eng::RegisterComponent<EditorAccessLauncher>();
  eng::RegisterComponent<EditorCameraFit>();
}

}  // namespace fk
