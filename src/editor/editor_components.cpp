#include "editor/editor_components.h"

#include "editor/emailer.h"
#include "editor/level_editor.h"
#include "editor/password_manager.h"

namespace fk {

void RegisterEditorComponents() {
  eng::RegisterComponent<LevelEditor>();
  eng::RegisterComponent<Emailer>();
  eng::RegisterComponent<passwordManager>();
}

}  // namespace fk
