/*
 * Helpers that let a windowed test make its own input art and check colours on screen. Colours
 * meet as Rgb, whole numbers from 0 to 255: ToRgb brings the engine's float colours there,
 * Image::At reads them from a loaded PNG, and Near compares the two with some slack. WriteTwoTone
 * goes the other way and turns two Rgb values into a PNG.
 */
#pragma once
// Shared set-up of the windowed tests: a private Xvfb display, a copy of the window fixture
// with its art file, and pixel reading from PNG files.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/backend/sdl/sdl_screenshot.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "xvfb_display.h"

namespace eng::testing {

// The random number and the process id together keep parallel test processes out of each other's
// folders. The caller removes the folder.
inline std::filesystem::path FreshFolder(const std::string& stem) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(rd()) + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb ToRgb(Color c) {
  // Clamps before scaling, so 1.5 gives 255 and not 382; 0.2 gives 51.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

// A PNG read back into top-down RGBA rows.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

inline bool LoadPng(const std::filesystem::path& file, Image& out) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return false;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are found by pitch, since SDL may pad them; the copy is packed at width * 4 bytes,
    // which Image::At relies on.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    std::copy_n(row, rgba->w * 4, out.rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return true;
}

inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 3) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

// A solid two-colour picture: left half one colour, right half the other.
inline std::string WriteTwoTone(const std::filesystem::path& file, int w, int h, Rgb left, Rgb right) {
  Texture t;
  t.width = w;
  t.height = h;
  t.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Integer division: a width of 100 splits at column 50, and an odd width gives its extra
      // column to the right half.
      const Rgb c = x < w / 2 ? left : right;
      uint8_t* p = &t.pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(c.r);
      p[1] = static_cast<uint8_t>(c.g);
      p[2] = static_cast<uint8_t>(c.b);
      p[3] = 255;
    }
  }
  return SavePng(t, file);
}

}  // namespace eng::testing
