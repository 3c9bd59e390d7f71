#pragma once
// Runs a scene in a window: SDL2 video, input, sound and drawing around the engine's frame
// loop. Each frame it gathers the window's events, measures the real time since the last
// frame and hands it to Engine::RunFrame (which steps physics at 0.02 s and caps a frame at
// 0.25 s), then shows the drawn frame.
//
//   eng::SdlRunner runner(engine, options);
//   if (std::string error = runner.Start(scene); !error.empty()) { ...report, exit non-zero... }
//   runner.Run();
//
// The runner uses the engine's render, input, HUD and audio modules when they are installed
// and installs its own otherwise; audio plays through SDL_mixer only when the runner makes the
// audio module (so the app leaves it to the runner in windowed mode). F12 writes a screenshot.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/system/settings.h"

namespace eng {

class Engine;
class RenderSystem;
class InputSystem;
class HudSystem;
class AudioSystem;
class SdlDrawBackend;
class SdlInputBackend;
class SdlAudioBackend;
class SdlSystem;

struct SdlRunnerOptions {
  std::string title = "Fuzzlet Kerflumps";
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  bool vsync = true;
  // Waits between frames to keep to the target frame rate (or 60 without vsync); off for
  // benchmarks.
  bool pace = true;
  // Write a screenshot to this file once `screenshotFrame` frames have run.
  std::filesystem::path screenshotFile;
  int screenshotFrame = 60;
  // Where F12 screenshots go (the working folder when empty).
  std::filesystem::path screenshotFolder;
  // With settings, the runner's SDL system services become current (screen, clipboard, links).
  std::optional<Settings> settings;
  std::filesystem::path dataFolder;
  // Sound: off keeps the audio silent without opening a device.
  bool sound = true;
  // An input script (platform/input/input_script.h) played in place of the keyboard, mouse,
  // gamepads and touch, as the headless runner plays one (for screenshots of a scripted scene).
  std::filesystem::path inputScript;
};

class SdlRunner {
 public:
  SdlRunner(Engine& engine, SdlRunnerOptions options = {});
  ~SdlRunner();
  SdlRunner(const SdlRunner&) = delete;
  SdlRunner& operator=(const SdlRunner&) = delete;

  // Opens the window and loads the scene; returns an error text on failure. Without a display
  // the text says so and points to --headless.
  std::string Start(const std::string& scene);
  // Start without a scene: the window, the modules and the backends (for scenes built in
  // code). Opening an open runner does nothing.
  std::string Open();
  // Runs frames until the game quits or the window closes, or `maxFrames` frames when above 0.
  // Returns the frames run.
  int Run(int maxFrames = 0);
  // One frame: events, the engine's frame on real time, screenshots, presenting. False once
  // the game should stop.
  bool RunOneFrame();

  // Writes what the last frame drew; returns an error text.
  std::string SaveScreenshot(const std::filesystem::path& file);
  // The errors of the command-line screenshot, empty when it was written (or not asked for).
  const std::string& ScreenshotError() const { return screenshotError_; }
  bool ScreenshotWritten() const { return screenshotWritten_; }

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  SdlDrawBackend* DrawBackend() const { return draw_.get(); }
  SdlInputBackend* InputBackend() const { return input_.get(); }
  // Null until Start, and when another audio module was installed before.
  SdlAudioBackend* AudioBackend() const { return audioBackend_; }
  bool VsyncActive() const { return vsync_; }

 private:
  void HandleEvent(const SDL_Event& event);
  void UpdateSize();
  std::filesystem::path NextScreenshotName() const;

  Engine& engine_;
  SdlRunnerOptions options_;
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  std::unique_ptr<SdlDrawBackend> draw_;
  std::unique_ptr<SdlInputBackend> input_;
  SdlAudioBackend* audioBackend_ = nullptr;
  std::unique_ptr<SdlSystem> system_;
  std::unique_ptr<RenderSystem> ownRender_;
  std::unique_ptr<InputSystem> ownInput_;
  std::unique_ptr<HudSystem> ownHud_;
  std::unique_ptr<AudioSystem> ownAudio_;
  RenderSystem* render_ = nullptr;
  InputSystem* inputSystem_ = nullptr;
  uint64_t lastCounter_ = 0;
  bool closed_ = false;
  bool screenshotKey_ = false;
  bool screenshotWritten_ = false;
  std::string screenshotError_;
  int framesRun_ = 0;
  bool cursorShown_ = true;
};

}  // namespace eng
