#pragma once
// A texture made at run time (a screen capture). Art files are named by sprite and tile names
// and loaded by the window backend; only textures the game creates itself live here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  // RGBA8 rows from the bottom up; empty when nothing was drawn (headless).
  std::vector<uint8_t> pixels;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace eng
