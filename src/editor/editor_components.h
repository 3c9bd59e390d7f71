#pragma once

namespace fk {

// Registers the level editor's scene components, so that the editor scene can name them.
void RegisterEditorComponents();

}  // namespace fk
