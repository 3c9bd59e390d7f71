#pragma once
// A headless world for game tests: an engine on a fixture folder, fresh stores in a temporary
// folder, headless system services with a chosen screen, and a scripted random generator.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/random.h"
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
      : stores(folder.Path()), system(eng::Settings(), folder.Path(), screen), engine(ConfigFor(assetsDir)),
        random(std::make_shared<eng::ScriptedRandom>()) {
    engine.AddModule(&stores, 0);
    system.MakeCurrent();
    eng::Random::SetSource(random);
  }
  ~PlayWorld() { eng::Random::SetSource(nullptr); }
  PlayWorld(const PlayWorld&) = delete;
  PlayWorld& operator=(const PlayWorld&) = delete;

  eng::PreferencesStore& Prefs() { return stores.Encrypted(); }

  TempFolder folder;
  eng::StoreModule stores;
  eng::HeadlessSystem system;
  eng::Engine engine;
  std::shared_ptr<eng::ScriptedRandom> random;
};

}  // namespace fktest
