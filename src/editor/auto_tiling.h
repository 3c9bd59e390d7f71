#pragma once
// Neighbour-based auto-tiling of the editor's platform and ground-lava layers. The user only
// says where platform and lava lie; these pick each cell's palette entry (and a lava cell's
// rotation) from which of its eight neighbours hold platform or lava, and sweep the cells to
// the right of and above a change so that edges and corners always match.
//
// Cells are the editor grid's (x 1..24, y 1..14, painted 1..22), tilemap cell (x, y, 0).

#include <string>
#include <vector>

#include "platform/render/tilemap.h"

namespace fk::auto_tiling {

inline constexpr int kGridWidth = 22;   // columns that count as neighbours
inline constexpr int kStoredWidth = 24;  // columns swept (a loaded text can fill 23 and 24)
inline constexpr int kGridHeight = 14;

// Platform palette entries with a fixed meaning.
inline constexpr int kPlainBlock = 4;
inline constexpr int kBreakableMarker = 18;

struct Layers {
  eng::Tilemap& platform;
  eng::Tilemap& lava;
  const std::vector<std::string>& platformTiles;
  const std::vector<std::string>& lavaTiles;
  bool underground;  // the tables tell only Underground apart
};

// Orthogonal neighbours that hold platform, inside the 22 x 14 grid.
struct Neighbours {
  bool up = false, down = false, left = false, right = false;
};
// Diagonals that hold no platform (read without bounds: outside the layer they are empty).
struct EmptyDiagonals {
  bool upLeft = false, upRight = false, downLeft = false, downRight = false;
};

// The platform entry for a cell from its neighbours (the decision tables). `currentTile` is the
// cell's present tile, for the keep rule of a diagonal corner; returns -1 to keep the cell.
int PickPlatformEntry(Neighbours n, EmptyDiagonals d, int row, bool isDiag, bool underground, int paletteSize,
                      bool keepsDiagonalCorner);

// Paints (or with `erase` erases) a platform cell, then sweeps the cells from (x-1, y-1) up to
// (24, 14) and picks them again.
void CheckPlatformTile(Layers& layers, int x, int y, bool erase);
// Picks one cell again; nothing for an empty cell. isDiag: a Control press, turning a
// two-neighbour corner into its diagonal corner.
void UpdatePlatformTile(Layers& layers, int x, int y, bool isDiag);

// Lays lava into platform (or with `erase` and canLoop removes it), rewriting the platform
// piece underneath where the lava needs it; canLoop false is one cell of a sweep.
void CheckLavaTile(Layers& layers, int x, int y, bool canLoop, bool erase);

// The rotation about z of a lava cell, as the cell's transform.
void SetLavaRotation(eng::Tilemap& lava, int x, int y, int degrees);
int LavaRotation(const eng::Tilemap& lava, int x, int y);

}  // namespace fk::auto_tiling
