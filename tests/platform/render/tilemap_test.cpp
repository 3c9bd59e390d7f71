/*
 * Tests a tilemap in two ways: by calling its cell and coordinate methods directly, and by loading
 * scene text that paints cells and then querying the map. The loading tests share one path: the
 * JSON goes through the scene loader, the first root is instantiated, and the checks run on that
 * live instance. Malformed tile data is spliced into an otherwise complete scene, and the text the
 * loader returns is searched for the expected reason. The last test stands outside the fixture
 * because it needs an engine configured with its own assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/render/render_system.h"
#include "platform/render/tilemap.h"

namespace {

// GoogleTest builds a new fixture for each test, so objects created in one test's engine do not
// carry over to the next. The engine member already exists when SetUp registers the component
// types, which still happens ahead of the test body.
class TilemapTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::RegisterRenderComponents(); }
  eng::Engine engine;
};

// The map has no cell size set on itself; the 2 by 2 cells come from the Grid on its parent. World
// to cell divides and rounds down, not toward zero: 43 / 2 = 21.5 gives 21, while -0.01 / 2 gives
// -1. The centre lies half a cell past the corner, so cell (3, 1) has its corner at (6, 2) and its
// centre at (7, 3).
TEST_F(TilemapTest, WorldToCellAndBackOnTwoUnitCellsUnderAGrid) {
  eng::SceneObject* grid = engine.CreateObject("Grid");
  grid->AddComponent<eng::Grid>()->cellSize = {2, 2, 0};
  eng::SceneObject* layer = engine.CreateObject("Foreground", grid);
  auto* map = layer->AddComponent<eng::Tilemap>();

  struct Case {
    eng::Vector3 world;
    eng::Vector3Int cell;
  } cases[] = {
      {{0, 0, 0}, {0, 0}}, {{1.99f, 1.99f, 0}, {0, 0}}, {{2, 0, 0}, {1, 0}},
      {{-0.01f, 3, 0}, {-1, 1}}, {{43, 27, 0}, {21, 13}},
  };
  for (const Case& c : cases) EXPECT_EQ(map->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
  EXPECT_EQ(map->CellToWorld({3, 1}), eng::Vector3(6, 2, 0));
  EXPECT_EQ(map->GetCellCenterWorld({3, 1}), eng::Vector3(7, 3, 0));
}

TEST_F(TilemapTest, MirroredSegmentMirrorsTheCells) {
  eng::SceneObject* segment = engine.CreateObject("Segment");
  segment->GetTransform().SetLocalScale({-1, 1, 1});
  segment->GetTransform().SetPosition({10, 0, 0});
  // No Grid sits above this map, and the expected values are those of cells one unit wide. World x
  // is 10 minus local x, so 7.5 converts back to 2.5 and rounds down to cell 2.
  auto* map = engine.CreateObject("Tiles", segment)->AddComponent<eng::Tilemap>();
  // Cell (2, 0) spans local x 2..3, which the mirror puts at world x 7..8.
  EXPECT_EQ(map->WorldToCell({7.5f, 0.5f, 0}), eng::Vector3Int(2, 0));
  EXPECT_EQ(map->GetCellCenterWorld({2, 0}), eng::Vector3(7.5f, 0.5f, 0));
}

TEST_F(TilemapTest, TilesAndTransformsPerCell) {
  auto* map = engine.CreateObject("Tiles")->AddComponent<eng::Tilemap>();
  // Read before the first edit; the later check asks only that the edits raise the version, not by
  // how much.
  const uint64_t v0 = map->Version();
  map->SetTile({1, 2}, "undergroundT_3");
  const eng::Matrix4x4 mirror = eng::Matrix4x4::TRS({}, {}, {-1, 1, 1});
  map->SetTransformMatrix({1, 2}, mirror);
  map->SetTile({1, 2}, "Lava_2");  // a new tile keeps the cell's transform
  EXPECT_EQ(map->GetTileName({1, 2}), "Lava_2");
  EXPECT_EQ(map->GetTransformMatrix({1, 2}), mirror);
  EXPECT_GT(map->Version(), v0);

  map->SetTransformMatrix({5, 5}, mirror);  // empty cells hold no transform
  EXPECT_FALSE(map->HasTile({5, 5}));
  EXPECT_EQ(map->GetTransformMatrix({5, 5}), eng::Matrix4x4::Identity());

  map->SetTile({1, 2}, "");
  EXPECT_EQ(map->GetTile({1, 2}), nullptr);
  // Only cell (1, 2) was ever painted, so a count of zero also shows that the transform given to
  // the empty cell (5, 5) left nothing behind that counts as a tile.
  EXPECT_EQ(map->TileCount(), 0);
}

TEST_F(TilemapTest, SceneDataPaintsCellsAndRejectsBadTiles) {
  const char* good = R"({"objects": [{"id": "t", "name": "Tiles", "components": [
      {"type": "Tilemap", "fields": {"color": [2, 0.5, -1, 1], "tiles": [
        {"cell": [0, 0], "tile": "undergroundT_1"},
        {"cell": [1, 0], "tile": "undergroundT_2", "scale": [-1, 1, 1]},
        {"cell": [2, -1], "tile": "Lava_0", "rotation": 90}]}},
      {"type": "TilemapRenderer", "enabled": false}]}]})";
  eng::SceneLoader::Result result;
  ASSERT_EQ(eng::SceneLoader::LoadSceneText(engine, good, "tiles.json", result), "");
  eng::SceneObject* live = engine.Instantiate(result.roots.at(0));
  auto* map = live->GetComponent<eng::Tilemap>();
  EXPECT_EQ(map->TileCount(), 3);
  EXPECT_EQ(map->GetTileName({2, -1}), "Lava_0");
  // The tile's "scale" ends up in the cell's matrix: a point at x 1 lands at x -1.
  EXPECT_EQ(map->GetTransformMatrix({1, 0}).MultiplyPoint({1, 0, 0}), eng::Vector3(-1, 0, 0));
  // Colour channels are clamped to 0..1 on loading: 2 becomes 1 and -1 becomes 0, while 0.5 stays
  // as it is.
  EXPECT_EQ(map->GetColor(), eng::Color(1, 0.5f, 0, 1));
  EXPECT_FALSE(live->GetComponent<eng::TilemapRenderer>()->IsVisible());

  struct Bad {
    const char* tiles;
    const char* message;
  } bad[] = {
      {R"([{"cell": [0, 0]}])", "needs a \"tile\""},
      {R"([{"tile": "x"}])", "needs a \"cell\""},
      {R"([{"cell": [0.5, 0], "tile": "x"}])", "whole number"},
      {R"([{"cell": [0, 0], "tile": "x", "flip": true}])", "unknown key \"flip\""},
      {R"([{"cell": [0, 0], "tile": "x", "matrix": [1, 0]}])", "16 numbers"},
  };
  // The error has to give both the reason and the source name passed to the loader, so that
  // whoever edits a level can tell which file to open.
  for (const Bad& b : bad) {
    std::string text = std::string(R"({"objects": [{"name": "Broken", "components": [{"type": "Tilemap", "fields": {"tiles": )") +
                       b.tiles + "}}]}]}";
    eng::SceneLoader::Result r;
    const std::string error = eng::SceneLoader::LoadSceneText(engine, text, "broken.json", r);
    EXPECT_NE(error.find(b.message), std::string::npos) << error;
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
  }
}

// The origin is the cell of the first character in the first row; x grows to the right and y drops
// by one per row. Here row 0 lies at y 1, row 1 at y 0 and row 2 at y -1, each starting at x -2.
// The tiles add up to 2 + 2 + 4 = 8, since '.' and the space paint nothing and need no legend
// entry.
TEST_F(TilemapTest, ATileGridPaintsRowsFromTheTopWithItsLegend) {
  const char* good = R"({"objects": [{"name": "Tiles", "components": [{"type": "Tilemap", "fields": {"tiles": {
      "origin": [-2, 1], "legend": {"#": "rock", "/": {"tile": "slope", "scale": [-1, 1, 1]}},
      "rows": ["#..#",
               "# /",
               "####"]}}}]}]})";
  eng::SceneLoader::Result result;
  ASSERT_EQ(eng::SceneLoader::LoadSceneText(engine, good, "grid.json", result), "");
  auto* map = engine.Instantiate(result.roots.at(0))->GetComponent<eng::Tilemap>();
  EXPECT_EQ(map->TileCount(), 8);
  EXPECT_EQ(map->GetTileName({-2, 1}), "rock");
  EXPECT_EQ(map->GetTileName({1, 1}), "rock");
  EXPECT_FALSE(map->HasTile({-1, 1}));
  EXPECT_FALSE(map->HasTile({-1, 0})) << "a space is empty";
  EXPECT_EQ(map->GetTileName({0, 0}), "slope");
  // A legend entry may be an object instead of a plain name; its scale then applies to the cells
  // drawn with that character, here the '/' at (0, 0).
  EXPECT_EQ(map->GetTransformMatrix({0, 0}).MultiplyPoint({1, 0, 0}), eng::Vector3(-1, 0, 0));
  EXPECT_FALSE(map->HasTile({1, 0})) << "a short row leaves the rest empty";
  for (int x = -2; x <= 1; ++x) EXPECT_EQ(map->GetTileName({x, -1}), "rock") << x;

  // Rows and columns in the messages count from zero, so the 'x' in "#x" is at column 1. The
  // legend cases pass an empty list of rows, which leaves the legend as the part to be reported.
  struct Bad {
    const char* grid;
    const char* message;
  } bad[] = {
      {R"({"legend": {"#": "rock"}, "rows": ["#x"]})", "row 0 column 1: 'x' is not in the legend"},
      {R"({"rows": ["#"]})", "needs a \"legend\""},
      {R"({"legend": {"##": "rock"}, "rows": []})", "one character"},
      {R"({"legend": {"#": "rock"}, "rows": [3]})", "row 0 is not a string"},
      {R"({"legend": {"#": "rock"}, "rows": [], "width": 4})", "unknown key \"width\""},
      {R"({"legend": {"#": ""}, "rows": []})", "needs a tile name"},
  };
  for (const Bad& b : bad) {
    std::string text = std::string(R"({"objects": [{"name": "Broken", "components": [{"type": "Tilemap", "fields": {"tiles": )") +
                       b.grid + "}}]}]}";
    eng::SceneLoader::Result r;
    const std::string error = eng::SceneLoader::LoadSceneText(engine, text, "broken.json", r);
    EXPECT_NE(error.find(b.message), std::string::npos) << error;
  }
}

// A template's instance repaints the grid's cells by their legend character, keeping the rows;
// a character the grid never drew is an error rather than a silent no-op.
TEST(TileGridRepaint, AnInstanceSwapsTheTilesOfALegendCharacter) {
  // This test does not use the fixture, so it has to register the component types itself before
  // any scene data names them.
  eng::RegisterRenderComponents();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "fk_tile_repaint";
  std::filesystem::create_directories(dir / "resources");
  // The stream is a temporary that closes at the end of this statement, so the whole template is
  // on disk before the engine is created and asked for "room".
  std::ofstream(dir / "resources" / "room.json") << R"({"root": {"name": "room", "children": [{"id": "walls", "name": "walls",
      "components": [{"type": "Tilemap", "fields": {"tiles": {"origin": [0, 1],
      "legend": {"#": "rock", "/": {"tile": "slope", "rotation": 90}}, "rows": ["#/", "##"]}}}]}]}})";
  eng::Engine engine(eng::EngineConfig{dir.string()});
  // The override brings a legend but no rows; which cells to repaint follows from the rows in the
  // template.
  const char* scene = R"({"objects": [{"name": "sand", "instance": "room", "override": {"walls": {"set": {"Tilemap":
      {"tiles": {"legend": {"#": "sand"}}}}}}}]})";
  eng::SceneLoader::Result result;
  ASSERT_EQ(eng::SceneLoader::LoadSceneText(engine, scene, "sand.json", result), "");
  auto* map = engine.Instantiate(result.roots.at(0))->FindChild("walls")->GetComponent<eng::Tilemap>();
  EXPECT_EQ(map->TileCount(), 4);
  // With the origin at (0, 1), the row "#/" fills y 1 and "##" fills y 0, so '#' covers these
  // three cells and '/' covers (1, 1).
  for (eng::Vector3Int c : {eng::Vector3Int{0, 1}, {0, 0}, {1, 0}}) EXPECT_EQ(map->GetTileName(c), "sand");
  EXPECT_EQ(map->GetTileName({1, 1}), "slope") << "another character keeps its tile";
  // The slope keeps its 90 degree rotation too, which turns the x axis onto y; the tolerance
  // absorbs rounding in the rotation.
  EXPECT_NEAR(map->GetTransformMatrix({1, 1}).MultiplyPoint({1, 0, 0}).y, 1, 1e-5);
  EXPECT_EQ(engine.LoadTemplate("room")->FindChild("walls")->GetComponent<eng::Tilemap>()->GetTileName({0, 0}), "rock")
      << "the template itself is untouched";

  // The first override names a character the room never draws; the second gives an origin without
  // rows.
  for (const char* bad : {R"({"legend": {"x": "sand"}})", R"({"origin": [0, 0], "legend": {"#": "sand"}})"}) {
    const std::string text = std::string(R"({"objects": [{"name": "b", "instance": "room", "override": {"walls": {"set": {"Tilemap": {"tiles": )") +
                             bad + "}}}}}]}";
    eng::SceneLoader::Result r;
    const std::string error = eng::SceneLoader::LoadSceneText(engine, text, "bad.json", r);
    EXPECT_TRUE(error.find("repaints no cell") != std::string::npos || error.find("needs \"rows\"") != std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
