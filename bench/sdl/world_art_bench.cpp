// A frame of the shipped underground level in a window under Xvfb, drawn with its art and drawn
// as plain shapes (the same assets without the art folder), set up as the game sets itself up.
// The art frame should cost no more than twice the plain one: SVGs are rasterised once per
// size and tiles come from one atlas.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "editor/editor_components.h"
#include "enemies/enemies_components.h"
#include "level_objects/level_objects_components.h"
#include "menus/menus_components.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/backend/sdl/sdl_draw_backend.h"
#include "platform/backend/sdl/sdl_runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/system/settings.h"
#include "play/play_components.h"
#include "player/player_components.h"
#include "xvfb_display.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kScene = "03 underground";
constexpr int kWarmUpFrames = 120;  // the level settles and every raster is made

fs::path FreshFolder(const std::string& stem) {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / (stem + "-" + std::to_string(rd()));
  fs::create_directories(dir);
  return dir;
}

// The shipped assets with every entry but art/ linked in.
fs::path AssetsWithoutArt(const fs::path& folder) {
  const fs::path out = folder / "assets";
  fs::create_directories(out);
  for (const auto& e : fs::directory_iterator(FK_ASSETS_DIR)) {
    if (e.path().filename() != "art") fs::create_symlink(fs::absolute(e.path()), out / e.path().filename());
  }
  return out;
}

void DrawWorldLevel(benchmark::State& state, bool withArt) {
  std::string error;
  if (eng::testing::SharedDisplay(error) == nullptr) {
    state.SkipWithError(("no Xvfb display: " + error).c_str());
    return;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  eng::Log::SetQuiet(true);
  const fs::path folder = FreshFolder("fk-art-bench");
  eng::EngineConfig config;
  config.assetsDir = withArt ? std::string(FK_ASSETS_DIR) : AssetsWithoutArt(folder).string();
  {
    eng::Engine engine(config);
    eng::PlatformServices::Options services{folder / "data", eng::Settings(), nullptr};
    services.audioModule = false;
    eng::PlatformServices platform(engine, std::move(services));
    fk::RegisterPlayComponents();
    fk::RegisterPlayerComponents();
    fk::RegisterMenusComponents();
    fk::RegisterLevelObjectsComponents();
    fk::RegisterEnemiesComponents();
    fk::RegisterEditorComponents();
    eng::Random::Seed(7);
    eng::SdlRunnerOptions options;
    options.vsync = false;
    options.pace = false;
    options.sound = false;
    eng::SdlRunner runner(engine, options);
    if (std::string startError = runner.Start(kScene); !startError.empty()) {
      state.SkipWithError(startError.c_str());
    } else {
      for (int i = 0; i < kWarmUpFrames; ++i) runner.RunOneFrame();
      for (auto _ : state) runner.RunOneFrame();
      state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
      if (withArt) state.counters["rasters"] = runner.DrawBackend()->RasterCount();
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
}

void BM_WorldLevelFramePlainShapes(benchmark::State& state) { DrawWorldLevel(state, false); }
void BM_WorldLevelFrameWithArt(benchmark::State& state) { DrawWorldLevel(state, true); }
BENCHMARK(BM_WorldLevelFramePlainShapes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WorldLevelFrameWithArt)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
