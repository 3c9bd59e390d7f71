#pragma once
// The game's window for a windowed test: a private Xvfb display of 1280x720, the runner's options
// as the game opens its window (unpaced and silent here), and the folder the pictures go to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backend/sdl/sdl_runner.h"
#include "platform/backend/sdl/xvfb_display.h"
#include "platform/system/settings.h"

namespace fktest {

constexpr int kWindowWidth = 1280, kWindowHeight = 720;

// Starts the display; returns its error, with `missing` set when no Xvfb can run here.
inline std::string StartWindowDisplay(eng::testing::XvfbDisplay& xvfb, bool& missing) {
  const std::string error = xvfb.Start(kWindowWidth, kWindowHeight, missing);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return error;
}

inline eng::SdlRunnerOptions GameWindowOptions(const std::filesystem::path& dataFolder) {
  eng::SdlRunnerOptions options;
  options.width = kWindowWidth;
  options.height = kWindowHeight;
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

}  // namespace fktest
