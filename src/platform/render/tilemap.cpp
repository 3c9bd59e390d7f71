/*
 * Parses the "tiles" scene data of a tilemap, then answers edits, lookups and conversions between
 * cells and positions on the loaded map. FieldCodec<TileCells>::Set takes either form of the data
 * and hands grids to SetGrid; both return an error text, empty on success. A grid with rows or a
 * cell list is built aside and moved into the field once it has parsed completely, while a legend
 * alone edits the existing cells. Each conversion goes through CellSize, so a Grid above the
 * object changes the result of all of them, and world positions first pass through the object's
 * transform.
 */
#include "platform/render/tilemap.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/scene_object.h"

namespace eng {

namespace {

// {"origin": [x, y], "legend": {"#": "rock", "~": {"tile": "lava", "rotation": 90}}, "rows": ["#..#", ...]}:
// the first row is the top one and its first character sits on cell `origin`; '.' and ' ' are empty.
std::string SetGrid(TileCells& field, const nlohmann::json& value, LoadContext& ctx) {
  // Unknown keys are refused before anything is parsed, so a misspelt "rows" is reported instead
  // of being taken for a legend-only repaint.
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.key() != "origin" && it.key() != "legend" && it.key() != "rows") {
      return "tile grid: unknown key \"" + it.key() + "\"";
    }
  }
  int origin[2] = {0, 0};
  if (value.contains("origin")) {
    const nlohmann::json& o = value["origin"];
    if (!o.is_array() || o.size() != 2) return "tile grid: \"origin\" expects [x, y] whole numbers";
    for (size_t k = 0; k < 2; ++k) {
      if (auto e = FieldCodec<int>::Set(origin[k], o[k], ctx); !e.empty()) return "tile grid: origin: " + e;
    }
  }
  if (!value.contains("legend") || !value["legend"].is_object()) return "tile grid needs a \"legend\" object";
  std::map<char, TileCell> legend;
  for (auto it = value["legend"].begin(); it != value["legend"].end(); ++it) {
    const std::string where = "tile grid: legend \"" + it.key() + "\": ";
    // The size counts bytes, so a character that takes several bytes in UTF-8 is refused too; the
    // row loop below also steps byte by byte.
    if (it.key().size() != 1 || it.key() == "." || it.key() == " ") return where + "a key is one character other than '.' and ' '";
    TileCell tile;
    const nlohmann::json& v = it.value();
    if (v.is_string()) {
      tile.tile = v.get<std::string>();
    } else if (v.is_object()) {
      float rotation = 0;
      Vector3 scale{1, 1, 1};
      for (auto f = v.begin(); f != v.end(); ++f) {
        if (f.key() == "tile") {
          if (auto e = FieldCodec<std::string>::Set(tile.tile, f.value(), ctx); !e.empty()) return where + e;
        } else if (f.key() == "rotation") {
          if (auto e = FieldCodec<float>::Set(rotation, f.value(), ctx); !e.empty()) return where + e;
        } else if (f.key() == "scale") {
          if (auto e = FieldCodec<Vector3>::Set(scale, f.value(), ctx); !e.empty()) return where + e;
        } else {
          return where + "unknown key \"" + f.key() + "\"";
        }
      }
      // Built after the loop because rotation and scale may come in either order; whichever is
      // absent keeps its neutral value of 0 or 1.
      tile.transform = Matrix4x4::TRS({}, Quaternion::Euler({0, 0, rotation}), scale);
    } else {
      return where + "expects a tile name or {\"tile\", \"rotation\", \"scale\"}";
    }
    if (tile.tile.empty()) return where + "needs a tile name";
    legend[it.key()[0]] = std::move(tile);
  }
  if (!value.contains("rows")) {
    // A legend alone repaints the cells an earlier grid drew: a template's instance swaps a
    // world's tiles without restating the rows.
    if (value.contains("origin")) return "tile grid: \"origin\" needs \"rows\"";
    // An empty legend falls straight through and changes nothing.
    for (const auto& [key, tile] : legend) {
      bool painted = false;
      for (auto& [cell, drawn] : field.cells) {
        // Cells from a cell list or from SetTile carry key 0, so a legend character passes them
        // by.
        if (drawn.key != key) continue;
        drawn.tile = tile.tile;
        // The transform goes with the name, so a rotation from the earlier legend does not
        // survive. The key stays, which lets a further legend repaint the same cell.
        drawn.transform = tile.transform;
        painted = true;
      }
      if (!painted) return std::string("tile grid: legend \"") + key + "\" repaints no cell of the grid";
    }
    return {};
  }
  if (!value["rows"].is_array()) return "tile grid needs \"rows\", an array of strings";
  TileCells result;
  const nlohmann::json& rows = value["rows"];
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].is_string()) return "tile grid: row " + std::to_string(r) + " is not a string";
    const std::string row = rows[r].get<std::string>();
    for (size_t c = 0; c < row.size(); ++c) {
      if (row[c] == '.' || row[c] == ' ') continue;
      auto tile = legend.find(row[c]);
      if (tile == legend.end()) {
        return "tile grid: row " + std::to_string(r) + " column " + std::to_string(c) + ": '" + row[c] +
               "' is not in the legend";
      }
      // Rows run downwards while y grows upwards, hence the minus: with origin [2, 5], the
      // character at row 1, column 3 lands on cell (5, 4).
      TileCell& drawn = result.cells[{origin[0] + static_cast<int>(c), origin[1] - static_cast<int>(r)}];
      drawn = tile->second;
      // The legend entry was copied with key 0; the character is recorded here so that a later
      // legend can find the cell.
      drawn.key = row[c];
    }
  }
  field = std::move(result);
  return {};
}

}  // namespace

// Replaces the whole field in the list form: cells held before are gone unless the list names them
// again.
std::string FieldCodec<TileCells>::Set(TileCells& field, const nlohmann::json& value, LoadContext& ctx) {
  if (value.is_object()) return SetGrid(field, value, ctx);
  if (!value.is_array()) return std::string("expects an array of tiles or a tile grid, got ") + value.type_name();
  TileCells result;
  for (size_t i = 0; i < value.size(); ++i) {
    const nlohmann::json& t = value[i];
    const std::string where = "tile " + std::to_string(i) + ": ";
    if (!t.is_object()) return where + "expects {\"cell\", \"tile\"}";
    Vector3Int cell;
    TileCell tile;
    Vector3 scale{1, 1, 1};
    float rotation = 0;
    bool hasMatrix = false;
    for (auto it = t.begin(); it != t.end(); ++it) {
      const std::string& key = it.key();
      const nlohmann::json& v = it.value();
      if (key == "cell") {
        // The third number is optional and z stays 0 without it.
        if (!v.is_array() || v.size() < 2 || v.size() > 3) return where + "\"cell\" expects [x, y] whole numbers";
        int xyz[3] = {0, 0, 0};
        for (size_t k = 0; k < v.size(); ++k) {
          if (auto e = FieldCodec<int>::Set(xyz[k], v[k], ctx); !e.empty()) return where + "cell: " + e;
        }
        cell = {xyz[0], xyz[1], xyz[2]};
      } else if (key == "tile") {
        if (auto e = FieldCodec<std::string>::Set(tile.tile, v, ctx); !e.empty()) return where + "tile: " + e;
      } else if (key == "rotation") {
        if (auto e = FieldCodec<float>::Set(rotation, v, ctx); !e.empty()) return where + "rotation: " + e;
      } else if (key == "scale") {
        if (auto e = FieldCodec<Vector3>::Set(scale, v, ctx); !e.empty()) return where + "scale: " + e;
      } else if (key == "matrix") {
        if (!v.is_array() || v.size() != 16) return where + "\"matrix\" expects 16 numbers, column by column";
        for (size_t k = 0; k < 16; ++k) {
          if (auto e = FieldCodec<float>::Set(tile.transform.m[k], v[k], ctx); !e.empty()) return where + "matrix: " + e;
        }
        hasMatrix = true;
      } else {
        return where + "unknown key \"" + key + "\"";
      }
    }
    // Checked by key, since a missing cell would otherwise pass as the valid cell (0, 0, 0).
    if (!t.contains("cell")) return where + "needs a \"cell\"";
    if (tile.tile.empty()) return where + "needs a \"tile\" name";
    // A matrix wins over rotation and scale in the same entry, wherever it stands among the keys.
    if (!hasMatrix) tile.transform = Matrix4x4::TRS({}, Quaternion::Euler({0, 0, rotation}), scale);
    // When two entries name the same cell, the later one replaces the earlier.
    result.cells[cell] = std::move(tile);
  }
  field = std::move(result);
  return {};
}

void Grid::Describe(ClassBuilder<Grid>& c) { c.Field("cellSize", &Grid::cellSize); }

void Tilemap::Describe(ClassBuilder<Tilemap>& c) {
  c.Field("cellSize", &Tilemap::cellSize)
      .Field("tileAnchor", &Tilemap::tileAnchor)
      .Field("color", &Tilemap::color_)
      .Field("tiles", &Tilemap::cells_);
}

// Scene data writes color_ directly through the field, bypassing the clamp in SetColor, so it is
// applied here.
void Tilemap::OnCreate() { color_ = color_.Clamped(); }

// Looked up on each call, so a changed Grid size takes effect at once; the tilemap's own cellSize
// is then ignored.
Vector3 Tilemap::CellSize() const {
  if (const Grid* grid = Object().GetComponentInParent<Grid>()) return grid->cellSize;
  return cellSize;
}

// The version rises even when the cell was already empty or already held this tile, which can cost
// a needless rebuild but does not miss a change.
void Tilemap::SetTile(Vector3Int cell, std::string_view tile) {
  ++version_;
  if (tile.empty()) {
    cells_.cells.erase(cell);
    return;
  }
  TileCell& drawn = cells_.cells[cell];
  drawn.tile = std::string(tile);
  drawn.key = 0;  // no longer the grid's drawing
}

// The pointer leads into the map entry: it follows later changes of the name and dangles once the
// cell is cleared.
const std::string* Tilemap::GetTile(Vector3Int cell) const {
  auto it = cells_.cells.find(cell);
  return it == cells_.cells.end() ? nullptr : &it->second.tile;
}

std::string Tilemap::GetTileName(Vector3Int cell) const {
  const std::string* t = GetTile(cell);
  return t ? *t : std::string();
}

void Tilemap::SetTransformMatrix(Vector3Int cell, const Matrix4x4& transform) {
  auto it = cells_.cells.find(cell);
  if (it == cells_.cells.end()) return;  // an empty cell keeps no transform
  it->second.transform = transform;
  ++version_;
}

Matrix4x4 Tilemap::GetTransformMatrix(Vector3Int cell) const {
  auto it = cells_.cells.find(cell);
  return it == cells_.cells.end() ? Matrix4x4::Identity() : it->second.transform;
}

void Tilemap::ClearAllTiles() {
  cells_.cells.clear();
  ++version_;
}

Vector3Int Tilemap::LocalToCell(Vector3 local) const {
  const Vector3 size = CellSize();
  auto axis = [](float v, float s) {
    // The default cell size has z 0; such an axis has a single layer, 0, and must not be divided
    // by.
    if (s == 0) return 0;
    // Floor rather than truncation: with size 1, -0.5 belongs to cell -1, not 0.
    const float c = std::floor(v / s);
    // Casting a float outside the range of int is undefined, so the value is clamped first; NaN
    // and infinity give cell 0.
    return std::isfinite(c) ? static_cast<int>(std::clamp(c, -1e9f, 1e9f)) : 0;
  };
  return {axis(local.x, size.x), axis(local.y, size.y), axis(local.z, size.z)};
}

Vector3 Tilemap::CellToLocal(Vector3Int cell) const {
  const Vector3 size = CellSize();
  return {cell.x * size.x, cell.y * size.y, cell.z * size.z};
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
  return LocalToCell(GetTransform().InverseTransformPoint(world));
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const { return GetTransform().TransformPoint(CellToLocal(cell)); }

Vector3 Tilemap::GetCellCenterWorld(Vector3Int cell) const {
  const Vector3 size = CellSize();
  // The anchor is a fraction of the cell, so it is scaled by the size before it is added. With
  // size 2 and anchor 0.5, cell (2, 3) starts at (4, 6) and its centre is (5, 7), still in local
  // space until the transform is applied.
  return GetTransform().TransformPoint(CellToLocal(cell) + Vector3::Scale(tileAnchor, size));
}

void TilemapRenderer::Describe(ClassBuilder<TilemapRenderer>& c) { c.Inherit<Renderer>(); }

}  // namespace eng
