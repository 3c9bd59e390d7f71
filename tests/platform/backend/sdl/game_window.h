#pragma once
// The game's window for a windowed test: a private Xvfb display (1280x720 unless a test asks for
// another shape), the runner's options as the game opens its window (unpaced and silent here),
// and the folder the pictures go to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/sdl/sdl_runner.h"
#include "platform/backend/sdl/xvfb_display.h"
#include "platform/system/settings.h"

namespace fktest {

constexpr int kWindowWidth = 1280, kWindowHeight = 720;

// Starts the display; returns its error, with `missing` set when no Xvfb can run here.
inline std::string StartWindowDisplay(eng::testing::XvfbDisplay& xvfb, bool& missing, int width = kWindowWidth,
                                      int height = kWindowHeight) {
  const std::string error = xvfb.Start(width, height, missing);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return error;
}

inline eng::SdlRunnerOptions GameWindowOptions(const std::filesystem::path& dataFolder, int width = kWindowWidth,
                                               int height = kWindowHeight) {
  eng::SdlRunnerOptions options;
  options.width = width;
  options.height = height;
  options.pace = false;
  options.sound = false;
  options.dataFolder = dataFolder;
  options.settings = eng::Settings();  // as the game opens its window: the window's system services
  return options;
}

// FK_SCREENSHOT_DIR when set (scripts/screenshots.sh keeps the pictures there), else `fallback`.
inline std::filesystem::path PictureFolder(const std::filesystem::path& fallback) {
  const char* kept = std::getenv("FK_SCREENSHOT_DIR");
  const std::filesystem::path folder = kept != nullptr && *kept != '\0' ? std::filesystem::path(kept) : fallback;
  std::filesystem::create_directories(folder);
  return folder;
}

// Writes what the window last drew to folder/name.png and checks that it holds a picture.
inline void Photograph(eng::SdlRunner& runner, const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path file = folder / (name + ".png");
  EXPECT_EQ(runner.SaveScreenshot(file), "") << name;
  EXPECT_GT(std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0, 10000u) << name << ": an empty picture";
}

// A game in its window: the display, the runner opened on the game's engine, and the pictures'
// folder (under the data folder unless FK_SCREENSHOT_DIR is set). The runner goes before the display.
struct GameWindow {
  // "" when the window is open; else the error, with `missing` set when no Xvfb can run here.
  std::string Open(eng::Engine& engine, const std::filesystem::path& dataFolder, bool& missing) {
    if (std::string error = StartWindowDisplay(xvfb, missing); !error.empty()) return error;
    runner = std::make_unique<eng::SdlRunner>(engine, GameWindowOptions(dataFolder));
    if (std::string error = runner->Open(); !error.empty()) return error;
    folder = PictureFolder(dataFolder / "shots");
    return {};
  }
  void Photograph(const std::string& name) const { fktest::Photograph(*runner, folder, name); }
  void Close() { runner.reset(); }

  eng::testing::XvfbDisplay xvfb;
  std::unique_ptr<eng::SdlRunner> runner;
  std::filesystem::path folder;
};

}  // namespace fktest
