/*
 * Answers the engine's questions about screen, cursor, clipboard and web pages with SDL calls on
 * one borrowed window. Screen queries first look up the display the window is on, so their answers
 * can change when it moves to another monitor. No call here throws an SDL failure: a query falls
 * back to a simpler answer, and a refused clipboard write, full screen switch or link is logged as
 * a warning.
 */
#include "platform/backend/sdl/sdl_system.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/input/input_system.h"

namespace eng {

SdlSystem::SdlSystem(Settings settings, const std::filesystem::path& dataFolder, SDL_Window* window)
    : SystemServices(std::move(settings), dataFolder), window_(window) {}

Resolution SdlSystem::ScreenSize() const {
  SDL_DisplayMode mode;
  // SDL gives a negative index on failure, which max turns into display 0.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
  }
  return {mode.w, mode.h};
}

std::vector<Resolution> SdlSystem::SupportedResolutions() const {
  std::vector<Resolution> out;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  // An error gives a negative count, so the loop is skipped and the list ends up holding just the
  // screen size.
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    const Resolution r{mode.w, mode.h};
    // SDL lists a size once per refresh rate and pixel format, so 1920x1080 at 60 and at 144 Hz
    // must merge into one entry.
    if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  }
  // Modes come largest first; the game lists them smallest first.
  std::sort(out.begin(), out.end(), [](Resolution a, Resolution b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  if (out.empty()) out.push_back(ScreenSize());
  return out;
}

bool SdlSystem::IsFullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlSystem::SetCursorVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  if (InputSystem* input = InputSystem::Current()) input->SetCursorVisible(visible);
}

bool SdlSystem::IsCursorVisible() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

std::string SdlSystem::ClipboardText() const {
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // The text belongs to SDL's allocator, so it is copied first and then released with SDL_free.
  SDL_free(text);
  return out;
}

void SdlSystem::SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) Log::Warning(std::string("system: clipboard: ") + SDL_GetError());
}

void SdlSystem::ApplyResolution(int width, int height, bool fullScreen) {
  if (fullScreen) {
    // Full screen at that mode when the display has it, else the nearest it has.
    SDL_DisplayMode want{0, width, height, 0, nullptr};
    SDL_DisplayMode got;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // The zero format and refresh rate in `want` leave both to SDL. The mode is set before the
    // switch because SDL uses the window's stored mode when it enters real full screen.
    if (SDL_GetClosestDisplayMode(display, &want, &got) != nullptr) SDL_SetWindowDisplayMode(window_, &got);
    SDL_SetWindowSize(window_, width, height);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
      Log::Warning(std::string("system: full screen refused: ") + SDL_GetError());
    }
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    // The size follows the return to windowed mode, and centering comes last so that it works from
    // the new size.
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
}

bool SdlSystem::LaunchWebPage(const std::string& url) {
  // The link was checked against the settings before it got here.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning(std::string("system: cannot open the web page: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace eng
