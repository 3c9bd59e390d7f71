#pragma once

namespace fk {
// Registers the level-play components so that scene data can name them (the app and tests call it).
void RegisterPlayComponents();
}  // namespace fk
