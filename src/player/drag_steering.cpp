/*
 * Turns finger movement into a walking direction. Press sets the reference point, and Drag adds
 * each movement and compares the sum with the extreme.
 */
#include "player/drag_steering.h"

namespace fk {

void DragSteering::Press(float x) {
  currentDir = 0;
  initialPos = dragValue = minMaxX = x;
}

DragSteering::Step DragSteering::Drag(float dx, int maxRange) {
  dragValue += dx;
  const float v = dragValue, m = minMaxX, r = static_cast<float>(maxRange), half = r / 2;
  auto change = [&](int to) {
    // Each change restarts the measuring here. With range 100 and a press at 200, 251 starts
    // walking right; after reaching 300, 249 stops it.
    minMaxX = v;
    currentDir = to;
    return Step{true, to, static_cast<float>(to)};
  };
  switch (currentDir) {
    case 0:
      if (v < m - half) return change(-1);
      if (v > m + half) return change(1);
      return {false, 0, 0};
    case 1:
      if (v > m) {
        minMaxX = v;  // the extreme moves on
        return {false, 1, 1};
      }
      // Tested before the half range, which such a drag also exceeds.
      if (v < m - r) return change(-1);
      if (v < m - half) return change(0);
      return {false, 1, 1};
    default:
      if (v < m) {
        minMaxX = v;
        return {false, -1, -1};
      }
      if (v > m + r) return change(1);
      if (v > m + half) return change(0);
      return {false, -1, -1};
  }
}

}  // namespace fk
