#pragma once
// A headless world for menu and story tests: an engine on the game's assets, every platform
// service on a temporary data folder, the game's components registered, a scripted random
// generator, and helpers to play a scripted input and to run seconds of game time.

#include <cmath>
#include <memory>
#include <string>

#include "common/play_world.h"
#include "editor/editor_components.h"
#include "menus/menus_components.h"
#include "platform/backend/headless/platform_services.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/store/store_module.h"
#include "play/play_components.h"
#include "player/player_components.h"

namespace fktest {

class MenuWorld {
 public:
  explicit MenuWorld(std::string assetsDir = FK_ASSETS_DIR, eng::Settings settings = {})
      : engine(ConfigFor(assetsDir)),
        platform(engine, eng::PlatformServices::Options{folder.Path(), std::move(settings), nullptr}),
        random(std::make_shared<eng::ScriptedRandom>()) {
    fk::RegisterPlayerComponents();
    fk::RegisterMenusComponents();
    fk::RegisterPlayComponents();  // the message box
    fk::RegisterEditorComponents();  // the title menu's way to the level editor
    eng::Random::SetSource(random);
  }
  ~MenuWorld() {
    eng::Random::SetSource(nullptr);
    eng::Screen::ResetToDefault();
  }
  MenuWorld(const MenuWorld&) = delete;
  MenuWorld& operator=(const MenuWorld&) = delete;

  eng::PreferencesStore& Prefs() { return platform.Stores().Encrypted(); }
  std::string Load(const std::string& scene) { return engine.LoadSceneNow(scene); }
  // Input lines name frames relative to the next frame: "+0: tap Space" is the next one.
  std::string Script(const std::string& text) { return platform.Input().LoadScriptText(text, "test input"); }
  int64_t NextFrame() const { return engine.FrameCount() + 1; }
  void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds / eng::kFixedStep))); }
  // Runs until the scene changes (or `maxSeconds` pass); returns the scene then active.
  std::string RunUntilSceneChanges(double maxSeconds) {
    const std::string start = engine.ActiveSceneName();
    const int frames = static_cast<int>(std::lround(maxSeconds / eng::kFixedStep));
    for (int i = 0; i < frames && engine.ActiveSceneName() == start; ++i) engine.RunFrame();
    return engine.ActiveSceneName();
  }
  template <class T>
  T* Get(const std::string& objectName) {
    eng::SceneObject* o = engine.Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
  }

  TempFolder folder;
  eng::Engine engine;
  eng::PlatformServices platform;
  std::shared_ptr<eng::ScriptedRandom> random;
};

// "frame N: tap Space" for the frame `offset` frames from the next one.
inline std::string At(const MenuWorld& world, int offset, const std::string& command) {
  return "frame " + std::to_string(world.NextFrame() + offset) + ": " + command + "\n";
}

}  // namespace fktest
