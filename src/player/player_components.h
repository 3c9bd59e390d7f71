#pragma once

namespace fk {
// Registers the player's components so that scene data can name them (the app and tests call it).
void RegisterPlayerComponents();
}  // namespace fk
