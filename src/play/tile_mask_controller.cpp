/*
 * Compares the stored game mode with "hard" at start to switch the masks.
 */
#include "play/tile_mask_controller.h"

#include "common/stored_keys.h"

namespace fk {

void TileMaskController::Describe(eng::ClassBuilder<TileMaskController>& c) {
  c.Field("tileMaskEasy", &TileMaskController::tileMaskEasy).Field("tileMaskHard", &TileMaskController::tileMaskHard);
}

void TileMaskController::OnStart() {
  // Without a hard mask the easy one stays on, even in hard mode.
  const bool hard = tileMaskHard && Read(keys::kGameMode) == "hard";
  if (tileMaskEasy) tileMaskEasy->SetActive(!hard);
  if (tileMaskHard) tileMaskHard->SetActive(hard);
}

}  // namespace fk
