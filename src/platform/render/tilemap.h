#pragma once
// A tilemap: a tile name and a 4x4 transform per cell, a tint, and the conversions between
// world positions and cells through the object's transform (a mirrored segment mirrors its
// tilemaps). TilemapRenderer draws it; the physics composite collider reads its cells.
//
// Scene data for "tiles", either a grid of rows of characters with a legend (the top row first;
// its first character is cell `origin`; '.' and ' ' leave a cell empty):
//   {"origin": [x, y], "legend": {"#": "rock", "/": {"tile": "rock", "rotation": 90}},
//    "rows": ["#....#", "######"]}
// A grid with a legend and no rows repaints the cells the earlier grid drew with those
// characters (how a template's instance swaps its tiles): {"legend": {"#": "sand"}}.
// or a list of cells: [{"cell": [x, y], "tile": "name",
//                      "rotation": degrees, "scale": [x, y, z]} or "matrix": [16 numbers]]

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_types.h"
#include "platform/core/math.h"
#include "platform/render/renderer.h"

namespace eng {

struct Vector3Int {
  int x = 0, y = 0, z = 0;
  constexpr Vector3Int() = default;
  constexpr Vector3Int(int ax, int ay, int az = 0) : x(ax), y(ay), z(az) {}
  constexpr bool operator==(const Vector3Int&) const = default;
  // Row by row from the bottom, then by x: the order cells are visited in.
  constexpr bool operator<(const Vector3Int& o) const {
    if (z != o.z) return z < o.z;
    if (y != o.y) return y < o.y;
    return x < o.x;
  }
};

struct TileCell {
  std::string tile;
  Matrix4x4 transform;  // the tile's own transform inside its cell (rotation, mirroring)
  char key = 0;         // the legend character a tile grid drew it with; 0 otherwise
};

// The cells of a tilemap, as a field type so that scene data can paint them.
struct TileCells {
  std::map<Vector3Int, TileCell> cells;
};

template <>
struct FieldCodec<TileCells> {
  static constexpr bool kHoldsRefs = false;
  static const char* TypeName() { return "tiles"; }
  static std::string Set(TileCells& field, const nlohmann::json& value, LoadContext& ctx);
};

// The cell size shared by the tilemaps under it.
class Grid : public Component {
  FK_COMPONENT(Grid)

 public:
  Vector3 cellSize{1, 1, 0};
};

class Tilemap : public Component {
  FK_COMPONENT(Tilemap)

 public:
  // Used when no Grid sits on this object or a parent.
  Vector3 cellSize{1, 1, 0};
  // Where a tile sits in its cell, as a fraction of the cell (the centre by default).
  Vector3 tileAnchor{0.5f, 0.5f, 0};

  Vector3 CellSize() const;

  // An empty name clears the cell. Setting a tile keeps the cell's transform.
  void SetTile(Vector3Int cell, std::string_view tile);
  const std::string* GetTile(Vector3Int cell) const;  // null when empty
  std::string GetTileName(Vector3Int cell) const;      // "" when empty
  bool HasTile(Vector3Int cell) const { return GetTile(cell) != nullptr; }
  void SetTransformMatrix(Vector3Int cell, const Matrix4x4& transform);
  Matrix4x4 GetTransformMatrix(Vector3Int cell) const;  // identity for an empty cell
  void ClearAllTiles();
  int TileCount() const { return static_cast<int>(cells_.cells.size()); }
  const std::map<Vector3Int, TileCell>& Cells() const { return cells_.cells; }

  // Bumped on every change of a cell, so that colliders rebuild only when needed.
  uint64_t Version() const { return version_; }

  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c.Clamped(); }

  // World position to the cell that contains it, and a cell's lower-left corner and centre.
  Vector3Int WorldToCell(Vector3 world) const;
  Vector3 CellToWorld(Vector3Int cell) const;
  Vector3 GetCellCenterWorld(Vector3Int cell) const;
  Vector3Int LocalToCell(Vector3 local) const;
  Vector3 CellToLocal(Vector3Int cell) const;

  void OnCreate() override;

 private:
  TileCells cells_;
  Color color_ = Color::White();
  uint64_t version_ = 1;
};

class TilemapRenderer : public Renderer {
  FK_COMPONENT(TilemapRenderer)
};

}  // namespace eng
