#pragma once

namespace fk {
// Registers the menus' components so that scene data can name them (the app and tests call it).
void RegisterMenusComponents();
}  // namespace fk
