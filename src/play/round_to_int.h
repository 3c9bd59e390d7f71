#pragma once
// Rounding as the game's figures use it: to the nearest integer, halves to the even neighbour
// (22.5 -> 22, 23.5 -> 24).

#include <cmath>

namespace fk {

inline int RoundToInt(double value) {
  const double low = std::floor(value);
  const double rest = value - low;
  int result = static_cast<int>(low);
  if (rest > 0.5 || (rest == 0.5 && result % 2 != 0)) ++result;
  return result;
}

}  // namespace fk
