#include "editor/editor_components.h"

namespace fk {

void RegisterEditorComponents() {}

}  // namespace fk
