#pragma once
// Registers the platformer framework's components so that scene data can name them.

namespace eng {

void RegisterPlatformerComponents();

}  // namespace eng
