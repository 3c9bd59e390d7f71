/*
 * Checks which platform and lava pieces the tiling rules pick for a cell from its neighbours,
 * diagonals, grid position and environment. Tests get their Layers from Make, press cells through
 * the tiling functions, then turn the tile names on the two tilemaps back into palette indices to
 * compare. The decision tables judge single picks, from flags or from a small drawn picture. The
 * other tests press cells in sequence, where order counts because a press can also change pieces
 * picked earlier. Maps and palettes belong to the fixture, so a test that loops clears the maps
 * between rounds.
 */
#include "editor/auto_tiling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace fk::auto_tiling {
namespace {

// Entry i is the prefix followed by i, so Palette("p", 56)[12] is "p12". Names within a palette
// are all different, which is what lets Index get back from a tile's name to its entry.
std::vector<std::string> Palette(const char* prefix, int size) {
  std::vector<std::string> p;
  for (int i = 0; i < size; ++i) p.push_back(std::string(prefix).append(std::to_string(i)));
  return p;
}

// Two bare tilemaps on an engine of their own, without the editor scene. GoogleTest builds the
// fixture anew for each test, so tiles carry over only between the rounds of a loop inside one
// test.
class AutoTiling : public ::testing::Test {
 protected:
  AutoTiling()
      : platform(*engine.CreateObject("platform")->AddComponent<eng::Tilemap>()),
        lava(*engine.CreateObject("lava")->AddComponent<eng::Tilemap>()) {}

  // Refills platformTiles, the palette Entry searches, so entries read afterwards are indices into
  // the palette of the latest Make. The default of 56 entries serves both environments; the flag
  // alone tells the rules which one applies.
  Layers Make(bool underground, int paletteSize = 56) {
    platformTiles = Palette("p", paletteSize);
    return Layers{platform, lava, platformTiles, lavaTiles, underground};
  }
  // The entry a cell shows, -1 when empty.
  int Entry(int x, int y) const { return Index(platform, platformTiles, x, y); }
  int LavaEntry(int x, int y) const { return Index(lava, lavaTiles, x, y); }
  // Gives the palette index of the cell's tile, -1 for an empty cell and -2 for a tile whose name
  // is not in the palette. The separate -2 keeps an unknown tile from passing where a test expects
  // an empty cell.
  static int Index(const eng::Tilemap& map, const std::vector<std::string>& palette, int x, int y) {
    const std::string* tile = map.GetTile({x, y, 0});
    if (!tile) return -1;
    for (size_t i = 0; i < palette.size(); ++i) {
      if (palette[i] == *tile) return static_cast<int>(i);
    }
    return -2;
  }
  // Paints cells one press at a time.
  void Paint(Layers& layers, std::initializer_list<std::pair<int, int>> cells) {
    // The last argument is the erase flag, off here. Cells are pressed in list order, and each
    // press sees just the cells pressed before it.
    for (auto [x, y] : cells) CheckPlatformTile(layers, x, y, false);
  }
  // Presses columns from left to right, each from the bottom up, so the top-right cell comes last.
  // The finished block is right only if earlier cells are picked again as their neighbours arrive.
  void Block(Layers& layers, int x0, int y0, int w, int h) {
    for (int x = x0; x < x0 + w; ++x) {
      for (int y = y0; y < y0 + h; ++y) CheckPlatformTile(layers, x, y, false);
    }
  }

  // Must stay declared ahead of the two references: members are initialised in declaration order,
  // and the constructor takes both tilemaps from objects of this engine.
  eng::Engine engine;
  eng::Tilemap& platform;
  eng::Tilemap& lava;
  std::vector<std::string> platformTiles;
  // Indices 0 to 36; 36 is also the highest entry the lava table expects.
  std::vector<std::string> lavaTiles = Palette("l", 37);
};

// Every neighbour case of the platform tables: Underground (25 entries), the others, and an
// Underground palette of 19 entries without the run pieces.
TEST_F(AutoTiling, PlatformDecisionTables) {
  // One neighbourhood and the entries expected from three calls that differ in environment and
  // palette size. The row matters because a lone cell picks differently in row 1 and row 14 than
  // in between.
  struct Case {
    const char* what;
    Neighbours n;
    EmptyDiagonals empty;
    int row;
    int underground, others, smallPalette;
  };
  // Field order is up, down, left, right. The open values name the one side that is missing, so
  // openUp has down, left and right.
  const Neighbours none{}, up{true, false, false, false}, down{false, true, false, false},
      left{false, false, true, false}, right{false, false, false, true}, upDown{true, true, false, false},
      leftRight{false, false, true, true}, upLeft{true, false, true, false}, downLeft{false, true, true, false},
      upRight{true, false, false, true}, downRight{false, true, false, true}, openUp{false, true, true, true},
      openDown{true, false, true, true}, openLeft{true, true, false, true}, openRight{true, true, true, false},
      all{true, true, true, true};
  // A set flag means that diagonal cell is empty, so held, with no flag set, stands for four
  // filled diagonals. The case "open up, DL held" therefore sets only the fourth flag, downRight.
  const EmptyDiagonals held{}, allEmpty{true, true, true, true};
  // EmptyDiagonals order: upLeft, upRight, downLeft, downRight.
  const Case cases[] = {
      {"lone", none, allEmpty, 5, 4, 54, 4},
      {"lone, bottom row", none, allEmpty, 1, 1, 1, 1},
      {"lone, top row", none, allEmpty, 14, 7, 7, 7},
      {"up only", up, allEmpty, 5, 24, 24, 4},
      {"down only", down, allEmpty, 5, 23, 23, 4},
      {"left only", left, allEmpty, 14, 22, 22, 7},
      {"right only", right, allEmpty, 1, 19, 19, 1},
      {"up and down", upDown, allEmpty, 1, 21, 21, 4},
      {"left and right", leftRight, allEmpty, 5, 20, 20, 4},
      {"left and right, top row", leftRight, allEmpty, 14, 20, 20, 7},
      {"corner UL, diagonal held", upLeft, held, 5, 8, 8, 8},
      {"corner UL, diagonal empty", upLeft, allEmpty, 5, 8, 28, 8},
      {"corner DL, diagonal empty", downLeft, allEmpty, 5, 2, 26, 2},
      {"corner UR, diagonal empty", upRight, allEmpty, 5, 6, 27, 6},
      {"corner DR, diagonal empty", downRight, allEmpty, 5, 0, 25, 0},
      {"open up, both held", openUp, held, 5, 1, 1, 1},
      {"open up, both empty", openUp, allEmpty, 5, 1, 29, 1},
      {"open up, DL held", openUp, {false, false, false, true}, 5, 1, 52, 1},
      {"open up, DR held", openUp, {false, false, true, false}, 5, 1, 53, 1},
      {"open down, both empty", openDown, allEmpty, 5, 7, 30, 7},
      {"open down, UL held", openDown, {false, true, false, false}, 5, 7, 50, 7},
      {"open down, UR held", openDown, {true, false, false, false}, 5, 7, 51, 7},
      {"open left, both empty", openLeft, allEmpty, 5, 3, 32, 3},
      {"open left, UR held", openLeft, {false, false, false, true}, 5, 3, 48, 3},
      {"open left, DR held", openLeft, {false, true, false, false}, 5, 3, 46, 3},
      {"open right, both empty", openRight, allEmpty, 5, 5, 31, 5},
      {"open right, UL held", openRight, {false, false, true, false}, 5, 5, 49, 5},
      {"open right, DL held", openRight, {true, false, false, false}, 5, 5, 47, 5},
      {"four, none empty", all, held, 5, 4, 4, 4},
      {"four, DR empty", all, {false, false, false, true}, 5, 4, 13, 4},
      {"four, DL empty", all, {false, false, true, false}, 5, 4, 14, 4},
      {"four, UR empty", all, {false, true, false, false}, 5, 4, 15, 4},
      {"four, UL empty", all, {true, false, false, false}, 5, 4, 16, 4},
      {"four, UL UR empty", all, {true, true, false, false}, 5, 4, 42, 4},
      {"four, DL DR empty", all, {false, false, true, true}, 5, 4, 43, 4},
      {"four, UR DR empty", all, {false, true, false, true}, 5, 4, 44, 4},
      {"four, UL DL empty", all, {true, false, true, false}, 5, 4, 45, 4},
      {"four, UL DR empty", all, {true, false, false, true}, 5, 4, 37, 4},
      {"four, UR DL empty", all, {false, true, true, false}, 5, 4, 38, 4},
      {"four, all but UL empty", all, {false, true, true, true}, 5, 4, 36, 4},
      {"four, all but UR empty", all, {true, false, true, true}, 5, 4, 35, 4},
      {"four, all but DL empty", all, {true, true, false, true}, 5, 4, 34, 4},
      {"four, all but DR empty", all, {true, true, true, false}, 5, 4, 33, 4},
      {"four, all empty", all, allEmpty, 5, 4, 17, 4},
  };
  for (const Case& c : cases) {
    // Underground takes no notice of the diagonals: a cell with four neighbours gives 4 whichever
    // of them are empty. The 25 entries end at 24, just enough for the run pieces 19 to 24.
    EXPECT_EQ(PickPlatformEntry(c.n, c.empty, c.row, false, true, 25, false), c.underground) << c.what;
    // Here an empty diagonal changes the pick. With four neighbours, DR empty gives 13 and all
    // empty gives 17, and a corner DL goes from the plain 2 to 26.
    EXPECT_EQ(PickPlatformEntry(c.n, c.empty, c.row, false, false, 56, false), c.others) << c.what;
    // With 19 entries the last index is 18, so run ends and run middles fall back to the lone
    // cell's picks. "Left only" in row 14 gives 7 instead of 22, and "right only" in row 1 gives 1
    // instead of 19.
    EXPECT_EQ(PickPlatformEntry(c.n, c.empty, c.row, false, true, 19, false), c.smallPalette) << c.what;
  }
  // Control makes a corner diagonal in every environment; the keep rule keeps it.
  EXPECT_EQ(PickPlatformEntry(upLeft, held, 5, true, true, 19, false), 12);
  // Control wins over the diagonal: without it, this same corner with its diagonal empty gives 26
  // in the table above.
  EXPECT_EQ(PickPlatformEntry(downLeft, allEmpty, 5, true, false, 56, false), 10);
  EXPECT_EQ(PickPlatformEntry(upRight, held, 5, true, false, 56, false), 11);
  EXPECT_EQ(PickPlatformEntry(downRight, held, 5, true, true, 25, false), 9);
  // With the last flag set and no Control, -1 comes back in place of an entry: nothing new is
  // picked and the corner keeps the piece it shows.
  EXPECT_EQ(PickPlatformEntry(upRight, held, 5, false, false, 56, true), -1);
}

TEST_F(AutoTiling, BlocksRunsAndLoneCellsPaintedByPress) {
  for (bool underground : {true, false}) {
    SCOPED_TRACE(underground ? "Underground" : "Canyon");
    // Both rounds share the fixture's map, so without this the Canyon presses would meet the cells
    // left from the Underground round.
    platform.ClearAllTiles();
    Layers layers = Make(underground);
    Block(layers, 5, 5, 3, 3);
    // Entries count from the block's top-left cell, row by row, while y grows upwards, so row 7
    // shows 0, 1, 2. In Canyon the middle can show 4 only if the last press, on its diagonal (7,
    // 7), picks it again; before that press its UR diagonal was empty, which is entry 15.
    EXPECT_EQ((std::vector<int>{Entry(5, 7), Entry(6, 7), Entry(7, 7)}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ((std::vector<int>{Entry(5, 6), Entry(6, 6), Entry(7, 6)}), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ((std::vector<int>{Entry(5, 5), Entry(6, 5), Entry(7, 5)}), (std::vector<int>{6, 7, 8}));

    // A horizontal run, a vertical run and three lone cells, kept apart so that none becomes a
    // neighbour of another group.
    Paint(layers, {{12, 3}, {13, 3}, {14, 3}, {18, 2}, {18, 3}, {18, 4}, {20, 9}, {20, 1}, {21, 14}});
    EXPECT_EQ(Entry(12, 3), 19);
    EXPECT_EQ(Entry(13, 3), 20);
    EXPECT_EQ(Entry(14, 3), 22);
    EXPECT_EQ(Entry(18, 2), 24);
    EXPECT_EQ(Entry(18, 3), 21);
    EXPECT_EQ(Entry(18, 4), 23);
    // The lone piece depends on the environment only away from the outer rows. In row 1 and row
    // 14, checked next, both environments agree on 1 and 7.
    EXPECT_EQ(Entry(20, 9), underground ? 4 : 54);
    EXPECT_EQ(Entry(20, 1), 1);
    EXPECT_EQ(Entry(21, 14), 7);
  }
}

TEST_F(AutoTiling, DiagonalCornerSurvivesSweepsUntilItsNeighboursChange) {
  Layers layers = Make(false);
  // An L: corner (5, 5) with a cell above and one to its right.
  Paint(layers, {{5, 5}, {5, 6}, {6, 5}});
  EXPECT_EQ(Entry(5, 5), 27);
  EXPECT_EQ(Entry(5, 6), 23);
  EXPECT_EQ(Entry(6, 5), 22);
  Paint(layers, {{6, 6}});  // the corner's UR cell
  // With (6, 6) filled the corner's diagonal is held, so it drops from 27 to the plain 6. Erasing
  // (6, 6) brings 27 back, which shows that erasing also picks the diagonal cells again.
  EXPECT_EQ(Entry(5, 5), 6);
  CheckPlatformTile(layers, 6, 6, true);
  EXPECT_EQ(Entry(5, 5), 27);

  UpdatePlatformTile(layers, 5, 5, true);  // a Control press
  EXPECT_EQ(Entry(5, 5), 11);
  // Neither cell borders (5, 5), so its neighbours stay up and right and the Control piece must
  // survive. Painting (7, 5) does turn (6, 5) into the middle of a run, which the 20 below relies
  // on.
  Paint(layers, {{7, 5}, {15, 10}});  // the corner keeps its two neighbours
  EXPECT_EQ(Entry(5, 5), 11);
  Paint(layers, {{5, 5}});  // painting the corner itself picks the plain corner again
  EXPECT_EQ(Entry(5, 5), 27);

  // Control on a cell that is no two-neighbour corner picks as a sweep would; on empty, nothing.
  UpdatePlatformTile(layers, 6, 5, true);
  EXPECT_EQ(Entry(6, 5), 20);
  UpdatePlatformTile(layers, 10, 10, true);
  EXPECT_EQ(Entry(10, 10), -1);
}

TEST_F(AutoTiling, GridEdgesAndErasing) {
  Layers layers = Make(false);
  // Column 22 never counts column 23; row 14 never counts above.
  platform.SetTile({23, 5, 0}, platformTiles[4]);
  Paint(layers, {{22, 5}});
  EXPECT_EQ(Entry(22, 5), 54);
  Paint(layers, {{10, 14}, {10, 13}});
  EXPECT_EQ(Entry(10, 14), 23);
  // Erasing picks the former neighbours again; erasing an empty cell changes nothing.
  Paint(layers, {{3, 8}, {4, 8}});
  EXPECT_EQ(Entry(3, 8), 19);
  CheckPlatformTile(layers, 4, 8, true);
  EXPECT_EQ(Entry(4, 8), -1);
  EXPECT_EQ(Entry(3, 8), 54);
  const int before = platform.TileCount();
  CheckPlatformTile(layers, 2, 2, true);
  EXPECT_EQ(platform.TileCount(), before);
  // Lava over an erased platform cell stays.
  lava.SetTile({3, 8, 0}, lavaTiles[0]);
  CheckPlatformTile(layers, 3, 8, true);
  EXPECT_TRUE(lava.HasTile({3, 8, 0}));
}

// The lava tables, each case on a small picture: '#' platform, 'L' platform with lava already,
// '*' the painted cell (platform). The picture's bottom-left character is cell (x0, y0).
TEST_F(AutoTiling, LavaDecisionTables) {
  // A picture, where its bottom-left character lies, and what the painted cell must show
  // afterwards. Lava entry -1 matches what Index gives for an empty cell, so it asserts that no
  // lava was placed.
  struct Case {
    const char* what;
    std::vector<const char*> rows;  // top row first
    int x0, y0;
    bool underground;
    int lavaEntry, rotation, platformEntry;  // -1: no lava set / platform left as picked
  };
  // The last cases cover the grid's edges, where the side columns go before the rows. Cell (1, 14)
  // turns its lava 180 degrees like column 1, not 90 like row 14, and (22, 1) has rotation 0, not
  // the 270 of row 1.
  const Case cases[] = {
      {"corner U L, lava above", {"#L", "#*"}, 5, 5, false, 34, 270, 12},
      {"corner U L, lava left", {"##", "L*"}, 5, 5, false, 23, 180, 12},
      {"corner U L, neither", {"##", "#*"}, 5, 5, false, 10, 180, 12},
      {"corner D L, lava below", {"#*", "#L"}, 5, 5, false, 32, 270, 10},
      {"corner D L, lava left", {"L*", "##"}, 5, 5, false, 22, 0, 10},
      {"corner D L, both", {"L*", "#L"}, 5, 5, false, 5, 0, 10},
      {"corner U R, lava above", {"L#", "*#"}, 5, 5, true, 33, 90, 11},
      {"corner U R, lava right", {"##", "*L"}, 5, 5, true, 22, 180, 11},
      {"corner D R, lava right", {"*L", "##"}, 5, 5, true, 23, 0, 9},
      {"corner D R, lava below", {"*#", "L#"}, 5, 5, true, 31, 90, 9},
      {"vertical run, Canyon", {"#", "*", "#"}, 5, 5, false, 6, 270, 55},
      {"horizontal run, Canyon", {"#*#"}, 5, 5, false, 8, 270, 55},
      {"vertical run, Underground", {"#", "*", "#"}, 5, 5, true, -1, 0, -1},
      {"open right, lava above", {"L ", "*", "#"}, 5, 5, true, -1, 0, -1},
      {"open right, only above", {"L", "#*", "#"}, 4, 5, true, -1, 0, -1},
      {"open up, both or neither", {"#*#", " # "}, 5, 5, false, 8, 270, -1},
      {"open up, lava left", {"L*#", " # "}, 5, 5, false, 3, 270, -1},
      {"open up, lava right", {"#*L", " # "}, 5, 5, false, 13, 270, -1},
      {"open down, lava left", {" # ", "L*#"}, 5, 5, false, 35, 90, -1},
      {"open down, lava right", {" # ", "#*L"}, 5, 5, false, 36, 90, -1},
      {"open left, lava below", {"#", "*#", "L"}, 5, 5, false, 1, 0, -1},
      {"open left, lava above", {"L", "*#", "#"}, 5, 5, false, 0, 180, -1},
      {"open left, neither", {"#", "*#", "#"}, 5, 5, false, 4, 180, -1},
      {"open right, lava above, three", {" L", "#*", " #"}, 5, 5, false, 1, 180, -1},
      {"open right, lava below, three", {" #", "#*", " L"}, 5, 5, false, 0, 0, -1},
      {"full, UL empty, lava none", {" ##", "#*#", "###"}, 5, 5, false, 28, 0, -1},
      {"full, UL empty, lava left", {" ##", "L*#", "###"}, 5, 5, false, 20, 90, -1},
      {"full, UL empty, lava left and up", {" L#", "L*#", "###"}, 5, 5, false, 24, 0, -1},
      {"full, UR empty", {"## ", "#*#", "###"}, 5, 5, false, 27, 180, -1},
      {"full, UR empty, lava right", {"## ", "#*L", "###"}, 5, 5, false, 2, 90, -1},
      {"full, DL empty, lava left", {"###", "L*#", " ##"}, 5, 5, false, 2, 270, -1},
      {"full, DL empty, lava left and down", {"###", "L*#", " L#"}, 5, 5, false, 21, 180, -1},
      {"full, DR empty, lava right only", {"###", "#*L", "## "}, 5, 5, false, 20, 270, -1},
      {"full, DR empty, none", {"###", "#*#", "## "}, 5, 5, false, 28, 180, -1},
      {"full, nothing empty", {"###", "#*#", "###"}, 5, 5, false, -1, 0, -1},
      {"full, two empty", {" # ", "#*#", "###"}, 5, 5, false, -1, 0, -1},
      {"one neighbour", {"#*"}, 5, 5, false, -1, 0, -1},
      {"column 1, Underground", {"*"}, 1, 6, true, 6, 180, 5},
      {"column 1, Canyon, corner row", {"*"}, 1, 14, false, 6, 180, 55},
      {"column 22", {"#*"}, 21, 1, false, 8, 0, 3},
      {"row 1", {"#*#"}, 9, 1, false, 8, 270, -1},
      {"row 14", {"#*#"}, 9, 14, false, 6, 90, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.ClearAllTiles();
    lava.ClearAllTiles();
    Layers layers = Make(c.underground);
    int px = 0, py = 0;
    const int height = static_cast<int>(c.rows.size());
    for (int r = 0; r < height; ++r) {
      const std::string row = c.rows[r];
      for (int i = 0; i < static_cast<int>(row.size()); ++i) {
        // Rows are listed from the top, so the first one gets the highest y. For "corner U L, lava
        // above" at (5, 5), the L lands on (6, 6) and the painted cell on (6, 5).
        const int x = c.x0 + i, y = c.y0 + (height - 1 - r);
        if (row[i] == ' ') continue;
        CheckPlatformTile(layers, x, y, false);
        // Set directly rather than through CheckLavaTile, so the neighbour's lava is simply
        // present and triggers no pick of its own before the cell under test is painted.
        if (row[i] == 'L') lava.SetTile({x, y, 0}, lavaTiles[30]);
        if (row[i] == '*') px = x, py = y;
      }
    }
    // Read after the whole picture is drawn, because cells drawn later can still change the piece
    // shown here.
    const int platformBefore = Entry(px, py);
    CheckLavaTile(layers, px, py, false, false);  // no sweep: the painted cell alone
    EXPECT_EQ(LavaEntry(px, py), c.lavaEntry);
    if (c.lavaEntry >= 0) {
      EXPECT_EQ(LavaRotation(lava, px, py), c.rotation);
    }
    EXPECT_EQ(Entry(px, py), c.platformEntry >= 0 ? c.platformEntry : platformBefore);
  }
}

TEST_F(AutoTiling, LavaPaintingSweepsAndErasing) {
  Layers layers = Make(false);
  // Lava on a cell without platform does nothing.
  CheckLavaTile(layers, 8, 8, true, false);
  EXPECT_EQ(lava.TileCount(), 0);

  // A 3 x 3 block without its top-left cell; lava on the middle, then to its left.
  Block(layers, 5, 5, 3, 3);
  // Erasing (5, 7) leaves the middle cell with four neighbours and an empty UL diagonal, the
  // "full, UL empty" case of the table.
  CheckPlatformTile(layers, 5, 7, true);
  CheckLavaTile(layers, 6, 6, true, false);
  EXPECT_EQ(LavaEntry(6, 6), 28);
  CheckLavaTile(layers, 5, 6, true, false);
  EXPECT_EQ(LavaEntry(5, 6), 23);  // a D and R corner with lava to its right
  EXPECT_EQ(Entry(5, 6), 9);
  // Its sweep picked the middle again, now with lava to the middle's left.
  EXPECT_EQ(LavaEntry(6, 6), 20);
  EXPECT_EQ(LavaRotation(lava, 6, 6), 90);

  // Erasing sweeps too, and removes lava even where no platform lies.
  CheckLavaTile(layers, 5, 6, true, true);
  EXPECT_FALSE(lava.HasTile({5, 6, 0}));
  EXPECT_EQ(LavaEntry(6, 6), 28);
  // No platform lies at (10, 10), so this lava has to be set directly; CheckLavaTile would refuse
  // to paint it, yet it must still erase it.
  lava.SetTile({10, 10, 0}, lavaTiles[3]);
  CheckLavaTile(layers, 10, 10, true, true);
  EXPECT_FALSE(lava.HasTile({10, 10, 0}));

  // A side cell sweeps nothing: its neighbour keeps its piece.
  Block(layers, 1, 9, 3, 3);
  // No case in the lava table expects entry 30, so it serves as a marker for a cell that was not
  // picked again.
  lava.SetTile({2, 10, 0}, lavaTiles[30]);
  CheckLavaTile(layers, 1, 10, true, false);
  EXPECT_EQ(LavaEntry(1, 10), 6);
  EXPECT_EQ(LavaEntry(2, 10), 30);
}

TEST_F(AutoTiling, LavaCornerKeepsItsDiagonalPlatformPiece) {
  Layers layers = Make(false);
  Paint(layers, {{5, 5}, {5, 6}, {6, 5}});  // corner (5, 5) with U and R
  // Placing lava on a corner also changes the platform under it, here to the diagonal piece 11
  // that a Control press gives. The later press at (9, 9) must then leave it alone, as it does for
  // a Control corner.
  CheckLavaTile(layers, 5, 5, true, false);
  EXPECT_EQ(LavaEntry(5, 5), 5);
  EXPECT_EQ(LavaRotation(lava, 5, 5), 180);
  EXPECT_EQ(Entry(5, 5), 11);
  Paint(layers, {{9, 9}});
  EXPECT_EQ(Entry(5, 5), 11);
}

}  // namespace
}  // namespace fk::auto_tiling
