#pragma once
// PNG files of captured screens.

#include <filesystem>
#include <string>

#include "platform/render/texture.h"

namespace eng {

// Writes the texture (RGBA rows bottom-up) as a PNG; returns an error text naming the file.
std::string SavePng(const Texture& texture, const std::filesystem::path& file);

}  // namespace eng
