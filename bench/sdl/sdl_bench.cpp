// Frames per second of drawing a scene the size of a world level in a window under Xvfb:
// 1,000 sprites and 1,000 tiles along a level, 100 HUD labels (ten of them counting every
// frame), through the full frame (events, engine frame, drawing, present), without vsync.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/backend/sdl/sdl_runner.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_canvas.h"
#include "platform/hud/hud_system.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/tilemap.h"
#include "xvfb_display.h"

namespace {

// A synthetic level of sprites, tiles, signs and HUD labels is built once, then whole frames are
// drawn through the SDL runner as fast as they will go. Positions and looks come from modulo
// arithmetic on the index, so every run draws the same scene. The runner is opened before the
// level is built, and one frame is drawn before timing starts. Inside the loop only the counting
// labels are changed by hand, which makes their text differ from one frame to the next.
constexpr int kSprites = 1000;
constexpr int kTiles = 1000;
constexpr int kLabels = 100;
constexpr int kCountingLabels = 10;

void BuildLevel(eng::Engine& engine) {
  eng::SceneObject* cam = engine.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({40, 10, -10});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographicSize = 15;
  camera->backgroundColor = {0.2f, 0.3f, 0.5f, 1};

  // Sprites along a level 200 units long: about a third in view.
  for (int i = 0; i < kSprites; ++i) {
    eng::SceneObject* o = engine.CreateObject("Sprite" + std::to_string(i));
    // Since 37 shares no factor with 200, the sprites spread evenly over x -20 to 179, five to
    // each value. Sprite 3 goes to x = 111 - 20 = 91, y = 9 - 5 = 4, depth 3.
    o->GetTransform().SetPosition({static_cast<float>((i * 37) % 200) - 20, static_cast<float>((i * 13) % 30) - 5,
                                   static_cast<float>(i % 5)});
    o->GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(i % 4) * 15.0f});
    auto* s = o->AddComponent<eng::SpriteRenderer>();
    static const char* kNames[] = {"gem", "banana", "crate", "fuzzlet", "ape", "cloud", "leaf", "coin"};
    s->sprite = kNames[i % 8];
    // Cycles of 7 orders against 8 names and 5 depths keep the draw order from lining up with the
    // sprite name. Every third sprite is also translucent.
    s->sortingOrder = i % 7;
    s->flipX = (i % 2) == 0;
    s->SetColor({1, 1, 1, (i % 3) == 0 ? 0.6f : 1.0f});
  }
  eng::SceneObject* ground = engine.CreateObject("Ground");
  auto* tilemap = ground->AddComponent<eng::Tilemap>();
  ground->AddComponent<eng::TilemapRenderer>();
  for (int i = 0; i < kTiles; ++i) {
    static const char* kTilesNames[] = {"grass", "dirt", "rock", "vine"};
    // Lays four rows of 250 tiles, from y -3 down to -6. Tile 250 starts the second row at x -20,
    // y -4.
    tilemap->SetTile({(i % 250) - 20, -(i / 250) - 3, 0}, kTilesNames[i % 4]);
  }
  for (int i = 0; i < 20; ++i) {
    eng::SceneObject* sign = engine.CreateObject("Sign" + std::to_string(i));
    sign->GetTransform().SetPosition({static_cast<float>(i * 10), 5, 0});
    sign->AddComponent<eng::TextMesh>()->text = "Sign " + std::to_string(i);
  }

  eng::SceneObject* hud = engine.CreateObject("HUD");
  hud->AddComponent<eng::HudCanvas>()->manualHeight = 720;
  for (int i = 0; i < kLabels; ++i) {
    eng::SceneObject* o = engine.CreateObject("Label" + std::to_string(i), hud);
    // A ten by ten grid with spacing 120 by 60, wider than the 110 by 30 labels, so they don't
    // overlap. Label 23 sits at -200, -180.
    o->GetTransform().SetLocalPosition({static_cast<float>((i % 10) * 120 - 560), static_cast<float>((i / 10) * 60 - 300), 0});
    auto* label = o->AddComponent<eng::HudLabel>();
    label->text = "Label " + std::to_string(i);
    label->fontSize = 20;
    label->width = 110;
    label->height = 30;
  }
}

void BM_DrawWorldLevel(benchmark::State& state) {
  std::string error;
  if (eng::testing::SharedDisplay(error) == nullptr) {
    state.SkipWithError(("no Xvfb display: " + error).c_str());
    return;
  }
  // Set before the runner opens so that SDL finds it; the final 1 replaces a value already in the
  // environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  eng::RegisterRenderComponents();
  eng::RegisterHudComponents();
  eng::Engine engine;
  eng::SdlRunnerOptions options;
  // With vsync or pacing on, the time per frame would include waiting.
  options.vsync = false;
  options.pace = false;
  options.sound = false;
  eng::SdlRunner runner(engine, options);
  // An empty string means the window opened.
  if (std::string openError = runner.Open(); !openError.empty()) {
    state.SkipWithError(openError.c_str());
    return;
  }
  BuildLevel(engine);
  std::vector<eng::HudLabel*> counting;
  for (int i = 0; i < kCountingLabels; ++i) {
    // The lookup result is used unchecked, so these names must match those made by BuildLevel and
    // kCountingLabels must not exceed kLabels.
    counting.push_back(engine.Find("Label" + std::to_string(i))->GetComponent<eng::HudLabel>());
  }
  runner.RunOneFrame();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // All the counting labels show the same text, and the values repeat after 50 frames.
    for (eng::HudLabel* label : counting) label->text = "Score " + std::to_string(frame % 50);
    runner.RunOneFrame();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawWorldLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
