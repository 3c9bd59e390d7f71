#pragma once
// The screen shapes that switch layouts: edge covers, camera bands, touch-button places.

namespace fk {

// floor(width / height x 10) <= 13, i.e. an aspect ratio below 1.4 (1280 x 1024 is narrow).
// A screen without a positive size counts as narrow, the safe layout.
bool IsNarrowScreen(int width, int height);

}  // namespace fk
