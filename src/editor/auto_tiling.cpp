/*
 * Chooses the tile pieces of the level editor's platform and lava maps from which surrounding
 * cells are filled. CheckPlatformTile changes one cell and re-picks the cells around and beyond
 * it; UpdatePlatformTile gathers the surroundings and PickPlatformEntry decides. CheckLavaTile
 * does the same for lava, which needs a platform tile in its cell and may rewrite that tile. Grid
 * cells count from 1, and entries are indices into the palettes held by Layers.
 */
#include "editor/auto_tiling.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.h"

namespace fk::auto_tiling {

namespace {

// Fallback of the single-neighbour and lone cases, by row.
constexpr int kBottomRowEntry = 1;
constexpr int kTopRowEntry = 7;
constexpr int kLoneEntryUnderground = 4;
constexpr int kLoneEntryOthers = 54;
// Palettes this long have the single-neighbour and straight-run pieces.
constexpr int kRunPiecesPalette = 20;

// Diagonal corner entries (Control), by corner.
constexpr int kDiagUL = 12, kDiagDL = 10, kDiagUR = 11, kDiagDR = 9;

// Platform entries the lava rewrites to.
constexpr int kLavaLeftWallUnderground = 5;
// Outside the underground, used for the left column and for lava in straight platform runs.
constexpr int kLavaSideOthers = 55;
constexpr int kLavaRightWall = 3;

eng::Vector3Int Cell(int x, int y) { return {x, y, 0}; }

bool Has(const eng::Tilemap& map, int x, int y) { return map.HasTile(Cell(x, y)); }

// Anything past the grid's edge counts as empty: a cell in column kGridWidth has no right
// neighbour even if the map holds a tile beyond it.
Neighbours PlatformNeighbours(const eng::Tilemap& platform, int x, int y) {
  Neighbours n;
  n.up = y < kGridHeight && Has(platform, x, y + 1);
  n.down = y > 1 && Has(platform, x, y - 1);
  n.left = x > 1 && Has(platform, x - 1, y);
  n.right = x < kGridWidth && Has(platform, x + 1, y);
  return n;
}

int Count(Neighbours n) { return int(n.up) + int(n.down) + int(n.left) + int(n.right); }

int Fallback(int row, bool underground) {
  if (row == 1) return kBottomRowEntry;
  if (row == kGridHeight) return kTopRowEntry;
  return underground ? kLoneEntryUnderground : kLoneEntryOthers;
}

// Four ways to choose by two flags: only the first, only the second, both, neither.
int ByTwo(bool first, bool second, int both, int none, int onlyFirst, int onlySecond) {
  if (first && second) return both;
  if (!first && !second) return none;
  return first ? onlyFirst : onlySecond;
}

// An entry outside the palette is logged and the cell keeps what it had; what names the palette in
// the message.
void SetEntry(eng::Tilemap& map, const std::vector<std::string>& palette, int x, int y, int entry, const char* what) {
  if (entry < 0 || entry >= static_cast<int>(palette.size())) {
    eng::Log::Error(std::string("Level editor: the ") + what + " palette has no entry " + std::to_string(entry) +
                    " (it holds " + std::to_string(palette.size()) + ")");
    return;
  }
  map.SetTile(Cell(x, y), palette[entry]);
}

}  // namespace

// Decides from its arguments alone and changes no map. The number of filled sides picks the group,
// then the diagonals pick the piece; -1 means the cell stays as it is.
int PickPlatformEntry(Neighbours n, EmptyDiagonals d, int row, bool isDiag, bool underground, int paletteSize,
                      bool keepsDiagonalCorner) {
  const bool runs = paletteSize >= kRunPiecesPalette;
  switch (Count(n)) {
    case 0:
    case 1:
      // At most one side is filled here, so the order of these tests does not matter. With only
      // the cell below filled, a palette of 20 gives 23, while a shorter one in row 1 gives 1.
      if (runs && n.up) return 24;
      if (runs && n.down) return 23;
      if (runs && n.left) return 22;
      if (runs && n.right) return 19;
      return Fallback(row, underground);
    case 2: {
      if (n.up && n.down) return runs ? 21 : 4;
      if (n.left && n.right) {
        if (runs) return 20;
        return row == 1 ? kBottomRowEntry : row == kGridHeight ? kTopRowEntry : 4;
      }
      // A corner: its diagonal lies between the two neighbours.
      struct Corner {
        int diag, underground, filled, empty;
        bool diagonalEmpty;
      };
      // Straight runs have returned by now, so the last branch is down and right. With up and left
      // filled outside the underground, an empty up-left diagonal gives 28 and a filled one 8.
      const Corner c = n.up && n.left     ? Corner{kDiagUL, 8, 8, 28, d.upLeft}
                       : n.down && n.left ? Corner{kDiagDL, 2, 2, 26, d.downLeft}
                       : n.up && n.right  ? Corner{kDiagUR, 6, 6, 27, d.upRight}
                                          : Corner{kDiagDR, 0, 0, 25, d.downRight};
      // An explicit request for the diagonal piece wins over the keep rule, and the keep rule wins
      // over the normal corner.
      if (isDiag) return c.diag;
      if (keepsDiagonalCorner) return -1;
      if (underground) return c.underground;
      return c.diagonalEmpty ? c.empty : c.filled;
    }
    // The flags passed to ByTwo mean filled, the reverse of EmptyDiagonals. With the top open,
    // down-left filled and down-right empty, the result is 52; with both empty it is 29.
    case 3: {
      // The open side's opposite diagonals decide (first, second).
      if (!n.up) return underground ? 1 : ByTwo(!d.downLeft, !d.downRight, 1, 29, 52, 53);
      if (!n.down) return underground ? 7 : ByTwo(!d.upLeft, !d.upRight, 7, 30, 50, 51);
      if (!n.left) return underground ? 3 : ByTwo(!d.upRight, !d.downRight, 3, 32, 48, 46);
      return underground ? 5 : ByTwo(!d.upLeft, !d.downLeft, 5, 31, 49, 47);
    }
    default: {
      if (underground) return 4;
      // With all four sides filled, only the diagonals tell the pieces apart: none empty gives 4,
      // up-left and down-right empty give 37, all empty give 17.
      const int empty = int(d.upLeft) + int(d.upRight) + int(d.downLeft) + int(d.downRight);
      switch (empty) {
        case 0: return 4;
        case 1: return d.downRight ? 13 : d.downLeft ? 14 : d.upRight ? 15 : 16;
        case 2:
          if (d.upLeft && d.upRight) return 42;
          if (d.downLeft && d.downRight) return 43;
          if (d.upRight && d.downRight) return 44;
          if (d.upLeft && d.downLeft) return 45;
          if (d.upLeft && d.downRight) return 37;
          return 38;  // UR and DL
        // Looks for the one filled diagonal instead; the last return is down-right.
        case 3:
          if (!d.upLeft) return 36;
          if (!d.upRight) return 35;
          if (!d.downLeft) return 34;
          return 33;
        default: return 17;
      }
    }
  }
}

// Re-picks the piece of a filled cell; an empty cell stays empty, so a sweep cannot add platforms.
void UpdatePlatformTile(Layers& layers, int x, int y, bool isDiag) {
  const std::string* current = layers.platform.GetTile(Cell(x, y));
  if (!current) return;
  const Neighbours n = PlatformNeighbours(layers.platform, x, y);
  EmptyDiagonals d;
  // Unlike PlatformNeighbours, these have no grid limits: for x = 1 the left diagonals ask the map
  // about column 0.
  d.upLeft = !Has(layers.platform, x - 1, y + 1);
  d.upRight = !Has(layers.platform, x + 1, y + 1);
  d.downLeft = !Has(layers.platform, x - 1, y - 1);
  d.downRight = !Has(layers.platform, x + 1, y - 1);

  // The keep rule: a cell that shows this corner's diagonal piece stays so.
  bool keeps = false;
  if (Count(n) == 2 && !(n.up && n.down) && !(n.left && n.right)) {
    const int diag = n.up && n.left ? kDiagUL : n.down && n.left ? kDiagDL : n.up && n.right ? kDiagUR : kDiagDR;
    // The size test must come first, or a short palette would be indexed past its end. Only the
    // piece of the present corner is kept; another corner's diagonal is picked anew.
    keeps = diag < static_cast<int>(layers.platformTiles.size()) && *current == layers.platformTiles[diag];
  }
  const int entry = PickPlatformEntry(n, d, y, isDiag, layers.underground,
                                      static_cast<int>(layers.platformTiles.size()), keeps);
  if (entry >= 0) SetEntry(layers.platform, layers.platformTiles, x, y, entry, "platform");
}

void CheckPlatformTile(Layers& layers, int x, int y, bool erase) {
  if (erase) {
    layers.platform.SetTile(Cell(x, y), "");
  } else {
    // UpdatePlatformTile ignores an empty cell, so a block has to be there first.
    SetEntry(layers.platform, layers.platformTiles, x, y, kPlainBlock, "platform");
    UpdatePlatformTile(layers, x, y, false);
  }
  // Starts one column left and one row down, so that all eight surrounding cells are covered, and
  // runs on to the far corner. For (5, 3) it begins at (4, 2). Picks depend on which cells are
  // filled and on the cell's own piece, so the visiting order does not matter.
  for (int i = std::max(1, x - 1); i <= kStoredWidth; ++i) {
    for (int j = std::max(1, y - 1); j <= kGridHeight; ++j) {
      if (Has(layers.platform, i, j)) UpdatePlatformTile(layers, i, j, false);
    }
  }
}

void SetLavaRotation(eng::Tilemap& lava, int x, int y, int degrees) {
  lava.SetTransformMatrix(Cell(x, y), eng::Matrix4x4::TRS({}, eng::Quaternion::Euler({0, 0, float(degrees)}), {1, 1, 1}));
}

// Recovers the angle from the matrix that SetLavaRotation writes, as whole degrees from 0 to 359.
// atan2 returns 270 as about -90; rounding removes the float error, and adding 360 gives 270
// again.
int LavaRotation(const eng::Tilemap& lava, int x, int y) {
  const eng::Matrix4x4 m = lava.GetTransformMatrix(Cell(x, y));
  const double degrees = std::atan2(m.At(1, 0), m.At(0, 0)) * 180.0 / std::numbers::pi;
  const int whole = static_cast<int>(std::lround(degrees));
  return ((whole % 360) + 360) % 360;
}

namespace {

void SweepLava(Layers& layers, int x, int y) {
  for (int i = std::max(1, x - 1); i <= kStoredWidth; ++i) {
    for (int j = std::max(1, y - 1); j <= kGridHeight; ++j) {
      // canLoop is false here, since a true value would make each visited cell start another
      // sweep.
      if (Has(layers.lava, i, j)) CheckLavaTile(layers, i, j, false, false);
    }
  }
}

struct LavaPiece {
  int entry = -1;  // -1: nothing is set
  int rotation = 0;
  int platform = -1;  // the platform cell's new entry, -1 to leave it
};

// Only reads the maps. Platform neighbours choose the group and lava neighbours the variant; a
// default LavaPiece means no change.
LavaPiece PickLava(const Layers& layers, int x, int y) {
  const Neighbours p = PlatformNeighbours(layers.platform, x, y);
  auto lava = [&](int dx, int dy) { return Has(layers.lava, x + dx, y + dy); };
  const bool lu = lava(0, 1), ld = lava(0, -1), ll = lava(-1, 0), lr = lava(1, 0);
  // Only the first, only the second, or both or neither.
  auto pick = [](bool first, bool second, LavaPiece onlyFirst, LavaPiece onlySecond, LavaPiece other) {
    return first && !second ? onlyFirst : second && !first ? onlySecond : other;
  };
  switch (Count(p)) {
    case 2:
      // With platform up and left and lava only above, this gives entry 34 turned 270 degrees and
      // platform entry 12. The keep rule in UpdatePlatformTile then preserves that diagonal while
      // the corner lasts.
      if (p.up && p.left) return pick(lu, ll, {34, 270, kDiagUL}, {23, 180, kDiagUL}, {10, 180, kDiagUL});
      if (p.down && p.left) return pick(ld, ll, {32, 270, kDiagDL}, {22, 0, kDiagDL}, {5, 0, kDiagDL});
      if (p.up && p.right) return pick(lu, lr, {33, 90, kDiagUR}, {22, 180, kDiagUR}, {5, 180, kDiagUR});
      if (p.down && p.right) return pick(ld, lr, {31, 90, kDiagDR}, {23, 0, kDiagDR}, {10, 0, kDiagDR});
      if (layers.underground) return {};
      // Only straight runs get here: p.up means up and down are filled, otherwise left and right.
      return p.up ? LavaPiece{6, 270, kLavaSideOthers} : LavaPiece{8, 270, kLavaSideOthers};
    case 3:
      // One side is open, and the last return is the open top. These pieces leave the platform
      // tile alone.
      if (!p.right) return pick(lu, ld, {1, 180}, {0, 0}, {4, 0});
      if (!p.left) return pick(lu, ld, {0, 180}, {1, 0}, {4, 180});
      if (!p.down) return pick(ll, lr, {35, 90}, {36, 90}, {8, 90});
      return pick(ll, lr, {3, 270}, {13, 270}, {8, 270});
    case 4: {
      auto empty = [&](int dx, int dy) { return !Has(layers.platform, x + dx, y + dy); };
      const bool ul = empty(-1, 1), ur = empty(1, 1), dl = empty(-1, -1), dr = empty(1, -1);
      if (int(ul) + int(ur) + int(dl) + int(dr) != 1) return {};
      // The empty diagonal names a first (X) and a second (Y) lava neighbour.
      struct Row {
        bool xLava, yLava;
        LavaPiece noX, xOnly, both;
      };
      // X is the horizontal neighbour and Y the vertical one. With up-left empty, lava on the left
      // but not above gives entry 20 at 90 degrees; without lava on the left it is entry 28,
      // whatever lies above.
      const Row row = ul   ? Row{ll, lu, {28, 0}, {20, 90}, {24, 0}}
                      : ur ? Row{lr, lu, {27, 180}, {2, 90}, {21, 0}}
                      : dl ? Row{ll, ld, {27, 0}, {2, 270}, {21, 180}}
                           : Row{lr, ld, {28, 180}, {20, 270}, {24, 180}};
      if (!row.xLava) return row.noX;
      return row.yLava ? row.both : row.xOnly;
    }
    default:
      return {};
  }
}

}  // namespace

// canLoop marks the call for the edited cell, and erase counts only together with it. Erasing
// comes before the platform test, so lava can be removed where the platform is already gone.
void CheckLavaTile(Layers& layers, int x, int y, bool canLoop, bool erase) {
  if (canLoop && erase) {
    layers.lava.SetTile(Cell(x, y), "");
    SweepLava(layers, x, y);
    return;
  }
  if (!Has(layers.platform, x, y)) return;

  // Side cells take a fixed piece, whatever their neighbours, and sweep nothing.
  LavaPiece side;
  // Columns are tested before rows, so the grid's corner cells take the column piece.
  if (x == 1) {
    side = {6, 180, layers.underground ? kLavaLeftWallUnderground : kLavaSideOthers};
  } else if (x == kGridWidth) {
    side = {8, 0, kLavaRightWall};
  } else if (y == 1) {
    side = {8, 270};
  } else if (y == kGridHeight) {
    side = {6, 90};
  }
  auto apply = [&](const LavaPiece& piece) {
    if (piece.entry < 0) return;
    SetEntry(layers.lava, layers.lavaTiles, x, y, piece.entry, "lava");
    SetLavaRotation(layers.lava, x, y, piece.rotation);
    if (piece.platform >= 0) SetEntry(layers.platform, layers.platformTiles, x, y, piece.platform, "platform");
  };
  if (side.entry >= 0) {
    apply(side);
    return;
  }
  // PickLava would change nothing here either; returning early also skips the sweep.
  if (Count(PlatformNeighbours(layers.platform, x, y)) < 2) return;
  apply(PickLava(layers, x, y));
  // Must follow apply, because the neighbours' picks look at whether this cell holds lava.
  if (canLoop) SweepLava(layers, x, y);
}

}  // namespace fk::auto_tiling
