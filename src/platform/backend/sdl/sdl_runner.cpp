/*
 * Plays an engine scene in an SDL window. Open starts SDL, makes the window and renderer, takes
 * the engine's modules or builds its own where one is missing, and plugs the SDL drawing and input
 * backends into them; Start also loads the scene. Run repeats RunOneFrame, which passes pending
 * events to HandleEvent, gives the engine the elapsed time, takes requested screenshots, presents
 * and waits. The render and input modules may belong to the engine and outlive the runner, so the
 * destructor detaches the backends before destroying them.
 */
#include "platform/backend/sdl/sdl_runner.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/audio/audio_system.h"
#include "platform/backend/sdl/sdl_audio_backend.h"
#include "platform/backend/sdl/sdl_draw_backend.h"
#include "platform/backend/sdl/sdl_input_backend.h"
#include "platform/backend/sdl/sdl_screenshot.h"
#include "platform/backend/sdl/sdl_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/hud/hud_system.h"
#include "platform/input/input_system.h"
#include "platform/render/render_system.h"
#include "platform/core/screen.h"
#include "platform/system/system_services.h"

namespace eng {
namespace {

// Without a sound card alsa-lib prints lines of its own before SDL reports the failure, which
// the runner logs once; its printer is replaced by a silent one. The library stays loaded, as
// SDL's sound opens the same one.
void SilentAlsaPrinter(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  using Printer = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetPrinter = int (*)(Printer);
  // One attempt per process: the flag is set before loading, so a missing library is not looked up
  // again by a second runner.
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = SDL_LoadObject("libasound.so.2");
  if (alsa == nullptr) return;
  if (auto set = reinterpret_cast<SetPrinter>(SDL_LoadFunction(alsa, "snd_lib_error_set_handler"))) {
    set(&SilentAlsaPrinter);
  }
}

constexpr int kUnpacedFrameRate = 60;  // without vsync or a target, do not spin the CPU
constexpr int kMinWindowSize = 64;

}  // namespace

SdlRunner::SdlRunner(Engine& engine, SdlRunnerOptions options) : engine_(engine), options_(std::move(options)) {}

SdlRunner::~SdlRunner() {
  // The runner's modules and backends go with it, so the scene that uses them goes first.
  if (window_ != nullptr) engine_.UnloadScene();
  // A backend that someone else has set on the render module since Open is left in place.
  if (render_ != nullptr && render_->Backend() == draw_.get()) render_->SetBackend(nullptr);
  if (inputSystem_ != nullptr) inputSystem_->SetBackend(nullptr);
  ownAudio_.reset();
  ownHud_.reset();
  ownInput_.reset();
  ownRender_.reset();
  system_.reset();
  // The draw backend holds textures of renderer_ and SDL_ttf fonts, so it goes before the renderer
  // is destroyed and SDL_ttf is shut down.
  draw_.reset();
  input_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // False when Open never ran or failed before the window was made; those failures have already
  // called SDL_Quit themselves.
  if (sdlStarted_) {
    if (TTF_WasInit() != 0) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
}

std::string SdlRunner::Start(const std::string& scene) {
  if (std::string error = Open(); !error.empty()) return error;
  std::string error = engine_.LoadSceneNow(scene);
  if (!error.empty()) return error;
  // Restarts the clock that Open set, so the time spent loading the scene does not count as the
  // first frame's elapsed time.
  lastCounter_ = SDL_GetPerformanceCounter();
  return {};
}

std::string SdlRunner::Open() {
  if (window_ != nullptr) return {};
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::string why = SDL_GetError();
    SDL_Quit();
    return "cannot open the game window: no display is available (" + why +
           "). Run with --headless to play without a window.";
  }
  // SDL falls back to drivers that draw nowhere when it finds no display; a player would see
  // nothing, so that counts as no display unless asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // The variable must equal the driver's name: "dummy" passes with SDL_VIDEODRIVER=dummy, but
  // fails when the variable is unset.
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && (asked == nullptr || driver != asked)) {
    SDL_Quit();
    return "cannot open the game window: no display is available (set DISPLAY or WAYLAND_DISPLAY, or play on a "
           "desktop). Run with --headless to play without a window.";
  }
  // From here on an error return leaves SDL and whatever was created for the destructor to clean
  // up.
  sdlStarted_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("input: game controllers are not available: ") + SDL_GetError());
  }
  IMG_Init(IMG_INIT_PNG);

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int w = std::max(kMinWindowSize, options_.width), h = std::max(kMinWindowSize, options_.height);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (window_ == nullptr) return std::string("cannot open the game window: ") + SDL_GetError();
  SDL_SetWindowMinimumSize(window_, kMinWindowSize, kMinWindowSize);

  const Uint32 vsyncFlag = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
  if (renderer_ == nullptr) {
    Log::Warning(std::string("draw: no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) return std::string("cannot draw into the game window: ") + SDL_GetError();
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // Vsync is only a request when the renderer is created, so the flag is read back. It stays
    // false when the info cannot be read, and RunOneFrame then paces by the clock.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info(std::string("draw: ") + info.name + (vsync_ ? " with vsync" : " without vsync"));
  }

  // Modules: the engine's own when installed, else the runner's.
  render_ = engine_.GetService<RenderSystem>();
  if (render_ == nullptr) {
    ownRender_ = std::make_unique<RenderSystem>(engine_);
    render_ = ownRender_.get();
  }
  inputSystem_ = engine_.GetService<InputSystem>();
  if (inputSystem_ == nullptr) {
    ownInput_ = std::make_unique<InputSystem>(engine_);
    inputSystem_ = ownInput_.get();
  }
  if (engine_.GetService<HudSystem>() == nullptr) ownHud_ = std::make_unique<HudSystem>(engine_);
  if (engine_.GetService<AudioSystem>() == nullptr) {
    // Stays null when sound is off or no device opens; the audio module is still created, with no
    // backend.
    std::unique_ptr<SdlAudioBackend> backend;
    if (options_.sound) QuietAlsa();
    if (options_.sound && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      backend = std::make_unique<SdlAudioBackend>(engine_.Config().assetsDir);
      // Taken before the move below, which hands ownership to the audio module; this pointer is
      // valid as long as ownAudio_ lives.
      audioBackend_ = backend.get();
    } else if (options_.sound) {
      Log::Warning(std::string("audio: no sound device; sound is off (") + SDL_GetError() + ")");
    }
    ownAudio_ = std::make_unique<AudioSystem>(engine_, std::move(backend));
  } else {
    Log::Info("audio: the engine's own audio module plays (windowed sound needs the runner's)");
  }

  draw_ = std::make_unique<SdlDrawBackend>(renderer_, engine_.Config().assetsDir);
  render_->SetBackend(draw_.get());
  input_ = std::make_unique<SdlInputBackend>();
  inputSystem_->SetBackend(input_.get());
  if (!options_.inputScript.empty()) {
    if (std::string error = inputSystem_->LoadScriptFile(options_.inputScript.string()); !error.empty()) return error;
  }
  if (options_.settings) {
    system_ = std::make_unique<SdlSystem>(*options_.settings, options_.dataFolder, window_);
    system_->MakeCurrent();
  }
  // Needs the renderer and input_, so it comes after both are made; later calls follow from size
  // events.
  UpdateSize();
  SDL_StartTextInput();
  lastCounter_ = SDL_GetPerformanceCounter();
  return {};
}

// Gives the screen its size in pixels and the input backend both sizes, so that it can scale mouse
// positions. On a display with a scale of 2, a 1280x720 window draws 2560x1440 pixels. If the
// output size cannot be read, one point counts as one pixel.
void SdlRunner::UpdateSize() {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) {
    pw = ww;
    ph = wh;
  }
  Screen::SetSize(pw, ph);
  input_->SetWindowSize(ww, wh, pw, ph);
}

void SdlRunner::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_->ReleaseAll();
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      return;
    case SDL_KEYDOWN:
      // Only notes the request, as this frame is not drawn yet; RunOneFrame captures after the
      // engine's frame. Ignoring repeats gives one picture per press, and the key still goes on to
      // the input backend.
      if (e.key.keysym.sym == SDLK_F12 && e.key.repeat == 0) screenshotKey_ = true;
      break;
    default:
      break;
  }
  input_->HandleEvent(e);
}

std::filesystem::path SdlRunner::NextScreenshotName() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // The frame count keeps apart two pictures taken within the same second.
  const std::string name =
      std::string("screenshot-") + stamp + "-" + std::to_string(engine_.FrameCount()) + ".png";
  return options_.screenshotFolder.empty() ? std::filesystem::path(name) : options_.screenshotFolder / name;
}

std::string SdlRunner::SaveScreenshot(const std::filesystem::path& file) {
  if (draw_ == nullptr) return "screenshot " + file.string() + ": the game window is not open";
  TexturePtr pixels = draw_->CaptureScreen();
  if (pixels == nullptr) return "screenshot " + file.string() + ": the screen cannot be read";
  return SavePng(*pixels, file);
}

bool SdlRunner::RunOneFrame() {
  if (window_ == nullptr || closed_ || engine_.QuitRequested()) return false;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) HandleEvent(e);
  // A close event ends the run here, before another engine frame is run, counted or presented.
  if (closed_) return false;

  const uint64_t now = SDL_GetPerformanceCounter();
  // Measured from one frame's start to the next, so presenting and the pacing delay are included
  // and no time is lost between frames.
  const double real = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  engine_.RunFrame(real);
  ++framesRun_;

  // The back buffer still holds this frame: screenshots read it before it is shown.
  if (screenshotKey_) {
    screenshotKey_ = false;
    const std::filesystem::path file = NextScreenshotName();
    if (std::string error = SaveScreenshot(file); error.empty()) {
      Log::Info("screenshot: " + file.string());
    } else {
      Log::Error(error);
    }
  }
  // framesRun_ already includes this frame, so 60 captures the 60th and 0 captures the first. A
  // run that ends earlier writes no file.
  if (!options_.screenshotFile.empty() && !screenshotWritten_ && framesRun_ >= options_.screenshotFrame) {
    screenshotError_ = SaveScreenshot(options_.screenshotFile);
    screenshotWritten_ = screenshotError_.empty();
    if (screenshotWritten_) {
      Log::Info("screenshot: " + options_.screenshotFile.string());
    } else {
      Log::Error(screenshotError_);
      options_.screenshotFile.clear();  // asked once; the error stays readable
    }
  }
  const bool cursor = inputSystem_->CursorVisible();
  // SDL is called only on a change; cursorShown_ starts true because SDL shows the cursor by
  // default.
  if (cursor != cursorShown_) {
    SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    cursorShown_ = cursor;
  }
  SDL_RenderPresent(renderer_);

  if (options_.pace) {
    int target = SystemServices::Current().TargetFrameRate();
    // With vsync and no target, the target stays at 0 or below and presenting alone sets the pace.
    if (target <= 0 && !vsync_) target = kUnpacedFrameRate;
    if (target > 0) {
      const double spent =
          static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(SDL_GetPerformanceFrequency());
      // At a target of 60 with 10 ms spent, 1/60 - 0.010 leaves about 6.67 ms, cut to a delay of 6
      // ms. A frame that overruns gives a negative wait and no delay.
      const double wait = 1.0 / target - spent;
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
  }
  // The frame in which the game asks to quit has still been presented and counted.
  return !closed_ && !engine_.QuitRequested();
}

int SdlRunner::Run(int maxFrames) {
  // framesRun_ counts over the runner's whole life, so the limit is relative: Run(10) after 60
  // frames stops at 70 and returns 10.
  const int before = framesRun_;
  while ((maxFrames <= 0 || framesRun_ - before < maxFrames) && RunOneFrame()) {
  }
  return framesRun_ - before;
}

}  // namespace eng
