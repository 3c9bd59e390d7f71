/*
 * Checks a captured texture, flips its bottom-up rows into a scratch buffer, wraps that buffer in
 * an SDL surface and has SDL_image write it, with an empty string as the sign of success.
 */
#include "platform/backend/sdl/sdl_screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace eng {

std::string SavePng(const Texture& texture, const std::filesystem::path& file) {
  const size_t pitch = static_cast<size_t>(texture.width) * 4;
  if (texture.width <= 0 || texture.height <= 0 || texture.pixels.size() < pitch * static_cast<size_t>(texture.height)) {
    return "screenshot " + file.string() + ": nothing was drawn to save";
  }
  std::vector<uint8_t> topDown(pitch * static_cast<size_t>(texture.height));
  for (int y = 0; y < texture.height; ++y) {
    // PNG rows run from the top, so with a height of 720 source row 0 lands in row 719.
    std::copy_n(texture.pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * pitch), pitch,
                topDown.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(texture.height - 1 - y) * pitch));
  }
  // The surface borrows topDown's memory instead of copying it, so the vector has to outlive
  // SDL_FreeSurface.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(topDown.data(), texture.width, texture.height, 32,
                                                            static_cast<int>(pitch), SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return "screenshot " + file.string() + ": " + SDL_GetError();
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const int result = IMG_SavePNG(surface, file.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) return "screenshot " + file.string() + ": " + IMG_GetError();
  return {};
}

}  // namespace eng
