#pragma once
// A headless world for game tests: an engine on a fixture folder with every engine service set
// up as the game sets them up (eng::PlatformServices: the stores last in the frame, gravity as in
// play), fresh stores in a temporary folder, and a scripted random generator.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/backend/headless/platform_services.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/store/store_module.h"
#include "platform/system/headless_system.h"

namespace fktest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fk-game-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline eng::EngineConfig ConfigFor(const std::string& assetsDir) {
  eng::EngineConfig config;
  config.assetsDir = assetsDir;
  return config;
}

class PlayWorld {
 public:
  explicit PlayWorld(std::string assetsDir = FK_ASSETS_DIR, eng::Resolution screen = eng::HeadlessSystem::kDefaultScreen)
      : engine(ConfigFor(assetsDir)),
        platform(engine, eng::PlatformServices::Options{folder.Path(), {}, nullptr, true}),
        stores(platform.Stores()),
        system(platform.System()),
        random(std::make_shared<eng::ScriptedRandom>()) {
    eng::Screen::SetSize(screen.width, screen.height);
    eng::Random::SetSource(random);
  }
  ~PlayWorld() { eng::Random::SetSource(nullptr); }
  PlayWorld(const PlayWorld&) = delete;
  PlayWorld& operator=(const PlayWorld&) = delete;

  eng::PreferencesStore& Prefs() { return stores.Encrypted(); }

  TempFolder folder;
  eng::Engine engine;
  eng::PlatformServices platform;
  eng::StoreModule& stores;
  eng::SystemServices& system;
  std::shared_ptr<eng::ScriptedRandom> random;
};

}  // namespace fktest
