// A shipped world level's frame with everything live: the level controller, the Fuzzlet under
// a steady route of input, the run's enemies, hazards, pickups, lava and tweens, headless and
// set up as the executable sets it up. Each world is measured, so that the content of every
// world shows up here as it lands. Only frames in the level count: the start room's tutorial
// marker is switched off so that the route stays in it.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_setup.h"
#include "common/tags.h"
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
    out.axes[0] = lap < 110 ? -1.0f : lap < 120 ? 0.0f : lap < 200 ? 1.0f : 0.0f;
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
    // The start room's tutorial marker would take the route to the tutorial scene.
    for (eng::SceneObject* marker : engine.FindAllWithTag(fk::tags::kTutorial)) marker->SetActive(false);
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

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Only frames played in the level are timed: after each frame, untimed, a play that has left
// the level (the Fuzzlet lost its last heart, the level ended) or has lasted kFramesPerPlay
// frames is started again.
void BM_WorldLevelFrame(benchmark::State& state, const char* scene, int levelCode) {
  eng::Log::SetQuiet(true);
  WorldLevel level(scene, levelCode);
  if (std::string error = level.Start(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  int played = 0, plays = 0, endedEarly = 0;
  int64_t objects = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadSeconds();
    level.engine.RunFrame();
    cpuSeconds += ThreadSeconds() - cpuStart;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    const bool inPlay = level.InPlay();
    if (++played == kFramesPerPlay || !inPlay) {
      ++plays;
      endedEarly += inPlay ? 0 : 1;
      if (objects == 0) {
        for (const eng::SceneObject* root : level.engine.Roots()) objects += CountObjects(*root);
      }
      played = 0;
      if (std::string error = level.Start(); !error.empty()) {
        state.SkipWithError(error.c_str());
        break;
      }
    }
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["cpu_us"] = frames > 0 ? cpuSeconds * 1e6 / frames : 0;
  state.counters["objects"] = static_cast<double>(objects);
  // How long a play lasted on average, and the share of plays that left the level early.
  state.counters["frames_per_play"] = plays ? frames / plays : frames;
  state.counters["ended_early"] = plays ? static_cast<double>(endedEarly) / plays : 0;
}
BENCHMARK_CAPTURE(BM_WorldLevelFrame, underground, "03 underground", 11)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldLevelFrame, canyon, "04 canyon", 21)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldLevelFrame, jungle, "05 jungle", 31)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldLevelFrame, spaceship, "06 spaceship", 41)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
