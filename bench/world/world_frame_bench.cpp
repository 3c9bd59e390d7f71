// A shipped world level's frame with everything live: the level controller, the Fuzzlet under
// a steady route of input, the run's enemies, hazards, pickups, lava and tweens, headless and
// set up as the executable sets it up. Each world is measured, so that the content of every
// world shows up here as it lands.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_setup.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input_frame.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"
#include "platform/store/data_folder.h"
#include "platform/store/store_module.h"
#include "platform/system/settings.h"
#include "play/game_controller.h"

namespace {

constexpr unsigned kSeed = 7;
// A level played this long is started again (outside the measured time), so the player is
// still in it rather than in the score review or under the lava.
constexpr int kFramesPerPlay = 500;
constexpr int kSettleFrames = 5;

// To and fro across the level, jumping and double-jumping on a steady beat: the stick and the
// jump button of the first gamepad.
class RouteInput : public eng::InputBackend {
 public:
  void Sample(int64_t frame, eng::RawInputFrame& out) override {
    constexpr size_t kJump = static_cast<size_t>(eng::ToInt(eng::KeyCode::JoystickButton0));
    const int64_t lap = frame % 240;
    out.axes[0] = lap < 110 ? 1.0f : lap < 120 ? 0.0f : lap < 230 ? -1.0f : 0.0f;
    const int64_t beat = frame % 40;
    const bool jump = beat < 8 || (beat >= 14 && beat < 20);
    out.pressed.reset();
    out.released.reset();
    out.pressed[kJump] = jump && !out.held[kJump];
    out.released[kJump] = !jump && out.held[kJump];
    out.held[kJump] = jump;
  }
};

class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fk-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~DataFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct WorldLevel {
  DataFolder folder;
  eng::Engine engine;
  eng::PlatformServices platform{engine, fk::GameServices(eng::PrepareDataFolder(folder.Path().string()),
                                                          eng::Settings(), true)};
  RouteInput input;
  std::string scene;
  int levelCode;

  WorldLevel(std::string sceneName, int code) : scene(std::move(sceneName)), levelCode(code) {
    fk::RegisterGameComponents();
    fk::SeedGame(kSeed);
    platform.Input().SetBackend(&input);
  }
  ~WorldLevel() {
    platform.Input().SetBackend(nullptr);
    eng::Random::SetReplaySeed(std::nullopt);
  }

  std::string Start() {
    platform.Stores().Encrypted().SetInt("activeWorld", levelCode);
    if (std::string error = engine.LoadSceneNow(scene); !error.empty()) return error;
    if (engine.Find("gameController") == nullptr || engine.Find("Player") == nullptr) return "no level in " + scene;
    engine.RunFrames(kSettleFrames);
    return {};
  }

  // Still in the level, the Fuzzlet alive and moving.
  bool InPlay() {
    eng::SceneObject* controller = engine.Find("gameController");
    const auto* gc = controller ? controller->GetComponent<fk::GameController>() : nullptr;
    return engine.ActiveSceneName() == scene && gc != nullptr && gc->playerHealth > 0 && engine.Find("Player") != nullptr;
  }
};

int64_t CountObjects(const eng::SceneObject& object) {
  int64_t n = 1;
  for (const eng::SceneObject* child : object.Children()) n += CountObjects(*child);
  return n;
}

void BM_WorldLevelFrame(benchmark::State& state, const char* scene, int levelCode) {
  eng::Log::SetQuiet(true);
  WorldLevel level(scene, levelCode);
  if (std::string error = level.Start(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  int played = 0, plays = 0, stillPlaying = 0;
  int64_t objects = 0;
  for (auto _ : state) {
    if (++played == kFramesPerPlay) {
      state.PauseTiming();
      ++plays;
      stillPlaying += level.InPlay() ? 1 : 0;
      played = 0;
      if (std::string error = level.Start(); !error.empty()) {
        state.SkipWithError(error.c_str());
        break;
      }
      state.ResumeTiming();
    }
    level.engine.RunFrame();
  }
  for (const eng::SceneObject* root : level.engine.Roots()) objects += CountObjects(*root);
  state.counters["objects"] = static_cast<double>(objects);
  // The share of plays that were still in the level when they were started again.
  state.counters["in_play"] = plays ? static_cast<double>(stillPlaying) / plays : (level.InPlay() ? 1 : 0);
}
BENCHMARK_CAPTURE(BM_WorldLevelFrame, underground, "03 underground", 11)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldLevelFrame, canyon, "04 canyon", 21)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldLevelFrame, jungle, "05 jungle", 31)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldLevelFrame, spaceship, "06 spaceship", 41)->Unit(benchmark::kMicrosecond);

}  // namespace
