#include "app/game_app.h"

#include <chrono>
#include <cstdio>

#include "platform/backend/headless/headless_runner.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace fk {
namespace {

unsigned WallClockMillis() {
  using namespace std::chrono;
  return static_cast<unsigned>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000);
}

}  // namespace

int RunGame(const Options& options) {
  eng::Log::SetQuiet(options.quiet);
  eng::EngineConfig config;
  if (!options.assetsDir.empty()) config.assetsDir = options.assetsDir;
  eng::Engine engine(config);
  eng::Random::Seed(options.seed ? *options.seed : WallClockMillis());

  std::string scene = options.scene;
  if (scene.empty()) {
    const auto& list = engine.SceneList();
    if (list.empty()) {
      std::fprintf(stderr, "fuzzlet: the build's scene list (%s/scenes.json) names no scene\n",
                   engine.Config().assetsDir.c_str());
      return 1;
    }
    scene = list.front();
  }

  if (!options.headless) {
    std::fprintf(stderr,
                 "fuzzlet: the game window is not part of this build yet; run with --headless "
                 "(see --help)\n");
    return 1;
  }

  eng::HeadlessRunner runner(engine);
  std::string error = runner.Start(scene, options.inputScript);
  if (!error.empty()) {
    std::fprintf(stderr, "fuzzlet: cannot start scene \"%s\": %s\n", scene.c_str(), error.c_str());
    return 1;
  }
  runner.Run(options.frames);
  engine.Quit();
  return 0;
}

}  // namespace fk
