// SVG art in a window: drawn at the size and pivot the art manifest gives, rasterised once per
// size, autotiles picking the case of their neighbours, texture offsets moving and repeating the art,
// and a missing name logged once.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/backend/sdl/sdl_draw_backend.h"
#include "platform/backend/sdl/sdl_runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/art_manifest.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tilemap.h"
#include "sdl_test_support.h"

namespace {

using eng::testing::Near;
using eng::testing::Rgb;

constexpr int kWidth = 640, kHeight = 480;  // orthographic size 5: 48 pixels a unit, (0, 0) in the middle
const Rgb kRed{230, 20, 20};
const Rgb kBlue{20, 40, 230};

std::string Hex(Rgb c) {
  // Eight bytes hold "#", six hex digits and the terminating null, so each channel has to stay
  // within 0 to 255.
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
  return s;
}
// The colour of autotile case `mask` (bits up, right, down, left).
Rgb CaseColour(int mask) { return {mask * 15, 200 - mask * 10, 40 + mask * 12}; }

// Creates the parent folders first, since an ofstream does not. The temporary stream closes at the
// end of its statement, so the text is on disk before anything reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}
std::string SolidSvg(Rgb c) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
         "<rect width=\"10\" height=\"10\" fill=\"" + Hex(c) + "\"/></svg>";
}

class SdlArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bool missing = false;
    const std::string error = xvfb.Start(1280, 720, missing);
    if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
    ASSERT_EQ(error, "");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::RegisterRenderComponents();
    folder = eng::testing::FreshFolder("fk-sdl-art");
    const auto art = folder / "assets" / "art";
    // A disc two units wide standing on its pivot, and a rock autotile set.
    Write(art / "disc.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                            "<circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"" + Hex(kRed) + "\"/></svg>");
    for (int mask = 0; mask < 16; ++mask) {
      Write(art / (eng::ArtManifest::AutotileName("rock", mask & 8, mask & 4, mask & 2, mask & 1) + ".svg"),
            SolidSvg(CaseColour(mask)));
    }
    // Left half red, right half blue: shows where a texture offset moves the art.
    Write(art / "halves.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">"
                              "<rect width=\"10\" height=\"20\" fill=\"" + Hex(kRed) + "\"/>"
                              "<rect x=\"10\" width=\"10\" height=\"20\" fill=\"" + Hex(kBlue) + "\"/></svg>");
    // Drawn as the rock tiles are: a path over the whole of a 100 unit box.
    Write(art / "redTile.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                               "<path d=\"M0,0 L100,0 L100,100 L0,100 L0,0 Z\" fill=\"" + Hex(kRed) + "\"/></svg>");
    Write(art / "art.json", R"({"disc": {"size": [2, 2], "pivot": [0.5, 0]}, "rock": {"autotile": true, "ownColour": true}})");
    Write(folder / "assets" / "scenes.json", R"({"scenes": []})");
    std::filesystem::copy(std::filesystem::path(FK_TEST_FIXTURES) / "sdl" / "input", folder / "assets" / "input",
                          std::filesystem::copy_options::recursive);
    eng::EngineConfig config;
    config.assetsDir = (folder / "assets").string();
    engine = std::make_unique<eng::Engine>(config);
    eng::SdlRunnerOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.pace = false;
    options.sound = false;
    runner = std::make_unique<eng::SdlRunner>(*engine, options);
    ASSERT_EQ(runner->Open(), "");
  }
  void TearDown() override {
    runner.reset();
    engine.reset();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    eng::Screen::ResetToDefault();
  }
  eng::SpriteRenderer* Sprite(const std::string& name, eng::Vector3 at) {
    eng::SceneObject* o = engine->CreateObject(name);
    o->GetTransform().SetPosition(at);
    auto* s = o->AddComponent<eng::SpriteRenderer>();
    s->sprite = name;
    return s;
  }
  eng::testing::Image Shot() {
    eng::testing::Image image;
    const auto file = folder / "shot.png";
    EXPECT_EQ(runner->SaveScreenshot(file), "");
    EXPECT_TRUE(eng::testing::LoadPng(file, image));
    return image;
  }
  // The pixel of a world point.
  static std::pair<int, int> Pixel(float x, float y) {
    return {static_cast<int>(kWidth / 2 + x * 48), static_cast<int>(kHeight / 2 - y * 48)};
  }

  eng::testing::XvfbDisplay xvfb;
  std::filesystem::path folder;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<eng::SdlRunner> runner;
};

TEST_F(SdlArtTest, SvgArtTakesItsManifestSizeAndPivotAndRastersOncePerSize) {
  eng::SceneObject* cam = engine->CreateObject("Main Camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<eng::Camera>()->orthographicSize = 5;
  eng::SpriteRenderer* disc = Sprite("disc", {-2, -1, 0});
  Sprite("disc", {2, -1, 0});  // the same size again: the same raster
  // Capturing starts before the nameless art is asked for. Two sprites over five frames ask for it
  // repeatedly, yet one message is expected.
  eng::LogCapture log;
  Sprite("nothing", {0, 3, 0});
  Sprite("nothing", {1, 3, 0});
  for (int i = 0; i < 5; ++i) runner->RunOneFrame();
  const int rasters = runner->DrawBackend()->RasterCount();
  EXPECT_EQ(rasters, 1);
  EXPECT_EQ(log.Count("no art for \"nothing\""), 1) << log.All();

  eng::testing::Image shot = Shot();
  auto at = [&](float x, float y) {
    auto [px, py] = Pixel(x, y);
    return shot.At(px, py);
  };
  // With its pivot at (-2, -1) the disc covers x from -3 to -1 and y from -1 to 1. The samples lie
  // at its centre, just inside the top, and just outside the bottom and right edges. The misses
  // use a wide tolerance of 60, so they must differ clearly from red.
  EXPECT_TRUE(Near(at(-2, 0), kRed, 6)) << "the disc's middle, a unit above its pivot";
  EXPECT_TRUE(Near(at(-2, 0.9f), kRed, 6)) << "two units tall";
  EXPECT_FALSE(Near(at(-2, -1.3f), kRed, 60)) << "nothing below the pivot";
  EXPECT_FALSE(Near(at(-0.9f, 0), kRed, 60)) << "two units wide";

  // A tweened scale within one size step keeps the raster; doubling it makes one more.
  disc->GetTransform().SetLocalScale({1.05f, 1.05f, 1});
  // On screen the disc grows from 96 to about 101 pixels, which the existing raster still serves.
  runner->RunOneFrame();
  EXPECT_EQ(runner->DrawBackend()->RasterCount(), rasters);
  // Now 192 pixels wide. Only this disc is scaled; the other still uses the first raster, so the
  // count rises by exactly one.
  disc->GetTransform().SetLocalScale({2, 2, 1});
  runner->RunOneFrame();
  runner->RunOneFrame();
  EXPECT_EQ(runner->DrawBackend()->RasterCount(), rasters + 1);
}

TEST_F(SdlArtTest, AutotilesShowTheCaseOfTheirNeighboursAndFollowChanges) {
  eng::SceneObject* cam = engine->CreateObject("Main Camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<eng::Camera>()->orthographicSize = 5;
  eng::SceneObject* ground = engine->CreateObject("Ground");
  auto* map = ground->AddComponent<eng::Tilemap>();
  map->SetColor({0.2f, 0.2f, 0.9f, 1});  // ignored: the art has its own colours
  ground->AddComponent<eng::TilemapRenderer>();
  // An L: a row of three with one cell on top of its left end.
  for (int x = 0; x < 3; ++x) map->SetTile({x, 0, 0}, "rock");
  map->SetTile({0, 1, 0}, "rock");
  for (int i = 0; i < 3; ++i) runner->RunOneFrame();
  eng::testing::Image shot = Shot();
  // Samples the centre of a cell, as cell (0, 0) covers 0 to 1 on both axes. It holds shot by
  // reference, so it reads the new picture after shot is assigned again.
  auto cell = [&](int x, int y) {
    auto [px, py] = Pixel(x + 0.5f, y + 0.5f);
    return shot.At(px, py);
  };
  EXPECT_TRUE(Near(cell(0, 0), CaseColour(0b1100), 4)) << "left end: up and right";
  EXPECT_TRUE(Near(cell(1, 0), CaseColour(0b0101), 4)) << "middle: right and left";
  EXPECT_TRUE(Near(cell(2, 0), CaseColour(0b0001), 4)) << "right end: left only";
  EXPECT_TRUE(Near(cell(0, 1), CaseColour(0b0010), 4)) << "on top: down only";

  // Only cell (3, 0) is set, but cell (2, 0) must change too: it gains a right neighbour and goes
  // from mask 1 to mask 5.
  map->SetTile({3, 0, 0}, "rock");
  runner->RunOneFrame();
  shot = Shot();
  EXPECT_TRUE(Near(cell(2, 0), CaseColour(0b0101), 4)) << "a new neighbour changes the case";
  EXPECT_TRUE(Near(cell(3, 0), CaseColour(0b0001), 4));
}

TEST_F(SdlArtTest, ATextureOffsetMovesTheArtAndRepeatsItInSpritesAndTiles) {
  eng::SceneObject* cam = engine->CreateObject("Main Camera");
  cam->GetTransform().SetPosition({0, 0, -10});
  cam->AddComponent<eng::Camera>()->orthographicSize = 5;
  eng::SpriteRenderer* sprite = Sprite("halves", {-2, 0, 0});
  sprite->size = {2, 2};
  eng::SceneObject* ground = engine->CreateObject("Ground");
  auto* map = ground->AddComponent<eng::Tilemap>();
  auto* tiles = ground->AddComponent<eng::TilemapRenderer>();
  map->SetTile({1, 0, 0}, "halves");  // the cell from x 1 to 2
  map->SetTile({3, 0, 0}, "redTile");
  map->SetTile({4, 0, 0}, "redTile");
  auto at = [&](const eng::testing::Image& shot, float x, float y) {
    auto [px, py] = Pixel(x, y);
    return shot.At(px, py);
  };
  runner->RunOneFrame();
  eng::testing::Image shot = Shot();
  EXPECT_TRUE(Near(at(shot, -2.5f, 0), kRed, 8)) << "no offset: the art as drawn";
  EXPECT_TRUE(Near(at(shot, 1.25f, 0.5f), kRed, 8));
  EXPECT_TRUE(Near(at(shot, 1.75f, 0.5f), kBlue, 8));
  // Two tiles side by side join without a seam of the background between them.
  for (int dx = -1; dx <= 1; ++dx) {
    auto [px, py] = Pixel(4, 0.5f);
    EXPECT_TRUE(Near(shot.At(px + dx, py), kRed, 8)) << "pixel " << dx << " from the join";
  }

  // Half a texture to the right on the sprite: its halves swap. A quarter on the tiles: the red
  // half's second part, the blue half, then the red half's first part repeated.
  sprite->GetMaterial().SetTextureOffset({0.5f, 0});
  tiles->GetMaterial().SetTextureOffset({0.25f, 0});
  runner->RunOneFrame();
  shot = Shot();
  EXPECT_TRUE(Near(at(shot, -2.5f, 0), kBlue, 8));
  EXPECT_TRUE(Near(at(shot, -1.5f, 0), kRed, 8));
  EXPECT_TRUE(Near(at(shot, 1.1f, 0.5f), kRed, 8));
  EXPECT_TRUE(Near(at(shot, 1.5f, 0.5f), kBlue, 8));
  EXPECT_TRUE(Near(at(shot, 1.9f, 0.5f), kRed, 8)) << "past the art's edge it repeats";

  // A scale of 2 repeats the art twice across the tile; an offset of whole textures changes nothing.
  tiles->GetMaterial().SetTextureOffset({-3, 7});
  tiles->GetMaterial().SetTextureScale({2, 1});
  runner->RunOneFrame();
  shot = Shot();
  EXPECT_TRUE(Near(at(shot, 1.1f, 0.5f), kRed, 8));
  EXPECT_TRUE(Near(at(shot, 1.35f, 0.5f), kBlue, 8));
  EXPECT_TRUE(Near(at(shot, 1.6f, 0.5f), kRed, 8));
  EXPECT_TRUE(Near(at(shot, 1.85f, 0.5f), kBlue, 8));
}

}  // namespace
