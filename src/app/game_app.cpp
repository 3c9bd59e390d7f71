/*
 * Builds the settings, the data folder and the platform services around an engine, picks the first
 * scene, then hands control to a windowed or a headless runner. A step that fails prints its
 * reason on stderr and returns 1 before any later step runs. The services and the runners are
 * built on the engine, so it is declared before them and destroyed after them.
 */
#include "app/game_app.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "app/game_setup.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/backend/headless/platform_services.h"
#ifdef FK_HAVE_SDL
#include "platform/backend/sdl/sdl_runner.h"
#endif
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/data_folder.h"
#include "platform/system/settings.h"

namespace fk {

int RunGame(const Options& options) {
  // Set before anything else, so that --quiet also covers messages logged during the setup.
  eng::Log::SetQuiet(options.quiet);
  eng::EngineConfig config;
  if (!options.assetsDir.empty()) config.assetsDir = options.assetsDir;
  eng::Engine engine(config);

  // Settings and the data folder come first: a game that cannot keep its saves must not start.
  std::unique_ptr<eng::Settings> settings;
  // Like settings, declared outside the try block, because the services and the window options
  // still need it afterwards.
  std::filesystem::path dataFolder;
  try {
    settings = std::make_unique<eng::Settings>(eng::Settings::Load(
        options.settingsFile.empty() ? eng::DefaultSettingsFile() : std::filesystem::path(options.settingsFile)));
    dataFolder = eng::PrepareDataFolder(options.dataDir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzzlet: %s\n", eng::Log::Escape(e.what(), eng::Log::kMaxLineBytes).c_str());
    return 1;
  }
  // The stores open here: a key or a folder that cannot be used ends the start with its reason.
  std::unique_ptr<eng::PlatformServices> platform;
  try {
    platform = std::make_unique<eng::PlatformServices>(engine, GameServices(dataFolder, *settings, options.headless));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fuzzlet: %s\n", eng::Log::Escape(e.what(), eng::Log::kMaxLineBytes).c_str());
    return 1;
  }
  RegisterGameComponents();
  // Seeding comes before either runner starts the scene, so random numbers drawn while the scene
  // loads already follow the seed.
  SeedGame(options.seed);

  // A name given with --scene is passed on unchecked, and a failure to start it is reported from
  // the runner's Start. Without one, the first entry of the scene list is used.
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

  // In a build without FK_HAVE_SDL this branch gives the reason and returns 1; it does not fall
  // through to a headless run.
  if (!options.headless) {
#ifdef FK_HAVE_SDL
    eng::SdlRunnerOptions window;
    window.width = settings->WindowWidth();
    window.height = settings->WindowHeight();
    window.fullScreen = settings->FullScreen();
    window.screenshotFile = options.screenshotFile;
    window.screenshotFrame = options.screenshotFrame;
    window.inputScript = options.inputScript;
    window.screenshotFolder = dataFolder / "screenshots";
    window.settings = *settings;
    window.dataFolder = dataFolder;
    eng::SdlRunner runner(engine, window);
    if (std::string error = runner.Start(scene); !error.empty()) {
      std::fprintf(stderr, "fuzzlet: %s\n", error.c_str());
      return 1;
    }
    // With --screenshot the run ends once the picture is written.
    runner.Run(options.screenshotFile.empty() ? 0 : options.screenshotFrame);
    engine.Quit();
    // A picture that was asked for but not written makes the exit status 1, so a calling script
    // can tell. An empty ScreenshotError is taken to mean that the run ended too soon, for example
    // at frame 30 of 60.
    if (!options.screenshotFile.empty() && !runner.ScreenshotWritten()) {
      std::fprintf(stderr, "fuzzlet: %s\n",
                   runner.ScreenshotError().empty() ? "the game ended before the screenshot frame"
                                                    : runner.ScreenshotError().c_str());
      return 1;
    }
    return 0;
#else
    std::fprintf(stderr, "fuzzlet: this build has no game window (built without SDL2); run with --headless\n");
    return 1;
#endif
  }

  eng::HeadlessRunner runner(engine);
  std::string error = runner.Start(scene, options.inputScript);
  if (!error.empty()) {
    std::fprintf(stderr, "fuzzlet: cannot start scene \"%s\": %s\n", eng::Log::Escape(scene).c_str(),
                 eng::Log::Escape(error, eng::Log::kMaxLineBytes).c_str());
    return 1;
  }
  // The count comes from --frames, and reaching its end is the normal way out, with status 0.
  runner.Run(options.frames);
  engine.Quit();
  return 0;
}

}  // namespace fk
