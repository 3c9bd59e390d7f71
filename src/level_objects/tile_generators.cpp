/*
 * Fills a decoration tilemap from a painted one, once, when the component starts. Both generators
 * walk a fixed rectangle of cells, pick the painted tiles they care about, turn the number in the
 * tile's name into a table index and write that entry with the painted tile's transform. A bad
 * name or index is logged and costs only its own cell.
 */
#include "level_objects/tile_generators.h"

#include <charconv>

#include "platform/core/log.h"

namespace fk {

namespace tiles {
// Everything after the first underscore must be one number: "groundLava_3" gives 3, but
// "ground_lava_3" gives nothing, because "lava_3" is not a number. Values too large for int are
// refused as well. A negative number such as "a_-2" does pass, so callers check the range.
std::optional<int> TileIndex(std::string_view name) {
  const size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  const std::string_view digits = name.substr(underscore + 1);
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return value;
}
}  // namespace tiles

namespace {

// The table entry a painted tile names, or null (logged) when its name breaks the naming rule.
const std::string* TableTile(const std::string& owner, const std::string& tile, eng::Vector3Int cell,
                             const std::vector<std::string>& table) {
  const std::optional<int> n = tiles::TileIndex(tile);
  // The result points into the caller's table and stays valid only while that vector is unchanged.
  if (n && *n >= 0 && static_cast<size_t>(*n) < table.size()) return &table[static_cast<size_t>(*n)];
  eng::Log::Error(owner + ": tile '" + tile + "' at cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                  ") names no entry of its table of " + std::to_string(table.size()) + " tiles; cell left empty");
  return nullptr;
}

void Copy(eng::Tilemap& from, eng::Tilemap& to, eng::Vector3Int cell, const std::string& tile) {
  to.SetTile(cell, tile);
  // Carries over the cell's matrix, so a painted tile that was rotated or mirrored gets a
  // counterpart turned the same way.
  to.SetTransformMatrix(cell, from.GetTransformMatrix(cell));
}

}  // namespace

void LavaTileGenerator::Describe(eng::ClassBuilder<LavaTileGenerator>& c) {
  c.Field("lavaBaseTilemap", &LavaTileGenerator::lavaBaseTilemap)
      .Field("lavaOnlyTilemap", &LavaTileGenerator::lavaOnlyTilemap)
      .Required()
      .Field("lavaTiles", &LavaTileGenerator::lavaTiles);
}

void LavaTileGenerator::OnStart() {
  eng::Tilemap* base = lavaBaseTilemap.Get();
  eng::Tilemap* lava = lavaOnlyTilemap.Get();
  if (base == nullptr || lava == nullptr) {
    eng::Log::Error("LavaTileGenerator on '" + Object().GetName() + "': lavaBaseTilemap and lavaOnlyTilemap must be set");
    return;
  }
  const std::string owner = "LavaTileGenerator on '" + Object().GetName() + "'";
  // Covers x from -30 to 29 and y from -10 to 12 inclusive; lava painted outside this area gets no
  // counterpart.
  for (int x = -30; x < 30; ++x) {
    for (int y = -10; y <= 12; ++y) {
      const eng::Vector3Int cell(x, y, 0);
      const std::string* name = base->GetTile(cell);
      // An unpainted cell is skipped, so the lava tilemap keeps whatever it already holds there,
      // unlike the highlight generator, which overwrites such cells.
      if (name == nullptr) continue;
      const std::string tile = *name;
      if (tile.find("Lava") == std::string::npos) {
        lava->SetTile(cell, "");
      } else if (const std::string* lavaTile = TableTile(owner, tile, cell, lavaTiles)) {
        Copy(*base, *lava, cell, *lavaTile);
      } else {
        lava->SetTile(cell, "");
      }
    }
  }
  eng::Log::Info("Done");
}

void LevelHighlightsGenerator::Describe(eng::ClassBuilder<LevelHighlightsGenerator>& c) {
  c.Field("platformTilemap", &LevelHighlightsGenerator::platformTilemap)
      .Field("highlightTilemap", &LevelHighlightsGenerator::highlightTilemap)
      .Required()
      .Field("highlightTiles", &LevelHighlightsGenerator::highlightTiles);
}

void LevelHighlightsGenerator::OnStart() {
  eng::Tilemap* platforms = platformTilemap.Get();
  eng::Tilemap* highlights = highlightTilemap.Get();
  if (platforms == nullptr || highlights == nullptr) {
    eng::Log::Error("LevelHighlightsGenerator on '" + Object().GetName() +
                    "': platformTilemap and highlightTilemap must be set");
    return;
  }
  const std::string owner = "LevelHighlightsGenerator on '" + Object().GetName() + "'";
  // Covers -100 to 99 on both axes, 40,000 cells in all.
  for (int x = -100; x < 100; ++x) {
    for (int y = -100; y < 100; ++y) {
      const eng::Vector3Int cell(x, y, 0);
      const std::string* name = platforms->GetTile(cell);
      const bool underground = name && (name->starts_with("undergroundT") || name->starts_with("undergroundB"));
      if (!underground) {
        highlights->SetTile(cell, "");
        continue;
      }
      const std::optional<int> n = tiles::TileIndex(*name);
      // Tested before the table lookup, so these two numbers are never logged as errors, even when
      // the table is too short to hold them.
      if (n && (*n == 7 || *n == 24)) {  // these edge pieces carry no highlight
        highlights->SetTile(cell, "");
      } else if (const std::string* tile = TableTile(owner, *name, cell, highlightTiles)) {
        Copy(*platforms, *highlights, cell, *tile);
      } else {
        highlights->SetTile(cell, "");
      }
    }
  }
  eng::Log::Info("Done");
}

}  // namespace fk
