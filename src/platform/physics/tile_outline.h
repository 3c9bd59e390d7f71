#pragma once
// Merged outlines of a set of filled grid cells: the boundary between filled and empty cells
// as closed loops, with no seams between neighbouring cells and straight runs merged into one
// segment. Loops keep the solid side on their left: outer outlines run counter-clockwise,
// holes clockwise. Cells that touch only at a corner get separate loops.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace eng {

struct CellCoord {
  int x = 0, y = 0;
  friend bool operator==(const CellCoord&, const CellCoord&) = default;
};

// Cell (x, y) covers origin + [x, x + 1) × [y, y + 1) scaled by cellSize. offsetDistance moves
// every outline outwards by that much; vertices closer than vertexDistance to the last kept
// one are dropped.
std::vector<std::vector<Vector2>> TraceCellOutlines(const std::vector<CellCoord>& cells, Vector2 cellSize,
                                                    Vector2 origin, float offsetDistance = 0,
                                                    float vertexDistance = 0);

}  // namespace eng
