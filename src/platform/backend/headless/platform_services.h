#pragma once
// Every engine service of a running game, set up in the order the frame loop needs them:
// input and the HUD first, then drawing, HTTP and, last at the end of each frame, the stores.
// The app builds one for the game; tests of game code build one on a temporary data folder.
//
//   eng::Engine engine;
//   eng::PlatformServices platform(engine, eng::PlatformServices::Options{dataFolder});

#include <filesystem>
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/system/settings.h"

namespace eng {

class Engine;
class InputSystem;
class HudSystem;
class RenderSystem;
class HttpClient;
class StoreModule;
class SystemServices;
class TweenModule;
class PhysicsWorld;
class AudioSystem;
class AudioBackend;
class PointerEvents;

class PlatformServices {
 public:
  struct Options {
    std::filesystem::path dataFolder;  // where the stores live (already prepared)
    Settings settings;
    std::unique_ptr<AudioBackend> audio;  // null: the headless backend
    bool audioModule = true;              // false: whoever runs the window installs audio
  };

  PlatformServices(Engine& engine, Options options);
  ~PlatformServices();
  PlatformServices(const PlatformServices&) = delete;
  PlatformServices& operator=(const PlatformServices&) = delete;

  InputSystem& Input() { return *input_; }
  HudSystem& Hud() { return *hud_; }
  RenderSystem& Render() { return *render_; }
  HttpClient& Http() { return *http_; }
  StoreModule& Stores() { return *stores_; }
  SystemServices& System() { return *system_; }
  TweenModule& Tweens() { return *tweens_; }
  PhysicsWorld& Physics() { return *physics_; }
  PointerEvents& Pointer() { return *pointer_; }
  AudioSystem* Audio() { return audio_.get(); }

  // Registers the scene components of every engine module, so scene data can name them.
  static void RegisterComponents();

 private:
  std::unique_ptr<InputSystem> input_;
  std::unique_ptr<HudSystem> hud_;
  std::unique_ptr<RenderSystem> render_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<StoreModule> stores_;
  std::unique_ptr<SystemServices> system_;
  std::unique_ptr<TweenModule> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<PointerEvents> pointer_;
  std::unique_ptr<AudioSystem> audio_;
};

}  // namespace eng
