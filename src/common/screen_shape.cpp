#include "common/screen_shape.h"

#include <cmath>

namespace fk {

bool IsNarrowScreen(int width, int height) {
  if (width <= 0 || height <= 0) return true;
  // Whole-number arithmetic: no float rounding at the 1.4 edge.
  return (static_cast<long long>(width) * 10) / height <= 13;
}

}  // namespace fk
