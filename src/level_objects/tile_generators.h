#pragma once
// Fill decoration tilemaps from a painted tilemap when a scene runs: lava tiles into a lava-only
// tilemap, and highlight tiles for the underground platform tiles. A painted tile names its
// counterpart by the number after the first "_" of its name ("groundLava_3" -> table entry 3).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/tilemap.h"

namespace fk {

namespace tiles {
// The table index a tile name carries after its first "_", if that part is a whole number.
std::optional<int> TileIndex(std::string_view name);
}  // namespace tiles

class LavaTileGenerator : public eng::Component {
 public:
  eng::Ref<eng::Tilemap> lavaBaseTilemap;  // the painted tilemap
  eng::Ref<eng::Tilemap> lavaOnlyTilemap;  // the tilemap it fills
  std::vector<std::string> lavaTiles;

  void OnStart() override;

  FK_COMPONENT(LavaTileGenerator)
};

class LevelHighlightsGenerator : public eng::Component {
 public:
  eng::Ref<eng::Tilemap> platformTilemap;   // the painted platform tilemap
  eng::Ref<eng::Tilemap> highlightTilemap;  // the tilemap it fills
  std::vector<std::string> highlightTiles;

  void OnStart() override;

  FK_COMPONENT(LevelHighlightsGenerator)
};

}  // namespace fk
